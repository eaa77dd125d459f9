/*
 * Shows both teams' counts: SetScore writes them into the boxes at once and stores them, and
 * Update eases each fill toward its stored share, so the bar trails the numbers by some frames.
 * Start sizes the bar from the two boxes and the parent, which must be in place by then or the
 * width stays as it was. Update also compares the colour-mark setting with the last one applied
 * and has showMarks swap the fills' sprites and tints on a change.
 */
#include "presentation/hud/PowerGaugeUI.h"

#include "platform/render/Draw2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "presentation/hud/ColourMarks.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/hud/TextShadow.h"

#include <algorithm>
#include <string>

namespace Flankfall {

// A text assigned beforehand wins. If no child without a TextShadow holds a text, the reference
// stays empty and SetScore does nothing.
void ScoreUI::Awake() {
    if (m_scoreText) return;
    // a drop shadow copies the count from the real text, so it is never the one to write to
    for (ff::Transform* child : transform().children()) {
        ff::GameObject& o = child->gameObject();
        if (o.GetComponent<TextShadow>()) continue;
        if (ff::Text* text = o.GetComponentInChildren<ff::Text>(true)) {
            m_scoreText = text;
            return;
        }
    }
}

void ScoreUI::SetScore(int score) {
    if (ff::Text* text = m_scoreText.get()) text->SetText(std::to_string(score));
}

void PowerGaugeUI::SetScore(int score1, int score2) {
    if (ScoreUI* s = m_scores[0].get()) s->SetScore(score1);
    if (ScoreUI* s = m_scores[1].get()) s->SetScore(score2);
    m_scoreValue = {score1, score2};
}

ff::RectTransform* PowerGaugeUI::GetRightBoxTr() const {
    ScoreUI* box = m_scores[1].get();
    return box ? &ff::RectTransform::Of(box->gameObject()) : nullptr;
}

void PowerGaugeUI::Start() {
    m_baseTr = &ff::RectTransform::Of(gameObject());
    ScoreUI* left = m_scores[0].get();
    ScoreUI* right = m_scores[1].get();
    ff::RectTransform* parent = m_baseTr->parentRect();
    if (left && right && parent) {
        // the boxes sit on the parent's left and right edges; the bar runs 52 units under each
        const float width = parent->rect().width;
        const ff::RectTransform& l = ff::RectTransform::Of(left->gameObject());
        const ff::RectTransform& r = ff::RectTransform::Of(right->gameObject());
        const float xL = l.anchoredPosition().x, wL = l.sizeDelta().x;
        const float xR = r.anchoredPosition().x, wR = r.sizeDelta().x;
        // The right box's x counts back from the right edge, so it is negative. With a 720-wide
        // parent and 120-wide boxes centred at 60 and -60 this gives 720 - 68 - 68 = 584.
        m_baseTr->SetSizeDelta({width - (xL + wL * 0.5f - SCORE_GAUGE_RECT_SIZE_OFFSETX) +
                                    (xR - wR * 0.5f + SCORE_GAUGE_RECT_SIZE_OFFSETX),
                                m_baseTr->sizeDelta().y});
    }
    for (const ff::Ref<ff::Image>& fill : m_colorImage) {
        if (ff::Image* image = fill.get()) image->SetFillAmount(0.0f);
    }
}

void PowerGaugeUI::Update() {
    if (const bool marks = ColourMarks::On(world()); marks != m_marksShown) showMarks(marks);
    for (int i = 0; i < 2; ++i) {
        ff::Image* image = m_colorImage[size_t(i)].get();
        if (!image) continue;
        const float target = std::clamp(float(m_scoreValue[size_t(i)]) / float(TILE_COUNT), 0.0f, 1.0f);
        const float now = image->fillAmount();
        // The step is per frame, not per second: 21 of 35 tiles make the target 0.6, and a fill at
        // 0 goes to 0.15, then 0.2625.
        image->SetFillAmount(now + (target - now) * FILL_EASE);
    }
}

}  // namespace Flankfall

namespace Flankfall {

void PowerGaugeUI::showMarks(bool on) {
    m_marksShown = on;
    ff::Draw2D* draw = world().Get<ff::Draw2D>();
    for (size_t i = 0; i < m_colorImage.size(); ++i) {
        ff::Image* image = m_colorImage[i].get();
        if (!image) continue;
        if (!on) {
            // Only a fill still wearing its pattern is restored; one that never got it, or was
            // given another sprite since, is left alone.
            if (m_markSprites[i] && image->sprite() == m_markSprites[i]) {
                image->SetSprite(m_plainSprites[i]);
                image->SetColor(m_plainColors[i]);
            }
            continue;
        }
        if (!draw) continue;  // nothing is drawn: the pattern would not be seen
        if (!m_markSprites[i]) {
            // the pattern's pixels match the fill's size on the canvas, twice over for a sharp phone screen
            const ff::Rect r = ff::RectTransform::Of(image->gameObject()).rect();
            // A 300 x 20 fill gives 600 x 40; a rectangle too small to go by falls back to 960 x
            // 64.
            const int w = r.width > 8.0f ? int(r.width * 2.0f) : 960;
            const int h = r.height > 4.0f ? int(r.height * 2.0f) : 64;
            const ColorId team = i == 0 ? ColorId::Blue : ColorId::Red;
            m_markSprites[i] = HudArt::Upload(
                *draw, ColourMarks::GaugeFill(std::min(w, 2048), std::min(h, 256), float(h) * 0.4f, team, image->color()));
        }
        // Saved before the swap, or the pattern itself would be what comes back later.
        m_plainSprites[i] = image->sprite();
        m_plainColors[i] = image->color();
        image->SetSprite(m_markSprites[i]);
        // White, because the fill's own tint was already handed to GaugeFill.
        image->SetColor(ff::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

}  // namespace Flankfall
