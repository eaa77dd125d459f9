/*
 * Fills in the result panel and plays its short entrance. SetResult resets the clock, picks the
 * phase, poses everything at time zero and writes the texts; Update then advances the clock, turns
 * TimeUp into Card when the hold is over, and hands the time to place, which computes each pose
 * from that time and the phase. CollectCard has to run before the first result, since the card's
 * parts and the resting height of the "Time Up!" group come from it. The text helpers fill
 * localised patterns into strings the panel keeps between results.
 */
#include "presentation/hud/ResultUI.h"

#include "framework/LocalizeTextManager.h"
#include "persistence/GameSaveData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace Flankfall {

namespace {

// The fallback serves when there is no manager, no entry or an empty entry. The view points into
// the table's own string or the fallback, so use it before either goes away.
std::string_view localised(std::string_view key, std::string_view fallback) {
    if (const BaseSystem::LocalizeTextManager* texts = BaseSystem::LocalizeTextManager::Instance()) {
        if (const std::string* text = texts->Get(key); text && !text->empty()) return *text;
    }
    return fallback;
}

// A number's decimal digits, held in place.
struct Digits {
    // The longest int, -2147483648, takes 11 characters, so the conversion fits. `text` points
    // into this array, so the object must outlive every use of the view, and a copy would still
    // point at the original.
    char room[16];
    std::string_view text;
    explicit Digits(int value) {
        const auto [end, ec] = std::to_chars(room, room + sizeof room, value);
        text = std::string_view(room, ec == std::errc() ? size_t(end - room) : 0);
    }
};

// Appends `pattern` to `out` with every "{i}" replaced by words[i]; `out` keeps its room, so a line of the
// usual length is written without the heap.
void appendFilled(std::string& out, std::string_view pattern, std::span<const std::string_view> words) {
    for (size_t at = 0; at < pattern.size();) {
        const size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) {
            out.append(pattern.substr(at));
            break;
        }
        out.append(pattern.substr(at, open - at));
        // Only a single digit between braces counts as a slot. A character below '0' wraps to a
        // huge index and one above '9' gives 10 or more, so both fail the size check.
        const size_t i =
            open + 2 < pattern.size() && pattern[open + 2] == '}' ? size_t(pattern[open + 1] - '0') : SIZE_MAX;
        if (i < words.size()) {
            out.append(words[i]);
            at = open + 3;
        } else {
            // Not a slot we have a word for: the brace is kept as plain text and the scan goes on
            // right after it, so a faulty translation still shows.
            out.push_back('{');
            at = open + 1;
        }
    }
}

// `pattern` into `out` with "{0}" and "{1}" replaced by the two numbers.
void fill(std::string& out, std::string_view pattern, int first, int second) {
    const Digits a(first), b(second);
    const std::string_view words[] = {a.text, b.text};
    out.clear();
    appendFilled(out, pattern, words);
}

constexpr std::string_view NEXT_PATTERN = "Next: {0}";
constexpr std::string_view PLACE_PATTERN = "{0} of {1}";
constexpr const char* DIM_NAME = "Dim";
constexpr const char* TIME_UP_NAME = "TimeUp";

// Runs from 0 at k = 0 to 1 at k = 1, passing 1 on the way: it peaks near 1.1 at about k = 0.58.
// Times outside the range are clamped, so callers may pass any k.
float easeOutBack(float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    const float c = 1.7f;
    const float u = k - 1.0f;
    return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

// One more: a count read from an edited save may be anything, and must neither go below zero nor overflow.
constexpr std::string_view RECORD_PATTERN = "won {0} \u00B7 lost {1}";

}  // namespace

ResultUI::ResultUI() {
    m_line.reserve(LINE_ROOM);
    m_ladderLine.reserve(LADDER_ROOM);
}

// `out` is cleared before the name is read, so `nextName` must not be a view into `out`.
void ResultUI::LadderText(std::string_view nextName, int place, int count, std::string& out) {
    const std::string_view name[] = {nextName};
    const Digits a(place), b(count);
    const std::string_view numbers[] = {a.text, b.text};
    out.clear();
    appendFilled(out, localised("RESULT_NEXT", NEXT_PATTERN), name);
    out.append(" \u00B7 ");
    appendFilled(out, localised("LADDER_PLACE", PLACE_PATTERN), numbers);
}

void ResultUI::SetLadder(const OpponentsData& ladder, int currentIndex, bool blueWon) {
    ff::Text* text = m_ladderText.get();
    if (!text) return;
    const int count = int(ladder.data.size());
    if (count == 0) {
        text->SetText(std::string_view{});
        return;
    }
    // Wraps any index, negative too: in a ladder of 7, index 9 becomes 2 and -1 becomes 6. From 2
    // a Blue win leads to index 3, shown as place 4 of 7.
    const int current = ((currentIndex % count) + count) % count;
    const int next = blueWon ? (current + 1) % count : current;
    LadderText(ladder.data[size_t(next)].nameText, next + 1, count, m_ladderLine);
    text->SetText(m_ladderLine);
}

void ResultUI::CollectCard() {
    size_t n = 0;
    for (ff::Transform* child : transform().children()) {
        ff::GameObject& o = child->gameObject();
        // Parts beyond CARD_ROOM are left out, so they would neither be held back nor pop with the
        // card.
        if (o.name() == DIM_NAME || o.name() == TIME_UP_NAME || n == CARD_ROOM) continue;
        m_cardParts[n++] = &o;
    }
    // Read while the group is at rest: place moves it later and measures the lift from this
    // height.
    if (ff::GameObject* group = m_timeUpGroup.get()) m_timeUpY = ff::RectTransform::Of(*group).anchoredPosition().y;
}

