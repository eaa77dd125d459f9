// The player's record: wins and losses counted at each result, shown on the result panel, kept in the save
// file across runs, and started from zero when the file is damaged.
#include "GameRun.h"

#include "framework/LocalizeTextManager.h"
#include "persistence/LocalSaveData.h"
#include "persistence/MatchRecord.h"
#include "presentation/hud/MatchHud.h"
#include "presentation/hud/ResultUI.h"
#include "platform/ui/Text.h"
#include "tests/storage/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace beyond {
namespace {

std::string recordLine(GameRun& run) {
    const Flankfall::MatchHud* hud = run.world().FindObjectOfType<Flankfall::MatchHud>();
    const Flankfall::ResultUI* result = hud ? hud->m_resultUI.get() : nullptr;
    const ff::Text* text = result ? result->m_recordText.get() : nullptr;
    return text ? text->text() : "(no record line)";
}

TEST(Statistics, ADamagedSaveStartsAtZeroAndEachResultCountsOnceAndIsKept) {
    TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::create_directories(data);
    {
        // lengths that point past the end, then noise
        std::ofstream out(data + KettleLib::LocalSaveData::SAVEDATA_FILE_NAME, std::ios::binary);
        out << std::string("\x10\x00\x00\x00garbage\xff\xfe\x01", 12) << std::string(300, '\x9c');
    }
    {
        GameRun run(data);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.StartPlay());
        ASSERT_NE(run.save(), nullptr);
        EXPECT_EQ(run.save()->TotalWonNum(), 0);
        EXPECT_EQ(run.save()->TotalLostNum(), 0);
        const KettleLib::LocalSaveData* store = KettleLib::LocalSaveData::Instance();
        ASSERT_NE(store, nullptr);
        const size_t entries = store->dataBox().size();

        ASSERT_TRUE(run.Conquer(ColorId::Blue));
        // the record's entries were made with the save: the result only rewrites a value
        EXPECT_EQ(store->dataBox().size(), entries);
        EXPECT_EQ(run.save()->TotalWonNum(), 1);
        EXPECT_EQ(run.save()->TotalLostNum(), 0);
        EXPECT_EQ(recordLine(run), "won 1 \u00B7 lost 0");
        run.Frames(120);  // the result stays up: nothing more is counted while it does
        EXPECT_EQ(run.save()->TotalWonNum(), 1);

        ASSERT_TRUE(run.LeaveResult());
        ASSERT_TRUE(run.StartPlay());
        ASSERT_TRUE(run.Conquer(ColorId::Red));
        EXPECT_EQ(run.save()->TotalWonNum(), 1);
        EXPECT_EQ(run.save()->TotalLostNum(), 1);
        EXPECT_EQ(recordLine(run), "won 1 \u00B7 lost 1");

        // a draw is neither
        ProjectName::MatchRecord::Record(ProjectName::MatchRecord::Outcome::Drawn);
        EXPECT_EQ(run.save()->TotalWonNum() + run.save()->TotalLostNum(), 2);
    }
    // the next run of the app reads them back from the file
    GameRun again(data);
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.Until([&] { return again.save() && again.master(); }));
    again.Frames(2);
    EXPECT_EQ(again.save()->TotalWonNum(), 1);
    EXPECT_EQ(again.save()->TotalLostNum(), 1);
}

// A file the store cannot use for another reason: sound, but from another data version, with counts in it.
TEST(Statistics, ASaveOfAnotherVersionIsResetAndItsCountsAreNotTaken) {
    TempFolder folder;
    const std::string data = folder / "data";
    std::filesystem::create_directories(data);
    std::string iv, base64;
    ASSERT_TRUE(KettleLib::LocalSaveData::EncryptAesBase64(
        KettleLib::LocalSaveData::BuildText({{"DVK", "1999/01/01"}, {"WONN", "5"}, {"LOST", "3"}}), iv, base64));
    {
        std::ofstream out(data + KettleLib::LocalSaveData::SAVEDATA_FILE_NAME, std::ios::binary);
        out << KettleLib::LocalSaveData::EncodeFile(iv, base64);
    }
    GameRun run(data);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.StartPlay());
    EXPECT_EQ(run.save()->TotalWonNum(), 0);
    EXPECT_EQ(run.save()->TotalLostNum(), 0);
    ASSERT_TRUE(run.Conquer(ColorId::Red));
    EXPECT_EQ(recordLine(run), "won 0 \u00B7 lost 1");
}

TEST(Statistics, TheRecordLineReadsTheSameInEveryTableThatHasIt) {
    // without a table, and with the English one, the line is exactly this; a count of thousands stays whole
    EXPECT_EQ(Flankfall::ResultUI::RecordText(3, 12), "won 3 \u00B7 lost 12");
    EXPECT_EQ(Flankfall::ResultUI::RecordText(0, 0), "won 0 \u00B7 lost 0");

    TempFolder folder;
    for (const auto& [language, expected] :
         {std::pair<const char*, const char*>{"English", "won 3 \u00B7 lost 12"}, {"Japanese", "3\u52DD \u00B7 12\u6557"}}) {
        SCOPED_TRACE(language);
        GameRun run(folder / language);
        ASSERT_TRUE(run.started());
        BaseSystem::LocalizeTextManager* texts = BaseSystem::LocalizeTextManager::Instance();
        ASSERT_NE(texts, nullptr);
        texts->Setup(language, false);
        ASSERT_TRUE(texts->IsReady());
        ASSERT_EQ(texts->language(), language);
        EXPECT_EQ(Flankfall::ResultUI::RecordText(3, 12), expected);
    }
}

TEST(Statistics, ACountAtTheEndOfItsRangeStaysThereAndANegativeOneStartsAgain) {
    TempFolder folder;
    GameRun run(folder / "data");
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.Until([&] { return run.save() != nullptr; }));
    run.Frames(2);
    run.save()->SetTotalWonNum(2147483647);
    run.save()->SetTotalLostNum(-40);
    ProjectName::MatchRecord::Record(ProjectName::MatchRecord::Outcome::Won);
    ProjectName::MatchRecord::Record(ProjectName::MatchRecord::Outcome::Lost);
    EXPECT_EQ(run.save()->TotalWonNum(), 2147483647);
    EXPECT_EQ(run.save()->TotalLostNum(), 1);
}

}  // namespace
}  // namespace beyond
