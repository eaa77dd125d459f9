#pragma once
// The result panel: a banner picture for the outcome and the reason text under it.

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

    /// Shows the panel's object; the banner for `winnerTeamId` (Blue: sprite 0, anything else: sprite 1);
    /// the reason: TimeUp "{Blue} - {Red}" from `score`, NoSoldier "Annihilation!", NoTiles "Conquered!",
    /// anything else leaves the text as it was. `score` holds Blue's and Red's counts.
    void SetResult(ColorId winnerTeamId, EndReason endReason, std::span<const int> score);

    /// The reason text SetResult shows, or false when it leaves the text unchanged.
    static bool ReasonText(EndReason endReason, std::span<const int> score, std::string& out);
};

}  // namespace Flankfall
