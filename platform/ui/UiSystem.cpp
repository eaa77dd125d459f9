#include "platform/ui/UiSystem.h"

#include "platform/render/Draw2D.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <memory>

namespace ff {

UiSystem& UiSystem::Install(World& world) {
    if (UiSystem* existing = world.Get<UiSystem>()) return *existing;
    auto system = std::make_shared<UiSystem>(world);
    world.Provide<UiSystem>(system.get());
    // the renderer draws in its own Render-phase hook, which is usually added before the first canvas exists;
    // submitting at the end of LateUpdate puts this frame's UI into this frame's picture whatever the order
    world.AddPhaseHook(FramePhase::LateUpdate, [system] { system->RunPass(); });
    return *system;
}

Vec2 UiSystem::ScreenSize(const World& world) {
    if (const UiSystem* ui = world.Get<UiSystem>(); ui && ui->m_screenOverride) return *ui->m_screenOverride;
    if (const Draw2D* draw = world.Get<Draw2D>()) return Vec2(float(draw->screenWidth()), float(draw->screenHeight()));
    return Vec2(720.0f, 1280.0f);
}

void UiSystem::Register(Canvas& canvas) {
    for (const Ref<Canvas>& c : m_canvases)
        if (c.get() == &canvas) return;
    m_canvases.emplace_back(&canvas);
}

void UiSystem::Register(LayoutGroup& group) {
    for (const Ref<LayoutGroup>& g : m_layoutGroups)
        if (g.get() == &group) return;
    m_layoutGroups.emplace_back(&group);
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() {
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c; });
    m_sorted.clear();
    for (const Ref<Canvas>& ref : m_canvases) {
        Canvas* c = ref.get();
        // a canvas inside another canvas's tree is drawn with that tree
        if (c->isActiveAndEnabled() && c->rectTransform().parentRect() == nullptr) m_sorted.push_back(c);
    }
    // insertion sort: stable, in place (std::stable_sort takes a buffer every frame), and a handful of
    // canvases are nearly always in order already
    for (size_t i = 1; i < m_sorted.size(); ++i) {
        Canvas* c = m_sorted[i];
        size_t j = i;
        for (; j > 0 && m_sorted[j - 1]->sortingOrder() > c->sortingOrder(); --j) m_sorted[j] = m_sorted[j - 1];
        m_sorted[j] = c;
    }
    return m_sorted;
}

void UiSystem::RunPass() {
    Draw2D* draw = m_world->Get<Draw2D>();
    if (!draw) {
        // laying out without drawing only moves what layout groups arrange
        std::erase_if(m_layoutGroups, [](const Ref<LayoutGroup>& g) { return !g; });
        if (m_layoutGroups.empty()) return;
    }
    for (Canvas* c : SortedCanvases()) {
        if (draw) c->Render(*draw);
        else c->ForceUpdate();
    }
}

}  // namespace ff
