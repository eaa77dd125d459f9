#pragma once
// The game's typed view of the save store: the board settings, the player's sound, vibration and colour-mark
// settings, two statistics, the first-match hint and tips and the "asked for a review" flag, each under a fixed
// four-letter key. Setters update the store in memory; the store writes its file
// on its own save triggers.

#include "framework/SceneSingleton.h"
#include "platform/scene/Component.h"

#include <string_view>

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace ProjectName {

class GameSaveData : public ff::Component, public BaseSystem::SceneSingleton<GameSaveData> {
public:
    static constexpr std::string_view IS_REVIEWED_KEY = "REVW";
    static constexpr std::string_view CONFIG_BOARD_WIDTH_KEY = "CBWD";
    static constexpr std::string_view CONFIG_DIFFICULTY_KEY = "CDFC";
    static constexpr std::string_view CONFIG_THEME_KEY = "CTHM";
    static constexpr std::string_view TOTAL_WON_NUM_KEY = "WONN";
    static constexpr std::string_view TOTAL_LOST_NUM_KEY = "LOST";
    // the player's own settings, beyond the board options
    static constexpr std::string_view CONFIG_SOUND_KEY = "CSND";
    static constexpr std::string_view CONFIG_VIBRATION_KEY = "CVIB";
    static constexpr std::string_view CONFIG_COLOUR_MARKS_KEY = "CCBM";
    static constexpr std::string_view HINT_DONE_KEY = "HINT";
    // the theme's own setting (written only once the player switches it: a save without it plays music)
    static constexpr std::string_view CONFIG_MUSIC_KEY = "CMUS";
    static constexpr bool CONFIG_MUSIC_DEFAULT = true;
    // the first match's tips: the setting, and which tips have been shown (one bit each, FirstMatchTips)
    static constexpr std::string_view CONFIG_HINTS_KEY = "CHNT";
    static constexpr std::string_view TIPS_SEEN_KEY = "TIPS";

    static constexpr int CONFIG_BOARD_WIDTH_DEFAULT = 1;
    static constexpr int CONFIG_DIFFICULTY_DEFAULT = 1;
    static constexpr int CONFIG_THEME_DEFAULT = 0;
    static constexpr int TOTAL_WON_NUM_DEFAULT = 0;
    static constexpr int TOTAL_LOST_NUM_DEFAULT = 0;
    static constexpr bool CONFIG_SOUND_DEFAULT = true;
    static constexpr bool CONFIG_VIBRATION_DEFAULT = true;
    static constexpr bool CONFIG_COLOUR_MARKS_DEFAULT = false;
    static constexpr bool CONFIG_HINTS_DEFAULT = true;
    static constexpr int TIPS_SEEN_DEFAULT = 0;

    /// Instance(): null until Create and after its object is gone.
    /// On the first call makes the object "GameSaveData", kept across scene loads, with this component;
    /// returns the instance's object. The save store (LocalSaveData::Instance) should exist already.
    static ff::GameObject* Create(ff::World& world);

    ~GameSaveData() override;

    /// Reloads every cached value from the store (defaults for absent or unparsable values). Nothing is
    /// deleted or written.
    void Reset();

    int ConfigBoardWidth() const { return m_configBoardWidth; }
    void SetConfigBoardWidth(int value);
    int ConfigDifficulty() const { return m_configDifficulty; }
    void SetConfigDifficulty(int value);
    int ConfigTheme() const { return m_configTheme; }
    void SetConfigTheme(int value);
    int TotalWonNum() const { return m_totalWonNum; }
    void SetTotalWonNum(int value);
    int TotalLostNum() const { return m_totalLostNum; }
    void SetTotalLostNum(int value);
    /// Sound on (default) or muted; stored as 1 or 0.
    bool ConfigSound() const { return m_configSound; }
    void SetConfigSound(bool value);
    /// Vibration on (default) or off; stored as 1 or 0.
    bool ConfigVibration() const { return m_configVibration; }
    void SetConfigVibration(bool value);
    /// Colour-blind marks on the two teams' tiles, soldiers and gauge (off by default); stored as 1 or 0.
    bool ConfigColourMarks() const { return m_configColourMarks; }
    void SetConfigColourMarks(bool value);
    /// The theme on (default) or off; stored as 1 or 0.
    bool ConfigMusic() const { return m_configMusic; }
    void SetConfigMusic(bool value);
    /// The first-match hint has been shown through to the player's first throw; stored as 1 or 0.
    bool HintDone() const { return m_hintDone; }
    void SetHintDone(bool value);
    /// Tips on (default): tips not yet seen show as their moment comes; stored as 1 or 0.
    bool ConfigHints() const { return m_configHints; }
    void SetConfigHints(bool value);
    /// The tips already shown, one bit each; an absent key is none.
    int TipsSeen() const { return m_tipsSeen; }
    void SetTipsSeen(int value);
    /// Hints on again from the start: every tip and the hand will show anew.
    void RestartHints();
    /// Read from the store each time (no cached copy); stored as 1 or 0.
    bool IsReviewed() const;
    void SetIsReviewed(bool value);

    /// When first active: Reset().
    void Start() override;
    void OnDestroy() override;

private:
    int m_configBoardWidth = CONFIG_BOARD_WIDTH_DEFAULT;
    int m_configDifficulty = CONFIG_DIFFICULTY_DEFAULT;
    int m_configTheme = CONFIG_THEME_DEFAULT;
    int m_totalWonNum = TOTAL_WON_NUM_DEFAULT;
    int m_totalLostNum = TOTAL_LOST_NUM_DEFAULT;
    bool m_configSound = CONFIG_SOUND_DEFAULT;
    bool m_configVibration = CONFIG_VIBRATION_DEFAULT;
    bool m_configColourMarks = CONFIG_COLOUR_MARKS_DEFAULT;
    bool m_hintDone = false;
    bool m_configMusic = CONFIG_MUSIC_DEFAULT;
    bool m_configHints = CONFIG_HINTS_DEFAULT;
    int m_tipsSeen = TIPS_SEEN_DEFAULT;
};

}  // namespace ProjectName
