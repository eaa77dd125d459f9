#pragma once
// The score gauge across the top of the screen: Blue's count box at the left, Red's at the right and a bar
// between them that fills blue from the left and red from the right with each team's share of the board.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include "platform/math/Types.h"

#include <array>
#include <memory>

namespace ff {
class Image;
class RectTransform;
class Text;
class Texture;
}  // namespace ff

namespace Flankfall {

/// One team's count box.
class ScoreUI : public ff::Component {
public:
    /// The first text element among the box's children (fetched at creation).
    ff::Ref<ff::Text> m_scoreText;

    /// The count in plain decimal.
    void SetScore(int score);

    void Awake() override;
};

class PowerGaugeUI : public ff::Component {
public:
    /// How far the bar reaches under each score box, in canvas units.
    static constexpr float SCORE_GAUGE_RECT_SIZE_OFFSETX = 52.0f;
    /// Tiles on the board: a fill of 1 is all of them.
    static constexpr int TILE_COUNT = 35;
    /// Share of the remaining distance a fill covers each frame.
    static constexpr float FILL_EASE = 0.25f;

    std::array<ff::Ref<ScoreUI>, 2> m_scores;       ///< 0 Blue (left), 1 Red (right) (scene data)
    std::array<ff::Ref<ff::Image>, 2> m_colorImage;  ///< the Blue and Red fills, by ColorId (scene data)

    /// Blue's and Red's tile counts: shown in the boxes, and the targets the fills ease toward.
    void SetScore(int score1, int score2);
    /// The rectangle of Red's score box (m_scores[1]); null without one.
    ff::RectTransform* GetRightBoxTr() const;

    /// The last counts received, by ColorId.
    const std::array<int, 2>& scoreValue() const { return m_scoreValue; }

    /// Stretches the bar between the two boxes (52 units under each) and empties both fills.
    void Start() override;
    /// Each fill closes a quarter of the gap to clamp(count / 35, 0, 1). The fills carry their team's
    /// colour-blind pattern while that setting is on.
    void Update() override;

    /// The fills show their patterns now.
    bool MarksShown() const { return m_marksShown; }

private:
    void showMarks(bool on);

    ff::RectTransform* m_baseTr = nullptr;
    std::array<int, 2> m_scoreValue{};
    bool m_marksShown = false;
    // each fill's own picture and tint, put back when the marks go
    std::array<std::shared_ptr<ff::Texture>, 2> m_plainSprites;
    std::array<ff::Color, 2> m_plainColors;
    std::array<std::shared_ptr<ff::Texture>, 2> m_markSprites;
};

}  // namespace Flankfall
