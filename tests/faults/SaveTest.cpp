// Nothing the player has won is lost: not to a kill, a hang-up, a second game on the same folder or a
// wrong save key.
#include "GameProcess.h"

#include "persistence/GameSaveData.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace faults {
namespace {

namespace fs = std::filesystem;
using ProjectName::GameSaveData;

struct Results {
    int blue = 0, red = 0;
};

// The results a --dump has told of so far.
Results ResultsIn(const std::string& dump) {
    Results r;
    for (const std::string& line : WholeLines(dump)) {
        const nlohmann::json state = nlohmann::json::parse(line, nullptr, false);
        if (state.is_discarded() || state.value("mode", "") != "Result") continue;
        r.blue += state.value("winner", "") == "Blue";
        r.red += state.value("winner", "") == "Red";
    }
    return r;
}

int Played(const std::string& savePath) {
    const auto save = ReadSave(savePath);
    return Count(save, std::string(GameSaveData::TOTAL_WON_NUM_KEY)) +
           Count(save, std::string(GameSaveData::TOTAL_LOST_NUM_KEY));
}

// Killed outright (no quit, no save at exit), the game has already written every result it reached: the
// dump's line for a result comes half a second after the save.
TEST(Saves, AKilledGameKeepsEveryResultItReached) {
    TempFolder tmp;
    const std::string dump = tmp / "dump.jsonl";
    GameProcess game(Headless(tmp / "data", {"--autoplay", "--seed", "3", "--matches", "1000", "--dump", dump}),
                     tmp / "out.txt");
    ASSERT_TRUE(WaitFor([&] { return WholeLines(dump).size() >= 2; }, 240)) << game.Output();
    game.Signal(SIGKILL);
    ASSERT_EQ(game.Wait(10), -SIGKILL);
    const Results told = ResultsIn(dump);
    const auto save = ReadSave(tmp / "data/where.bytes");
    const int won = Count(save, std::string(GameSaveData::TOTAL_WON_NUM_KEY));
    const int lost = Count(save, std::string(GameSaveData::TOTAL_LOST_NUM_KEY));
    // a result reached after the last dump line may be in the save as well
    EXPECT_GE(won, told.blue);
    EXPECT_GE(lost, told.red);
    EXPECT_LE(won + lost, told.blue + told.red + 1);
    for (const auto& e : fs::directory_iterator(tmp / "data"))
        EXPECT_FALSE(ff::IsAtomicWriteTemporary(e.path().filename().string())) << e.path();
}

// A hang-up (the terminal closing) quits like SIGTERM: through the ordinary quit, which saves what is only
// in memory (here the colour-marks setting, which waits for a save trigger; nobody touches, so no match
// starts and no result saves it first) and writes the dump's line at exit.
TEST(Saves, AHangUpOrATerminateQuitsTheGameAndSaves) {
    for (const int signal : {SIGHUP, SIGTERM}) {
        TempFolder tmp;
        const std::string dump = tmp / "dump.jsonl";
        GameProcess game(Headless(tmp / "data", {"--colour-marks", "--dump", dump, "--dump-every", "30"}),
                         tmp / "out.txt");
        ASSERT_TRUE(WaitFor(
            [&] {
                const auto lines = WholeLines(dump);
                return !lines.empty() && nlohmann::json::parse(lines.back()).value("frame", 0) >= 120;
            },
            180));
        EXPECT_EQ(Count(ReadSave(tmp / "data/where.bytes"), std::string(GameSaveData::CONFIG_COLOUR_MARKS_KEY)), -1)
            << "saved before the quit";
        game.Signal(signal);
        EXPECT_EQ(game.Wait(20), 0) << strsignal(signal) << "\n" << game.Output();
        // the line at exit: off the every-30 grid, or a second line for its frame
        const auto lines = WholeLines(dump);
        ASSERT_GE(lines.size(), 2u);
        const int last = nlohmann::json::parse(lines.back()).value("frame", 0);
        const int before = nlohmann::json::parse(lines[lines.size() - 2]).value("frame", 0);
        EXPECT_TRUE(last % 30 != 0 || last == before) << strsignal(signal) << ": no line at exit";
        EXPECT_EQ(Count(ReadSave(tmp / "data/where.bytes"), std::string(GameSaveData::CONFIG_COLOUR_MARKS_KEY)), 1)
            << strsignal(signal);
    }
}

// While one game runs on a data folder, a second one there says so and plays without writing anything in
// it: not the save, not the log, and not the first one's half-written temporary. Once the first has gone,
// the next start clears what a dead game left.
TEST(Saves, ASecondGameOnTheSameDataFolderPlaysWithoutSaving) {
    TempFolder tmp;
    const std::string data = tmp / "data";
    GameProcess first(Headless(data, {"--autoplay", "--seed", "3", "--matches", "1000"}), tmp / "first.txt");
    ASSERT_TRUE(WaitFor([&] { return Played(data + "/where.bytes") >= 1; }, 180)) << first.Output();
    first.Stop();  // holds still (and holds the folder), so its files can be compared
    const std::string save = ff::ReadWholeFile(data + "/where.bytes").value();
    const std::string log = ff::ReadWholeFile(data + "/analytics.jsonl").value();
    const std::string leftover = data + "/where.bytes.tmp-Zz9Zz9";
    ASSERT_TRUE(ff::WriteFileAtomic(leftover, "the first game's save, under way"));
    {
        GameProcess second(Headless(data, {"--autoplay", "--seed", "5", "--matches", "1"}), tmp / "second.txt");
        EXPECT_EQ(second.Wait(180), 0) << second.Output();
        EXPECT_NE(second.Output().find("another flankfall is running on the data folder"), std::string::npos)
            << second.Output();
        EXPECT_NE(second.Output().find("without saving"), std::string::npos);
    }
    EXPECT_EQ(ff::ReadWholeFile(data + "/where.bytes").value(), save);
    EXPECT_EQ(ff::ReadWholeFile(data + "/analytics.jsonl").value(), log);
    EXPECT_TRUE(fs::exists(leftover));
    first.Signal(SIGCONT);
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(20), 0) << first.Output();
    EXPECT_GE(Played(data + "/where.bytes"), 1);

