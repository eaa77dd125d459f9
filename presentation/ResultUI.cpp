/*
 * Fills the end-of-match panel and keeps the saved win and loss totals. SetResult activates the
 * object, then sets picture, title, reason and record, skipping any whose reference is empty. It
 * does not call RecordOutcome: the record line reads the totals as they stand, so RecordOutcome
 * has to run first for the line to include this match. Titles and the record pattern are looked up
 * by key, with English fallbacks.
 */
#include "presentation/ResultUI.h"

#include "framework/LocalizeTextManager.h"
#include "persistence/GameSaveData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Flankfall {

namespace {

// The fallback covers three cases alike: no text manager, no text for the key, and an empty text.
std::string localised(std::string_view key, std::string_view fallback) {
    if (const BaseSystem::LocalizeTextManager* texts = BaseSystem::LocalizeTextManager::Instance()) {
        if (const std::string* text = texts->Get(key); text && !text->empty()) return *text;
    }
    return std::string(fallback);
}

// Replaces every "{n}" in `pattern` with `value`.
void fill(std::string& pattern, std::string_view n, int value) {
    const std::string text = std::to_string(value);
    // The search resumes after the inserted digits, so they are not scanned again. Won 3 and lost
    // 2 turn the fallback pattern into "won 3 · lost 2".
    for (size_t at = pattern.find(n); at != std::string::npos; at = pattern.find(n, at + text.size()))
        pattern.replace(at, n.size(), text);
}

// One more: a count read from an edited save may be anything, and must neither go below zero nor overflow.
int oneMore(int count) { return count < 0 ? 1 : count == INT_MAX ? INT_MAX : count + 1; }

}  // namespace

std::string ResultUI::RecordText(int won, int lost) {
    std::string text = localised("RESULT_RECORD", "won {0} \u00B7 lost {1}");
    fill(text, "{0}", won);
    fill(text, "{1}", lost);
    return text;
}

// A winner that is neither Blue nor Red, as in a draw, changes no total.
void ResultUI::RecordOutcome(ColorId winnerTeamId) {
    ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance();
    if (!save) return;
    if (winnerTeamId == ColorId::Blue) save->SetTotalWonNum(oneMore(save->TotalWonNum()));
    if (winnerTeamId == ColorId::Red) save->SetTotalLostNum(oneMore(save->TotalLostNum()));
}

bool ResultUI::ReasonText(EndReason endReason, std::span<const int> score, std::string& out) {
    switch (endReason) {
        case EndReason::TimeUp:
            // A missing score counts as 0: a span holding only 12 gives "12 - 0".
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
            // Here out stays untouched, and SetResult then leaves the reason label with the text
            // it already had.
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
    if (ff::Text* record = m_recordText.get()) {
        // Negative stored totals show as 0, in step with oneMore, which turns a stored -3 into 1.
        const ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance();
        // empty rather than hidden, so its drop shadow empties with it
        record->SetText(save ? RecordText(std::max(save->TotalWonNum(), 0), std::max(save->TotalLostNum(), 0)) : "");
    }
}

}  // namespace Flankfall
