#include "presentation/ResultUI.h"

#include "framework/LocalizeTextManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Flankfall {

namespace {

std::string localised(std::string_view key, std::string_view fallback) {
    if (const BaseSystem::LocalizeTextManager* texts = BaseSystem::LocalizeTextManager::Instance()) {
        if (const std::string* text = texts->Get(key); text && !text->empty()) return *text;
    }
    return std::string(fallback);
}

}  // namespace

bool ResultUI::ReasonText(EndReason endReason, std::span<const int> score, std::string& out) {
    switch (endReason) {
        case EndReason::TimeUp:
            out = std::to_string(score.size() > 0 ? score[0] : 0) + " - " +
                  std::to_string(score.size() > 1 ? score[1] : 0);
            return true;
        case EndReason::NoSoldier:
            out = "Annihilation!";
            return true;
        case EndReason::NoTiles:
            out = "Conquered!";
            return true;
        default:
            return false;
    }
}

void ResultUI::SetResult(ColorId winnerTeamId, EndReason endReason, std::span<const int> score) {
    gameObject().SetActive(true);
    const bool blueWon = winnerTeamId == ColorId::Blue;
    if (ff::Image* image = m_winnerImage.get()) image->SetSprite(m_winnerSprites[blueWon ? 0 : 1]);
    if (ff::Text* title = m_titleText.get()) {
        if (blueWon) {
            title->SetText(localised("RESULT_WIN", "You Win!"));
        } else if (winnerTeamId == ColorId::Red) {
            title->SetText(localised("RESULT_LOSE", "You Lose..."));
        } else {
            title->SetText(localised("RESULT_DRAW", "Draw"));
        }
    }
    std::string reason;
    if (ff::Text* text = m_reasonText.get(); text && ReasonText(endReason, score, reason)) text->SetText(reason);
}

}  // namespace Flankfall
