/*
 * Lines up the active children that have a RectTransform in one row or column. Arrange goes over
 * them twice: first to add up their lengths, which fixes where the block starts, then to place
 * each one at a moving cursor. Both passes must skip the same children, or the block would miss
 * its alignment.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace ff {

void LayoutGroup::Awake() {
    RectTransform::Of(gameObject());
    UiSystem::Install(world()).Register(*this);
}

void LayoutGroup::Arrange() {
    const RectTransform& self = RectTransform::Of(gameObject());
    const Vec2 size = self.size();
    const Vec2 avail(size.x - m_padding.left - m_padding.right, size.y - m_padding.top - m_padding.bottom);
    // Indexes into Vec2: 0 is x, 1 is y, so one code path serves rows and columns.
    const int main = m_horizontal ? 0 : 1;
    const int cross = 1 - main;
    const float mainFraction = m_horizontal ? AnchorFractionX(m_alignment) : AnchorFractionDown(m_alignment);
    const float crossFraction = m_horizontal ? AnchorFractionDown(m_alignment) : AnchorFractionX(m_alignment);

    const auto& children = transform().children();
    float total = 0.0f;
    int count = 0;
    for (const Transform* child : children) {
        if (!child->gameObject().activeSelf()) continue;
        const RectTransform* rt = child->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        total += rt->size()[main];
        ++count;
    }
    if (count == 0) return;
    total += m_spacing * float(count - 1);
    // With 300 available, two children of 100 and spacing 20, total is 220; a fraction of 0.5
    // starts the cursor at 40, then 160. Children that overflow make this negative at that
    // fraction and spill out equally at both ends.
    float cursor = (avail[main] - total) * mainFraction;

    const size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        Transform* child = children[m_reverse ? n - 1 - k : k];
        if (!child->gameObject().activeSelf()) continue;
        RectTransform* rt = child->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        Vec2 childSize = rt->size();
        if (m_controlCross) childSize[cross] = avail[cross];
        // offsets measured from the padded top-left corner, y down
        Vec2 offset;
        offset[main] = cursor;
        offset[cross] = (avail[cross] - childSize[cross]) * crossFraction;
        const float left = m_padding.left + offset.x;
        const float top = m_padding.top + offset.y;
        const Vec2 pivot = rt->pivot();
        rt->SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        rt->SetSizeDelta(childSize);
        // The position is that of the pivot, with y up: left 10, top 20, size 100 x 40 and a
        // centred pivot give (60, -40).
        rt->SetAnchoredPosition(Vec2(left + pivot.x * childSize.x, -(top + (1.0f - pivot.y) * childSize.y)));
        cursor += childSize[main] + m_spacing;
    }
}

}  // namespace ff
