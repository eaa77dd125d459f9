#pragma once
// Fades and blocks a whole UI subtree at once.

#include "platform/scene/Component.h"

#include <algorithm>

namespace ff {

class CanvasGroup final : public Component {
public:
    /// Multiplies the alpha of every graphic on this object and below (clamped 0..1). Default 1.
    float alpha() const { return m_alpha; }
    void SetAlpha(float a) { m_alpha = std::clamp(a, 0.0f, 1.0f); }
    /// False hides the subtree from raycasts. Default true.
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    /// True starts afresh from alpha 1 instead of inheriting the groups above. Default false.
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

private:
    float m_alpha = 1.0f;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace ff
