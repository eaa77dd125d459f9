#include "presentation/hud/ResultUI.h"

#include "framework/LocalizeTextManager.h"
#include "persistence/GameSaveData.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace Flankfall {

namespace {

std::string_view localised(std::string_view key, std::string_view fallback) {
    if (const BaseSystem::LocalizeTextManager* texts = BaseSystem::LocalizeTextManager::Instance()) {
        if (const std::string* text = texts->Get(key); text && !text->empty()) return *text;
    }
    return fallback;
}

void appendNumber(std::string& out, int value) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, ec == std::errc() ? size_t(end - digits) : 0);
}

// `pattern` into `out` with every "{i}" replaced by values[i]; `out` keeps its room, so a line of the usual
// length is written without the heap.
void fill(std::string& out, std::string_view pattern, std::span<const int> values) {
    out.clear();
    for (size_t at = 0; at < pattern.size();) {
        const size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, open - at));
        const size_t i = open + 2 < pattern.size() && pattern[open + 2] == '}' ? size_t(pattern[open + 1] - '0') : SIZE_MAX;
        if (i < values.size()) {
            appendNumber(out, values[i]);
            at = open + 3;
        } else {
            out.push_back('{');
            at = open + 1;
        }
    }
}

// One more: a count read from an edited save may be anything, and must neither go below zero nor overflow.
constexpr std::string_view RECORD_PATTERN = "won {0} \u00B7 lost {1}";

}  // namespace

ResultUI::ResultUI() { m_line.reserve(LINE_ROOM); }

std::string ResultUI::RecordText(int won, int lost) {
    std::string text;
    RecordText(won, lost, text);
    return text;
}

void ResultUI::RecordText(int won, int lost, std::string& out) {
    const int counts[] = {won, lost};
    fill(out, localised("RESULT_RECORD", RECORD_PATTERN), counts);
}

bool ResultUI::ReasonText(EndReason endReason, std::span<const int> score, std::string& out) {
    switch (endReason) {
        case EndReason::TimeUp: {
            const int counts[] = {score.size() > 0 ? score[0] : 0, score.size() > 1 ? score[1] : 0};
            fill(out, "{0} - {1}", counts);
            return true;
        }
        case EndReason::NoSoldier:
            out = localised("RESULT_ANNIHILATION", "Annihilation!");
            return true;
        case EndReason::NoTiles:
            out = localised("RESULT_CONQUERED", "Conquered!");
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
    if (ff::Text* text = m_reasonText.get(); text && ReasonText(endReason, score, m_line)) text->SetText(m_line);
    if (ff::Text* record = m_recordText.get()) {
        const ProjectName::GameSaveData* save = ProjectName::GameSaveData::Instance();
        // empty rather than hidden, so its drop shadow empties with it
        m_line.clear();
        if (save) RecordText(std::max(save->TotalWonNum(), 0), std::max(save->TotalLostNum(), 0), m_line);
        record->SetText(m_line);
    }
}

}  // namespace Flankfall
