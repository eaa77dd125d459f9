/*
 * Holds the player's settings, win and loss totals and hint progress in memory, backed by the
 * integer key-value store in LocalSaveData. Create puts the instance on an object that outlives
 * scene loads, Start fills the fields through Reset, and the field setters then change the field
 * first and the store second. Flags are stored as 0 or 1. The reviewed flag has no field here and
 * goes to the store on each call.
 */
#include "persistence/GameSaveData.h"

#include "persistence/LocalSaveData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ProjectName {
namespace {

// With no store the caller's default comes back, so Reset still leaves usable values.
int Load(std::string_view key, int defaultValue) {
    const KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

// With no store the write is dropped without a report; a field its caller has already set keeps
// the new value in memory only.
void Store(std::string_view key, int value) {
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) store->SetInt(key, value);
}

}  // namespace

// Calling this again for the same world returns the object already there. A destroyed instance, or
// one from another world, is replaced; the null test must stay first because the other two read
// through the pointer. Saved values are read in Start, not here.
ff::GameObject* GameSaveData::Create(ff::World& world) {
    GameSaveData* current = Instance();
    if (!current || current->destroyed() || &current->world() != &world) {
        ff::GameObject& object = world.CreateObject("GameSaveData");
        world.DontDestroyOnLoad(object);
        current = &object.AddComponent<GameSaveData>();
        current->RegisterInstance(current);
    }
    return &current->gameObject();
}

GameSaveData::~GameSaveData() = default;

void GameSaveData::Start() {
    Reset();
}

void GameSaveData::OnDestroy() { UnregisterInstance(); }

// Rereads the fields and erases nothing saved. With no store, they go back to their defaults,
// dropping changes held only in memory.
void GameSaveData::Reset() {
    m_configBoardWidth = Load(CONFIG_BOARD_WIDTH_KEY, CONFIG_BOARD_WIDTH_DEFAULT);
    m_configDifficulty = Load(CONFIG_DIFFICULTY_KEY, CONFIG_DIFFICULTY_DEFAULT);
    m_configTheme = Load(CONFIG_THEME_KEY, CONFIG_THEME_DEFAULT);
    m_totalWonNum = Load(TOTAL_WON_NUM_KEY, TOTAL_WON_NUM_DEFAULT);
    m_totalLostNum = Load(TOTAL_LOST_NUM_KEY, TOTAL_LOST_NUM_DEFAULT);
    // The bool default passes through the store's integers as 1 or 0, and a stored value other
    // than 0 reads as true.
    m_configSound = Load(CONFIG_SOUND_KEY, CONFIG_SOUND_DEFAULT ? 1 : 0) != 0;
    m_configVibration = Load(CONFIG_VIBRATION_KEY, CONFIG_VIBRATION_DEFAULT ? 1 : 0) != 0;
    m_configColourMarks = Load(CONFIG_COLOUR_MARKS_KEY, CONFIG_COLOUR_MARKS_DEFAULT ? 1 : 0) != 0;
    m_hintDone = Load(HINT_DONE_KEY, 0) != 0;
    m_configMusic = Load(CONFIG_MUSIC_KEY, CONFIG_MUSIC_DEFAULT ? 1 : 0) != 0;
    // the tips' keys are written only when they change: a save that never had them reads, and stays, as before
    m_configHints = Load(CONFIG_HINTS_KEY, CONFIG_HINTS_DEFAULT ? 1 : 0) != 0;
    m_tipsSeen = Load(TIPS_SEEN_KEY, TIPS_SEEN_DEFAULT);
    // The record's keys go into the table now, while nothing is timed: the first result then only
    // rewrites a value in place instead of adding an entry in the frame the match ends.
    if (KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance()) {
        // The HasKey test leaves a saved total alone; for a missing key, the field written here
        // holds the default just loaded.
        if (!store->HasKey(TOTAL_WON_NUM_KEY)) store->SetInt(TOTAL_WON_NUM_KEY, m_totalWonNum);
        if (!store->HasKey(TOTAL_LOST_NUM_KEY)) store->SetInt(TOTAL_LOST_NUM_KEY, m_totalLostNum);
    }
}

void GameSaveData::SetConfigBoardWidth(int value) {
    m_configBoardWidth = value;
    Store(CONFIG_BOARD_WIDTH_KEY, value);
}

void GameSaveData::SetConfigDifficulty(int value) {
    m_configDifficulty = value;
    Store(CONFIG_DIFFICULTY_KEY, value);
}

void GameSaveData::SetConfigTheme(int value) {
    m_configTheme = value;
    Store(CONFIG_THEME_KEY, value);
}

void GameSaveData::SetTotalWonNum(int value) {
    m_totalWonNum = value;
    Store(TOTAL_WON_NUM_KEY, value);
}

void GameSaveData::SetTotalLostNum(int value) {
    m_totalLostNum = value;
    Store(TOTAL_LOST_NUM_KEY, value);
}

void GameSaveData::SetConfigSound(bool value) {
    m_configSound = value;
    Store(CONFIG_SOUND_KEY, value ? 1 : 0);
}

void GameSaveData::SetConfigVibration(bool value) {
    m_configVibration = value;
    Store(CONFIG_VIBRATION_KEY, value ? 1 : 0);
}

void GameSaveData::SetConfigColourMarks(bool value) {
    m_configColourMarks = value;
    Store(CONFIG_COLOUR_MARKS_KEY, value ? 1 : 0);
}

void GameSaveData::SetHintDone(bool value) {
    m_hintDone = value;
    Store(HINT_DONE_KEY, value ? 1 : 0);
}

void GameSaveData::SetConfigMusic(bool value) {
    m_configMusic = value;
    Store(CONFIG_MUSIC_KEY, value ? 1 : 0);
}

void GameSaveData::SetConfigHints(bool value) {
    m_configHints = value;
    Store(CONFIG_HINTS_KEY, value ? 1 : 0);
}

void GameSaveData::SetTipsSeen(int value) {
    m_tipsSeen = value;
    Store(TIPS_SEEN_KEY, value);
}

// Goes through the setters so that fields and store change together; the other settings and the
// totals stay as they are.
void GameSaveData::RestartHints() {
    SetConfigHints(true);
    SetTipsSeen(TIPS_SEEN_DEFAULT);
    SetHintDone(false);
}

// Without a store this is false, even right after SetIsReviewed(true), since no field remembers
// it.
bool GameSaveData::IsReviewed() const {
    return Load(IS_REVIEWED_KEY, 0) != 0;
}

void GameSaveData::SetIsReviewed(bool value) {
    Store(IS_REVIEWED_KEY, value ? 1 : 0);
}

}  // namespace ProjectName
