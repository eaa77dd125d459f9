/*
 * Shows two scores as numbers and as two fill bars that ease toward them. PowerGaugeUI::SetScore
 * passes each count to its ScoreUI box and stores the pair; Update reads that pair on every call
 * and moves the bars, so the numbers change at once while the bars lag behind. Start sizes the
 * gauge from the two boxes and empties the bars. Either box or image may be missing, and its step
 * is then skipped.
 */
#include "presentation/PowerGaugeUI.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/TextShadow.h"

#include <algorithm>
#include <string>

namespace Flankfall {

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
        // Starts from the parent's width and puts each end 52 units inside its box's inner edge.
        // With width 1000, xL 100, xR -100 and both boxes 200 wide: 1000 - 148 - 148 = 704.
        m_baseTr->SetSizeDelta({width - (xL + wL * 0.5f - SCORE_GAUGE_RECT_SIZE_OFFSETX) +
                                    (xR - wR * 0.5f + SCORE_GAUGE_RECT_SIZE_OFFSETX),
                                m_baseTr->sizeDelta().y});
    }
    for (const ff::Ref<ff::Image>& fill : m_colorImage) {
        if (ff::Image* image = fill.get()) image->SetFillAmount(0.0f);
    }
}

void PowerGaugeUI::Update() {
    for (int i = 0; i < 2; ++i) {
        ff::Image* image = m_colorImage[size_t(i)].get();
        if (!image) continue;
        // The float casts keep the fraction, which integer division would drop to 0 until the bar
        // was full; the clamp holds scores outside 0 to TILE_COUNT.
        const float target = std::clamp(float(m_scoreValue[size_t(i)]) / float(TILE_COUNT), 0.0f, 1.0f);
        const float now = image->fillAmount();
        image->SetFillAmount(now + (target - now) * FILL_EASE);
    }
}

}  // namespace Flankfall
