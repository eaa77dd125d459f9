#pragma once
// The result panel: a banner picture for the outcome, the reason text under it and the player's record
// ("won N · lost M") below that, the next opponent with the ladder's place ("Next: Baron Bramble · 3 of 7"),
// over a dim layer that darkens the board. A match that ran out of time first shows "Time Up!" alone for
// the half second before the result takes touches; then the card pops in as the words fly off.

#include "match/OpponentsData.h"
#include "match/FlankfallMaster.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ff {
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace ff

namespace Flankfall {

class ResultUI : public ff::Component {
public:
    using EndReason = FlankfallMaster::EndReason;

    ff::Ref<ff::Image> m_winnerImage;                             ///< the banner (scene data)
    std::array<std::shared_ptr<ff::Texture>, 2> m_winnerSprites;  ///< 0 a Blue win, 1 a Red win or a draw
    ff::Ref<ff::Text> m_reasonText;                               ///< why the match ended (scene data)
    /// Optional title over the banner ("You Win!" / "You Lose..." / "Draw"), localised when the table has it.
    ff::Ref<ff::Text> m_titleText;
    /// Optional small line with the player's record from the save data; empty when there is none.
    ff::Ref<ff::Text> m_recordText;

    /// "Time Up!" over the board at the end of a timed-out match (optional), and the group that holds it
    /// with its shadow: a child of the panel named "TimeUp".
    ff::Ref<ff::Text> m_timeUpText;
    ff::Ref<ff::GameObject> m_timeUpGroup;
    /// The next opponent and the ladder's place (optional).
    ff::Ref<ff::Text> m_ladderText;
    /// The dim layer behind the card (optional): it fades in as the result begins.
    ff::Ref<ff::Image> m_dimImage;
    /// What the card is made of (banner, texts, plates): held back while "Time Up!" shows. Filled by
    /// CollectCard from the panel's children that are neither the dim nor the "Time Up!" words.
    static constexpr size_t CARD_ROOM = 16;
    std::array<ff::Ref<ff::GameObject>, CARD_ROOM> m_cardParts{};

    /// How long "Time Up!" holds the board alone: the result's first half second, before it takes a touch.
    static constexpr float TIME_UP_HOLD = 0.5f;
    /// The card's pop-in and the words' flight after that.
    static constexpr float CARD_POP = 0.25f;
    /// How dark the board gets behind the card, and how fast.
    static constexpr float DIM_ALPHA = 0.55f;
    static constexpr float DIM_FADE = 0.3f;

    /// Shows the panel's object; the banner for `winnerTeamId` (Blue: sprite 0, anything else: sprite 1);
    /// the reason: TimeUp "{Blue} - {Red}" from `score`, NoSoldier "Annihilation!", NoTiles "Conquered!",
    /// anything else leaves the text as it was. `score` holds Blue's and Red's counts.
    void SetResult(ColorId winnerTeamId, EndReason endReason, std::span<const int> score);

    /// The next opponent after this result: after a Blue win the one past `currentIndex` (the first again
    /// after the last), else the same one; shows its name and place in the ladder. SetResult does this
    /// with the master's ladder.
    void SetLadder(const OpponentsData& ladder, int currentIndex, bool blueWon);
    /// "Next: {name} · {place} of {count}", from the localised "RESULT_NEXT" and "LADDER_PLACE" patterns.
    static void LadderText(std::string_view nextName, int place, int count, std::string& out);

    /// "Time Up!" is on screen, the card held back.
    bool TimeUpShowing() const { return m_phase == Phase::TimeUp; }
    /// The card (banner and texts) is on screen.
    bool CardShowing() const { return m_phase == Phase::Card; }

    /// Gathers the card's parts among the panel's children (once, when the template is built).
    void CollectCard();
    /// Runs the time-up moment, the card's pop and the dim's fade.
    void Update() override;

    /// The reason text SetResult shows, or false when it leaves the text unchanged.
    static bool ReasonText(EndReason endReason, std::span<const int> score, std::string& out);

    ResultUI();

    /// The record line: the localised "RESULT_RECORD" pattern with {0} the wins and {1} the losses, else
    /// "won {0} · lost {1}" (the dot is U+00B7).
    static std::string RecordText(int won, int lost);
    /// The same line written into `out` (replacing what it held), in the room `out` already has.
    static void RecordText(int won, int lost, std::string& out);

private:
    enum class Phase { Hidden, TimeUp, Card };
    void showCard(bool shown);
    void place(float t);

    // the reason and the record are written here: made with the panel, the result frame needs no heap for them
    static constexpr size_t LINE_ROOM = 64;
    std::string m_line;
    // the ladder line holds an opponent's name: room for a long one
    static constexpr size_t LADDER_ROOM = 160;
    std::string m_ladderLine;
    Phase m_phase = Phase::Hidden;
    float m_elapsed = 0.0f;
    float m_cardStart = 0.0f;  ///< when the card began to pop in
    float m_timeUpY = 0.0f;    ///< where the "Time Up!" group rests
};

}  // namespace Flankfall
