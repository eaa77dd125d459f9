#include "presentation/hud/OpponentsName.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Flankfall {

void OpponentsName::SetName(const std::string& name, std::shared_ptr<ff::Texture> flag) {
    if (ff::Text* text = m_nameText.get()) text->SetText(name);
    if (ff::Image* image = m_flagImage.get()) {
        // without a picture an Image draws a plain rectangle: hide it instead
        image->SetEnabled(flag != nullptr);
        image->SetSprite(std::move(flag));
    }
}

void OpponentsName::Leave(ff::Vec2 scoreUiPos) { StartRoutine(CoLeaveAnim(scoreUiPos)); }

ff::Routine OpponentsName::CoLeaveAnim(ff::Vec2 goalPos) {
    if (ff::Text* vs = m_vsText.get()) vs->gameObject().SetActive(false);
    ff::RectTransform& rect = ff::RectTransform::Of(gameObject());
    const ff::Vec2 start = rect.anchoredPosition();
    // The goal counts from the canvas's centre, with the box's place taken from the top-right corner. The name
    // and the box both sit in the safe area, which on a phone with a notch is smaller than the canvas: measured
    // from the safe area's centre the box lies closer by half the difference.
    ff::Vec2 frameShift(0.0f);
    const ff::RectTransform* parent = rect.parentRect();
    const ff::Canvas* canvas = rect.canvas();
    if (parent && canvas && rect.anchorMin() == ff::Vec2(0.5f) && rect.anchorMax() == ff::Vec2(0.5f)) {
        const ff::Rect frame = parent->rect();
        frameShift = (canvas->size() - ff::Vec2(frame.width, frame.height)) * 0.5f;
    }
    const ff::Vec2 end = goalPos - frameShift + ff::Vec2(0.0f, LEAVE_RISE);
    const ff::Vec3 endScale = ff::Vec3(1.0f) * LEAVE_SCALE;
    float elapsed = 0.0f;
    while (elapsed < LEAVE_TIME) {
        elapsed += time().deltaTime();
        const float t = std::clamp(elapsed * 2.0f, 0.0f, 1.0f);
        rect.SetAnchoredPosition(start + (end - start) * t);
        rect.SetLocalScale(ff::Vec3(1.0f) + (endScale - ff::Vec3(1.0f)) * t);
        co_await ff::NextFrame{};
    }
    if (ff::Text* text = m_nameText.get()) text->SetColor(ff::Color(1.0f, 1.0f, 1.0f, 1.0f));
    co_await ff::NextFrame{};
}

}  // namespace Flankfall