    GameProcess next(Headless(data, {"--frames", "5"}), tmp / "next.txt");
    EXPECT_EQ(next.Wait(20), 0) << next.Output();
    EXPECT_FALSE(fs::exists(leftover));
}

// A save made under one key and opened under another cannot be read: it is kept beside the fresh file, and
// still holds its record for the key it was made with.
TEST(Saves, AWrongSaveKeyKeepsTheFileItCannotRead) {
    TempFolder tmp;
    const std::string data = tmp / "data";
    {
        GameProcess game(Headless(data, {"--autoplay", "--seed", "3", "--matches", "1"}), tmp / "right.txt");
        ASSERT_EQ(game.Wait(180), 0) << game.Output();
    }
    const std::string made = ff::ReadWholeFile(data + "/where.bytes").value();
    ASSERT_EQ(Played(data + "/where.bytes"), 1);
    {
        GameProcess wrong(Headless(data, {"--frames", "5"}), tmp / "wrong.txt",
                          [] { ::setenv("FLANKFALL_SAVE_KEY", "wrongwrongwrong1", 1); });
        EXPECT_EQ(wrong.Wait(20), 0) << wrong.Output();
        EXPECT_NE(wrong.Output().find("kept as 'where.bytes.unreadable-"), std::string::npos) << wrong.Output();
        EXPECT_EQ(wrong.Output().find("wrongwrongwrong1"), std::string::npos) << "the key is never shown";
    }
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().filename().string().starts_with("where.bytes.unreadable-")) kept.push_back(e.path().string());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ff::ReadWholeFile(kept[0]).value(), made);
    EXPECT_EQ(Played(kept[0]), 1);

    // sixteen characters, but not sixteen bytes: the warning says which it counts
    GameProcess wide(Headless(data, {"--frames", "5"}), tmp / "wide.txt",
                     [] { ::setenv("FLANKFALL_SAVE_KEY", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9abcdefgh", 1); });
    EXPECT_EQ(wide.Wait(20), 0);
    EXPECT_NE(wide.Output().find("FLANKFALL_SAVE_KEY must be exactly 16 bytes"), std::string::npos) << wide.Output();
}

}  // namespace
}  // namespace faults
