// What a run is asked to write (--record, --dump) is checked before it plays, fails the run when it
// cannot be written, and is never the script it reads.
#include "GameProcess.h"

#include <filesystem>

namespace faults {
namespace {

namespace fs = std::filesystem;

// A file size limit as a disk with 2 KiB left is to a new file (the run's own output, a line or two, fits).
void FullDisk() {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit room{2048, 2048};
    ::setrlimit(RLIMIT_FSIZE, &room);
}

// Each would otherwise be found only after the whole session was played (a thousand matches here).
TEST(Outputs, ARecordingThatCannotBeWrittenIsRefusedBeforeTheRun) {
    TempFolder tmp;
    fs::create_directory(tmp / "folder");
    const struct {
        std::string file;
        bool fullDisk;
        const char* says;
    } cases[] = {
        {tmp / "folder", false, "is a folder"},
        {"/dev/full", false, "not a regular file"},
        {"/proc/ff-record.json", false, "cannot create"},  // nobody may make a file there, root included
        {tmp / "r.json", true, std::strerror(EFBIG)},
    };
    for (const auto& c : cases) {
        GameProcess game(Headless(tmp / "data", {"--autoplay", "--matches", "1000", "--record", c.file}),
                         tmp / "out.txt", c.fullDisk ? std::function<void()>(FullDisk) : std::function<void()>());
        EXPECT_EQ(game.Wait(30), 2) << c.file;
        EXPECT_NE(game.Output().find("cannot record touches there"), std::string::npos) << game.Output();
        EXPECT_NE(game.Output().find(c.says), std::string::npos) << game.Output();
    }
}

// A dump that a full disk stops is a failed run (exit 1, with the cause), not an empty file and exit 0.
TEST(Outputs, ADumpThatCannotBeWrittenFailsTheRunWithTheCause) {
    TempFolder tmp;
    GameProcess game(Headless(tmp / "data", {"--autoplay", "--seed", "3", "--matches", "1", "--dump", "/dev/full"}),
                     tmp / "out.txt");
    EXPECT_EQ(game.Wait(180), 1) << game.Output();
    EXPECT_NE(game.Output().find("cannot write the dump file '/dev/full': " + std::string(std::strerror(ENOSPC))),
              std::string::npos)
        << game.Output();
}

// A picture that cannot be written fails the run, with the renderer's reason said once.
TEST(Outputs, AScreenshotThatCannotBeWrittenFailsTheRunWithItsReason) {
    TempFolder tmp;
    GameProcess game(Headless(tmp / "data", {"--video", "offscreen", "--frames", "6", "--screenshot",
                                             "/proc/ff-shot.png", "--at-frame", "5"}),
                     tmp / "out.txt");
    EXPECT_EQ(game.Wait(60), 1) << game.Output();
    EXPECT_NE(game.Output().find("screenshot: cannot write /proc/ff-shot.png"), std::string::npos) << game.Output();
    EXPECT_EQ(game.Output().find("screenshot: screenshot:"), std::string::npos) << game.Output();
}

// The same file by another name counts too: names are not compared, files are.
TEST(Outputs, AnOutputThatIsTheInputScriptIsRefusedAndTheScriptKept) {
    TempFolder tmp;
    const std::string script = tmp / "s.json";
    const std::string text = R"({"touches":[{"frame":60,"finger":0,"phase":"began","x":270,"y":480}]})";
    ASSERT_TRUE(ff::WriteFileAtomic(script, text));
    ASSERT_EQ(::link(script.c_str(), (tmp / "link.json").c_str()), 0);
    fs::create_directory(tmp / "sub");
    const std::pair<const char*, std::string> cases[] = {
        {"--dump", script},
        {"--dump", tmp / "link.json"},
        {"--record", script},
        {"--record", tmp / "sub/../s.json"},
    };
    for (const auto& [output, file] : cases) {
        GameProcess game(Headless(tmp / "data", {"--input", script, "--frames", "100", output, file}), tmp / "out.txt");
        EXPECT_EQ(game.Wait(30), 2) << output << " " << file;
        EXPECT_NE(game.Output().find("is the --input file"), std::string::npos) << game.Output();
        EXPECT_EQ(ff::ReadWholeFile(script).value(), text) << output << " " << file;
    }
}

}  // namespace
}  // namespace faults
