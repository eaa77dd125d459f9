#pragma once
// The result panel: a banner picture for the outcome, the reason text under it and the player's record
// ("won N · lost M") below that.

#include "match/FlankfallMaster.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <array>
#include <memory>
#include <span>
#include <string>

namespace ff {
class Image;
class Text;
class Texture;
}  // namespace ff

namespace Flankfall {

class ResultUI : public ff::Component {
public:
    using EndReason = FlankfallMaster::EndReason;

    ff::Ref<ff::Image> m_winnerImage;                        ///< the banner (scene data)
    std::array<std::shared_ptr<ff::Texture>, 2> m_winnerSprites;  ///< 0 a Blue win, 1 a Red win or a draw
    ff::Ref<ff::Text> m_reasonText;                          ///< why the match ended (scene data)
    /// Optional title over the banner ("You Win!" / "You Lose..." / "Draw"), localised when the table has it.
    ff::Ref<ff::Text> m_titleText;
    /// Optional small line with the player's record from the save data; empty when there is none.
    ff::Ref<ff::Text> m_recordText;

    /// Shows the panel's object; the banner for `winnerTeamId` (Blue: sprite 0, anything else: sprite 1);
    /// the reason: TimeUp "{Blue} - {Red}" from `score`, NoSoldier "Annihilation!", NoTiles "Conquered!",
    /// anything else leaves the text as it was. `score` holds Blue's and Red's counts.
    void SetResult(ColorId winnerTeamId, EndReason endReason, std::span<const int> score);

    /// The reason text SetResult shows, or false when it leaves the text unchanged.
    static bool ReasonText(EndReason endReason, std::span<const int> score, std::string& out);

    ResultUI();

    /// The record line: the localised "RESULT_RECORD" pattern with {0} the wins and {1} the losses, else
    /// "won {0} · lost {1}" (the dot is U+00B7).
    static std::string RecordText(int won, int lost);
    /// The same line written into `out` (replacing what it held), in the room `out` already has.
    static void RecordText(int won, int lost, std::string& out);

private:
    // the reason and the record are written here: made with the panel, the result frame needs no heap for them
    static constexpr size_t LINE_ROOM = 64;
    std::string m_line;
};

}  // namespace Flankfall
