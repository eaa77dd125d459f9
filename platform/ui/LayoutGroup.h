#pragma once
// Rows and columns: a layout group places its active children one after another inside its padded rectangle.
// Children keep their own sizes along the row; across it they keep theirs or, when asked, fill the row.

#include "platform/math/Types.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextAnchor.h"

namespace ff {

/// Padding inside the group's rectangle, canvas units.
struct RectPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    RectPadding padding() const { return m_padding; }
    void SetPadding(RectPadding p) { m_padding = p; }
    /// Gap between neighbouring children, canvas units.
    float spacing() const { return m_spacing; }
    void SetSpacing(float s) { m_spacing = s; }
    /// Where the block of children sits inside the padded rectangle (and how each sits across the row).
    TextAnchor childAlignment() const { return m_alignment; }
    void SetChildAlignment(TextAnchor a) { m_alignment = a; }
    /// Stretch each child across the row (height in a horizontal group, width in a vertical one).
    bool childControlCrossSize() const { return m_controlCross; }
    void SetChildControlCrossSize(bool on) { m_controlCross = on; }
    /// Place children last to first.
    bool reverseArrangement() const { return m_reverse; }
    void SetReverseArrangement(bool on) { m_reverse = on; }

    /// Sets every active child's anchors, pivot-relative position (and cross size when controlled). The canvas
    /// calls it before drawing, parents before children; call it yourself to read positions at once.
    void Arrange();

    void Awake() override;

protected:
    explicit LayoutGroup(bool horizontal) : m_horizontal(horizontal) {}

private:
    bool m_horizontal;
    RectPadding m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_controlCross = false;
    bool m_reverse = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace ff