void ResultUI::showCard(bool shown) {
    for (const ff::Ref<ff::GameObject>& part : m_cardParts)
        if (ff::GameObject* o = part.get()) o->SetActive(shown);
}

void ResultUI::Update() {
    // The limit is 0.4 s for a card shown at once; one that began at 0.5 s rests after 0.85 s. By
    // then place has run with its times past the end, so the final pose is already set.
    if (m_phase == Phase::Hidden) return;
    // once everything has come to rest the card stands still: nothing to write each frame
    if (m_phase == Phase::Card && m_elapsed > std::max(DIM_FADE, m_cardStart + CARD_POP) + 0.1f) return;
    m_elapsed += time().deltaTime();
    if (m_phase == Phase::TimeUp && m_elapsed >= TIME_UP_HOLD) {
        m_phase = Phase::Card;
        // The actual time rather than TIME_UP_HOLD, so the pop starts from its beginning even
        // after a long frame.
        m_cardStart = m_elapsed;
        showCard(true);
    }
    place(m_elapsed);
}

// Where everything stands `t` seconds into the result.
void ResultUI::place(float t) {
    if (ff::Image* dim = m_dimImage.get()) {
        ff::Color c = dim->color();
        c.a = DIM_ALPHA * std::clamp(t / DIM_FADE, 0.0f, 1.0f);
        dim->SetColor(c);
    }
    ff::Text* words = m_timeUpText.get();
    if (ff::GameObject* group = m_timeUpGroup.get(); words && group) {
        ff::GameObject& o = *group;
        // A start time above zero is what marks a card that followed "Time Up!"; a card shown at
        // once keeps 0.
        const bool timedOut = m_phase == Phase::TimeUp || (m_phase == Phase::Card && m_cardStart > 0.0f);
        const float away = m_phase == Phase::Card ? (t - m_cardStart) / CARD_POP : 0.0f;
        const bool shown = timedOut && away < 1.0f;
        if (o.activeSelf() != shown) o.SetActive(shown);
        if (shown) {
            // slams in a little large, settles, then lifts away and fades as the card arrives
            const float in = easeOutBack(t / 0.18f);
            // Starts at 0.4, swells to about 1.06 and settles at 1 by 0.18 s; the flight then adds
            // up to a quarter.
            const float scale = (0.4f + 0.6f * in) * (1.0f + 0.25f * away);
            o.transform().SetLocalScale(ff::Vec3(scale, scale, 1.0f));
            ff::RectTransform& rt = ff::RectTransform::Of(o);
            // Measured from the resting height, not the current one, so the lift does not add up
            // over frames: halfway through the flight it is 220 * 0.25 = 55 units.
            rt.SetAnchoredPosition(ff::Vec2(rt.anchoredPosition().x, m_timeUpY + 220.0f * away * away));
            ff::Color c = words->color();
            c.a = std::clamp(t / 0.08f, 0.0f, 1.0f) * (1.0f - away);
            words->SetColor(c);
        }
    }
    // A card shown at once skips the pop and stays at the full scale SetResult gave it.
    if (m_phase == Phase::Card && m_cardStart > 0.0f) {
        // the card pops from 80 % with a small overshoot
        const float k = easeOutBack((t - m_cardStart) / CARD_POP);
        const float scale = 0.8f + 0.2f * k;
        for (const ff::Ref<ff::GameObject>& part : m_cardParts)
            if (ff::GameObject* o = part.get()) o->transform().SetLocalScale(ff::Vec3(scale, scale, 1.0f));
    }
}

std::string ResultUI::RecordText(int won, int lost) {
    std::string text;
    RecordText(won, lost, text);
    return text;
}

void ResultUI::RecordText(int won, int lost, std::string& out) {
    fill(out, localised("RESULT_RECORD", RECORD_PATTERN), won, lost);
}

bool ResultUI::ReasonText(EndReason endReason, std::span<const int> score, std::string& out) {
    switch (endReason) {
        case EndReason::TimeUp: {
            // Missing counts read as 0: {18, 17} gives "18 - 17" and {18} gives "18 - 0".
            fill(out, "{0} - {1}", score.size() > 0 ? score[0] : 0, score.size() > 1 ? score[1] : 0);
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
    // out of time: "Time Up!" holds the board alone first; any other end shows the card at once
    m_elapsed = 0.0f;
    m_cardStart = 0.0f;
    // Without both the words and their group there is nothing to hold the board with, so the card
    // comes at once.
    const bool timedOut = endReason == EndReason::TimeUp && m_timeUpText && m_timeUpGroup;
    m_phase = timedOut ? Phase::TimeUp : Phase::Card;
    showCard(!timedOut);
    if (ff::Text* words = m_timeUpText.get()) words->SetText(localised("RESULT_TIME_UP", "Time Up!"));
    if (ff::GameObject* group = m_timeUpGroup.get()) group->SetActive(timedOut);
    // An earlier result may have left the parts partway through their pop.
    for (const ff::Ref<ff::GameObject>& part : m_cardParts)
        if (ff::GameObject* o = part.get()) o->transform().SetLocalScale(ff::Vec3(1.0f));
    // Needs the phase and start time set above. It makes the dim and the words transparent before
    // the first Update, so the last result's pose is not seen.
    place(0.0f);
    if (const FlankfallMaster* master = FlankfallMaster::Instance())
        SetLadder(master->m_opponentsData, FlankfallMaster::WinningCount(), blueWon);
    // A draw shares the second banner with a Red win; only the title tells them apart.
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
