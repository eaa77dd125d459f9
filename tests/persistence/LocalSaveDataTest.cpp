#include "SaveTestKit.h"

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using KettleLib::LocalSaveData;
using savekit::AppRun;
using savekit::LogCapture;
using savekit::TempFolder;

// The file format built byte by byte: int32 LE length, IV text, int32 LE length, Base64 payload.
std::string FileBytes(std::string_view iv, std::string_view payload) {
    std::string out;
    // Shifting the value out, lowest byte first, gives the same bytes on any host: 16 becomes 10
    // 00 00 00 in hex.
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
    };
    put(uint32_t(iv.size()));
    out += iv;
    put(uint32_t(payload.size()));
    out += payload;
    return out;
}

// Payloads made with the openssl command-line tool (aes-128-cbc, key "Qm7vLd2Rt8pXa4Ke", IV
// "abcdefghijklmnop"), not with our code.
constexpr std::string_view HAND_IV = "abcdefghijklmnop";
// "DVK=2020/09/07\nWONN=3\nname=Blue Team\n=emptykey\nnovalue=\ntwo=eq=uals\nnoequals\n"
constexpr std::string_view HAND_PAYLOAD =
    "WnL2kBpFDKUJUo5mePrxkdCkyNhZUEZAVY4TvwodnGNymrmFShymOJ4aFvzar7C+YoWYQ4mEqHBxF8D1UGV2w+aytvKg/k5a+XNULrepFgg=";
// "DVK=2019/01/01\nWONN=5\n"
constexpr std::string_view OLD_VERSION_PAYLOAD = "syJEspMAGPP3yNmwOrg4ivTby6x/GF3TfIe8ofHnzXU=";
// "WONN=5\n"
constexpr std::string_view NO_VERSION_PAYLOAD = "AlmRbw1zhnQqAjKda1ooPw==";
// "\0\0DVK=2020/09/07\nCDFC=2\n\0\0\0"
constexpr std::string_view NUL_PADDED_PAYLOAD = "dBsoVZFtHriSh4I6lXhsFi2l4gdsrWuAdDOUd+dVu8Q=";

// Reads a file with our format reader and cipher, independently of the store.
std::string DecryptFile(const std::string& bytes) {
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns a string. After a failure the text may be empty or partial.
    std::string iv, base64, error, text;
    EXPECT_TRUE(LocalSaveData::DecodeFile(bytes, iv, base64, error)) << error;
    EXPECT_TRUE(LocalSaveData::DecryptAesBase64(base64, iv, text));
    return text;
}

TEST(LocalSaveData, FirstStartWritesAFileHoldingOnlyTheVersion) {
    TempFolder tmp;
    LogCapture log;
    AppRun run(tmp.path());
    LocalSaveData& store = run.Store();
    EXPECT_EQ(LocalSaveData::Instance(), &store);
    EXPECT_EQ(store.gameObject().name(), "LocalSaveData");
    EXPECT_EQ(LocalSaveData::Create(run.world), &store);  // idempotent
    EXPECT_TRUE(store.IsFirstOpen());
    EXPECT_FALSE(store.isModified());
    EXPECT_EQ(store.dataBox(), savekit::VersionOnly());

    const std::string bytes = savekit::ReadSave(tmp);
    ASSERT_GE(bytes.size(), 8u + 16u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x10\0\0\0", 4));
    const std::string iv = bytes.substr(4, 16);
    for (char c : iv) EXPECT_NE(LocalSaveData::PasswordChars.find(c), std::string_view::npos) << c;
    // an empty-but-for-the-version table is one block: 24 Base64 characters
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x18\0\0\0", 4));
    EXPECT_EQ(bytes.size(), 24u + 24u);
    EXPECT_EQ(DecryptFile(bytes), "DVK=2020/09/07\n");
}

TEST(LocalSaveData, HandBuiltFileOfTheFormatLoads) {
    TempFolder tmp;
    savekit::WriteSave(tmp, FileBytes(HAND_IV, HAND_PAYLOAD));
    LogCapture log;
    AppRun run(tmp.path());
    LocalSaveData& store = run.Store();
    EXPECT_FALSE(store.IsFirstOpen());
    const LocalSaveData::Table expected = {
        {"DVK", "2020/09/07"}, {"WONN", "3"}, {"name", "Blue Team"}, {"", "emptykey"}, {"novalue", ""}};
    EXPECT_EQ(store.dataBox(), expected);  // "two=eq=uals" and "noequals" are skipped
    EXPECT_EQ(store.GetInt("WONN", 0), 3);
    // a normal load leaves the table marked, so the first trigger writes again
    EXPECT_TRUE(store.isModified());
    if (BaseSystem::GameDebug::ENABLED) {  // the load's lines exist only in debug builds
        EXPECT_TRUE(log.Contains("[Decrypt]:\nDVK=2020/09/07\nWONN=3\n"));
        EXPECT_TRUE(log.Contains("Load [WONN]3"));
    }

    // and a file we write is readable by the same independent decryption
    store.Save();
    const std::string ours = savekit::ReadSave(tmp);
    std::string iv, base64, error;
    ASSERT_TRUE(LocalSaveData::DecodeFile(ours, iv, base64, error));
    auto cipher = ff::Base64Decode(base64);
    ASSERT_TRUE(cipher);
    const std::string_view key = LocalSaveData::DEFAULT_ENCRYPT_KEY;
    auto plain = ff::AesCbcDecrypt({reinterpret_cast<const uint8_t*>(key.data()), 16},
                                   {reinterpret_cast<const uint8_t*>(iv.data()), iv.size()}, cipher.value());
    ASSERT_TRUE(plain);
    EXPECT_EQ(LocalSaveData::ParseText(std::string(plain.value().begin(), plain.value().end())), expected);
}

TEST(LocalSaveData, NulCharactersAroundThePlaintextAreTrimmed) {
    TempFolder tmp;
    savekit::WriteSave(tmp, FileBytes(HAND_IV, NUL_PADDED_PAYLOAD));
    LogCapture log;
    AppRun run(tmp.path());
    // Without the trimming the first key would start with two NULs, the version would not be found
    // and the table would be reset, losing CDFC.
    const LocalSaveData::Table expected = {{"DVK", "2020/09/07"}, {"CDFC", "2"}};
    EXPECT_EQ(run.Store().dataBox(), expected);
}

TEST(LocalSaveData, RoundTripThroughARealFile) {
    TempFolder tmp;
    LogCapture log;
    {
        AppRun run(tmp.path());
        LocalSaveData& s = run.Store();
        s.SetString("name", "Blue");
        s.SetInt("WONN", -17);
        // 0.1f has no exact binary form and the next value is the largest finite float. Both are
        // compared for equality after the reload, so the text must carry enough digits to give
        // back the same float.
        s.SetFloat("volume", 0.1f);
        s.SetFloat("big", 3.4028235e38f);
        s.SetString("empty", "");
        s.SetString("b64", "QUJD==");  // holds "=": written, skipped on the next load
        s.SetString("spaced", " 42 ");
        s.SetString("junk", "12ab");
        s.SetString("gone", "x");
        s.DeleteKey("gone");
        // Deleting a key that does not exist is allowed and changes nothing else.
        s.DeleteKey("never there");
        // The quit writes the table, and the block then ends this run, so the values below can
        // come only from the file.
        run.world.NotifyApplicationQuit();
        EXPECT_FALSE(s.isModified());
    }
    AppRun run(tmp.path());
    LocalSaveData& s = run.Store();
    EXPECT_FALSE(s.IsFirstOpen());
    EXPECT_EQ(s.GetString("name", "?"), "Blue");
    EXPECT_EQ(s.GetInt("WONN", 0), -17);
    EXPECT_EQ(s.GetFloat("volume", 0.0f), 0.1f);
    EXPECT_EQ(s.GetFloat("big", 0.0f), 3.4028235e38f);
    // An empty value is still an entry: HasKey is true and the caller's default is not used.
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "?"), "");
    EXPECT_FALSE(s.HasKey("b64"));
    EXPECT_FALSE(s.HasKey("gone"));
    // Spaces around a number are accepted, but text after it is not, so "12ab" gives the default
    // rather than 12.
    EXPECT_EQ(s.GetInt("spaced", -1), 42);
    EXPECT_EQ(s.GetInt("junk", -1), -1);
    EXPECT_EQ(s.GetInt("name", 5), 5);
    EXPECT_EQ(s.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
}

TEST(LocalSaveData, TwoSavesOfOneTableDifferButLoadTheSame) {
    TempFolder tmp;
    LogCapture log;
    AppRun run(tmp.path());
    LocalSaveData& s = run.Store();
    s.SetInt("WONN", 4);
    s.Save();
    const std::string first = savekit::ReadSave(tmp);
    // Setting the value it already has still leads to a new write, as the different files below
    // show.
    s.SetInt("WONN", 4);
    s.Save();
    const std::string second = savekit::ReadSave(tmp);
    EXPECT_NE(first.substr(4, 16), second.substr(4, 16));  // a fresh IV each write
    EXPECT_NE(first, second);
    EXPECT_EQ(LocalSaveData::ParseText(DecryptFile(first)), LocalSaveData::ParseText(DecryptFile(second)));
}

TEST(LocalSaveData, OtherDataVersionsReset) {
    for (std::string_view payload : {OLD_VERSION_PAYLOAD, NO_VERSION_PAYLOAD}) {
        TempFolder tmp;
        savekit::WriteSave(tmp, FileBytes(HAND_IV, payload));
        LogCapture log;
        AppRun run(tmp.path());
        LocalSaveData& s = run.Store();
        EXPECT_EQ(s.dataBox(), savekit::VersionOnly());
        EXPECT_FALSE(s.IsFirstOpen());
        EXPECT_FALSE(s.isModified());  // the reset wrote the fresh file at once
        EXPECT_EQ(DecryptFile(savekit::ReadSave(tmp)), "DVK=2020/09/07\n");
        // a table without any version is what another key's noise decrypts to: kept aside before the reset;
        // one of another version is this game's own older file, and goes
        const std::vector<std::string> kept = savekit::KeptAside(tmp);
        if (payload == NO_VERSION_PAYLOAD) {
            EXPECT_EQ(kept, std::vector<std::string>{FileBytes(HAND_IV, payload)});
        } else {
            EXPECT_TRUE(kept.empty());
        }
        if (BaseSystem::GameDebug::ENABLED) {
            EXPECT_TRUE(log.Contains(payload == OLD_VERSION_PAYLOAD ? "version error !! Reset(2019/01/01 : 2020/09/07"
                                                                    : "version error !! Reset( : 2020/09/07"));
        }
    }
}

// A damaged file loads as the version entry alone, stays marked, is kept aside as it was, and the next
// trigger writes a fresh file in its place.
void ExpectDamagedFileRecovers(const std::string& bytes, const std::string& label) {
    TempFolder tmp;
    savekit::WriteSave(tmp, bytes);
    LogCapture log;
    {
        AppRun run(tmp.path());
        LocalSaveData& s = run.Store();
        EXPECT_EQ(s.dataBox(), savekit::VersionOnly()) << label;
        EXPECT_TRUE(s.isModified()) << label;
        EXPECT_FALSE(s.IsFirstOpen()) << label;
        EXPECT_FALSE(std::filesystem::exists(savekit::SavePath(tmp))) << label << ": the load itself writes nothing";
        EXPECT_EQ(savekit::KeptAside(tmp), std::vector<std::string>{bytes}) << label;
        EXPECT_TRUE(log.Contains("kept as 'where.bytes.unreadable-")) << label;
        s.SetInt("WONN", 1);
        run.world.NotifyApplicationFocus(false);
        EXPECT_FALSE(s.isModified()) << label;
    }
    AppRun again(tmp.path());
    EXPECT_EQ(again.Store().GetInt("WONN", 0), 1) << label;
    EXPECT_EQ(savekit::KeptAside(tmp), std::vector<std::string>{bytes}) << label;
}

TEST(LocalSaveData, EveryTruncationOfASmallFileRecovers) {
    // The whole file is 4 + 16 + 4 + 24 = 48 bytes, so the cuts run from 0 to 47. Length 0 is an
    // existing but empty file, which counts as damaged and not as a first start. The full 48 bytes
    // are left out because they load and then reset for lack of a version.
    const std::string good = FileBytes(HAND_IV, NO_VERSION_PAYLOAD.substr(0, 24));
    for (size_t n = 0; n < good.size(); ++n)
        ExpectDamagedFileRecovers(good.substr(0, n), "truncated to " + std::to_string(n));
}

TEST(LocalSaveData, DamagedFilesRecover) {
    static constexpr char GARBAGE[] = "\x93\x07\xff\x00 not a save file at all \x01\x02";
    // CBC combines the IV with the first plaintext block by XOR. Going from p to q flips the
    // lowest bit, so "WONN=5\n", 7 characters and nine pad bytes of value 9, would end in an 8
    // while the bytes before it are still 9, and the padding is invalid.
    std::string badPadding(HAND_IV);
    // the payload is one block, so the IV's last byte lands on the pad byte: any change breaks it
    badPadding.back() = 'q';
    // The length field truthfully says 15 here. The file is well formed, but the cipher needs an
    // IV of 16 bytes.
    std::string wrongIvLength = FileBytes("abcdefghijklmno", NO_VERSION_PAYLOAD);
    // The cases fail at different stages: the length fields, Base64, the block size and the
    // padding. A length of four ff bytes is -1 as an int32, and the huge payload claims 2147483647
    // bytes where 4 follow. The garbage holds a NUL, so its size is taken from the array.
    const std::pair<std::string, std::string> cases[] = {
        {"garbage", std::string(GARBAGE, sizeof GARBAGE - 1)},
        {"bad padding", FileBytes(badPadding, "V5f0XAJdS5z6d5s3CZQdvA==")},
        {"bad padding after tampering", FileBytes(badPadding, NO_VERSION_PAYLOAD)},
        {"bad Base64", FileBytes(HAND_IV, "AlmRbw1zhnQq*jKda1ooPw==")},
        {"Base64 with a line break", FileBytes(HAND_IV, "AlmRbw1zhnQqAjKd\na1ooPw==")},
        {"ciphertext not a whole block", FileBytes(HAND_IV, "AlmRbw1zhnQqAjKda1oo")},
        {"empty payload", FileBytes(HAND_IV, "")},
        {"wrong IV length", wrongIvLength},
        {"negative IV length", std::string("\xff\xff\xff\xff", 4) + std::string(40, 'A')},
        {"huge payload length",
         std::string("\x10\0\0\0", 4) + std::string(HAND_IV) + std::string("\xff\xff\xff\x7f", 4) + "AAAA"},
    };
    for (const auto& [label, bytes] : cases) ExpectDamagedFileRecovers(bytes, label);
}

// A save file that is there but cannot be read (here: far too big, made sparse so it costs no disk; a
// chmod would not stop root) is handled like a damaged one, and the next trigger replaces it.
TEST(LocalSaveData, UnreadableFileRecovers) {
    TempFolder tmp;
    { std::ofstream make(savekit::SavePath(tmp)); }
    // One byte over the limit is enough for the read to be refused.
    std::filesystem::resize_file(savekit::SavePath(tmp), ff::MAX_READ_BYTES + 1);
    LogCapture log;
    {
        AppRun run(tmp.path());
        LocalSaveData& s = run.Store();
        EXPECT_FALSE(s.IsFirstOpen());
        EXPECT_EQ(s.dataBox(), savekit::VersionOnly());
        EXPECT_TRUE(s.isModified());
        s.SetInt("WONN", 2);
        run.world.NotifyApplicationQuit();
        EXPECT_FALSE(s.isModified());
    }
    // The new table has 22 characters, padded to 32 bytes and 44 characters of Base64, so with the
    // 24 bytes in front the file is 68 bytes long.
    EXPECT_LT(std::filesystem::file_size(savekit::SavePath(tmp)), 100u);
    AppRun again(tmp.path());
    EXPECT_EQ(again.Store().GetInt("WONN", 0), 2);
}

TEST(LocalSaveData, FileWrittenWithAnotherKeyIsTreatedAsDamaged) {
    TempFolder tmp;
    LogCapture log;
    const std::string original = LocalSaveData::EncryptKey();
    ASSERT_FALSE(LocalSaveData::SetEncryptKey("short"));
    ASSERT_TRUE(LocalSaveData::SetEncryptKey("0123456789abcdef"));
    {
        AppRun run(tmp.path());
        run.Store().SetInt("WONN", 9);
        run.world.NotifyApplicationQuit();
    }
    ASSERT_TRUE(LocalSaveData::SetEncryptKey(original));
    const std::string written = savekit::ReadSave(tmp);
    {
        AppRun run(tmp.path());
        LocalSaveData& s = run.Store();
        EXPECT_FALSE(s.HasKey("WONN"));
        EXPECT_EQ(s.dataBox(), savekit::VersionOnly());
        s.SetInt("LOST", 1);
        run.world.NotifyApplicationQuit();  // the fresh file does not destroy the one made with the other key
    }
    EXPECT_EQ(LocalSaveData::ParseText(DecryptFile(savekit::ReadSave(tmp))).count("LOST"), 1u);
    const std::vector<std::string> kept = savekit::KeptAside(tmp);
    ASSERT_EQ(kept, std::vector<std::string>{written});
    // with the key it was made with, the kept file still holds its record
    ASSERT_TRUE(LocalSaveData::SetEncryptKey("0123456789abcdef"));
    EXPECT_EQ(LocalSaveData::ParseText(DecryptFile(kept[0])).at("WONN"), "9");
    ASSERT_TRUE(LocalSaveData::SetEncryptKey(original));
    for (const auto& [level, text] : log.lines) {
        EXPECT_EQ(text.find("0123456789abcdef"), std::string::npos) << text;
        EXPECT_EQ(text.find(original), std::string::npos) << text;
    }
}

// A file that cannot be read and cannot be moved aside either (here another running game holds the folder)
// is never written over in this run.
TEST(LocalSaveData, AnUnreadableFileThatCannotBeKeptAsideIsNotWrittenOver) {
    TempFolder tmp;
    const std::string damaged = FileBytes(HAND_IV, "AlmRbw1zhnQq*jKda1ooPw==");
    savekit::WriteSave(tmp, damaged);
    LogCapture log;
    AppRun run(tmp.path());
    run.data.SetReadOnly(true);
    LocalSaveData& s = run.Store();
    s.SetInt("WONN", 3);
    s.Save();
    EXPECT_EQ(savekit::ReadSave(tmp), damaged);
    EXPECT_TRUE(savekit::KeptAside(tmp).empty());
    EXPECT_TRUE(log.Contains("left as it is and this run saves nothing"));
}

TEST(LocalSaveData, KeyComesFromTheSettingWhenItIsUsable) {
    const struct {
        const char* setting;
        std::string_view key;
        bool rejected;
    } cases[] = {
        {nullptr, LocalSaveData::DEFAULT_ENCRYPT_KEY, false},
        {"", LocalSaveData::DEFAULT_ENCRYPT_KEY, false},
        {"0123456789abcdef", "0123456789abcdef", false},
        {"0123456789abcde", LocalSaveData::DEFAULT_ENCRYPT_KEY, true},
        {"0123456789abcdefg", LocalSaveData::DEFAULT_ENCRYPT_KEY, true},
        // the length is in bytes: 16 characters outside ASCII are more, 8 two-byte ones are exactly 16
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9abcdefgh", LocalSaveData::DEFAULT_ENCRYPT_KEY, true},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false},
    };
    for (const auto& c : cases) {
        bool rejected = !c.rejected;
        EXPECT_EQ(LocalSaveData::KeyFromSetting(c.setting, rejected), c.key) << (c.setting ? c.setting : "null");
        EXPECT_EQ(rejected, c.rejected);
    }
}

TEST(LocalSaveData, FocusLostSavesFocusGainedDoesNot) {
    TempFolder tmp;
    LogCapture log;
    AppRun run(tmp.path());
    LocalSaveData& s = run.Store();
    s.SetInt("CTHM", 2);
    const std::string before = savekit::ReadSave(tmp);

    run.world.NotifyApplicationFocus(true);
    EXPECT_TRUE(s.isModified());
    EXPECT_EQ(savekit::ReadSave(tmp), before);

    run.world.NotifyApplicationFocus(false);
    EXPECT_FALSE(s.isModified());
    const std::string saved = savekit::ReadSave(tmp);
    EXPECT_NE(saved, before);
    EXPECT_EQ(LocalSaveData::ParseText(DecryptFile(saved)).at("CTHM"), "2");

    // Every write draws a fresh IV, so identical bytes prove that the file was not written again.
    run.world.NotifyApplicationFocus(false);  // nothing changed since: no write
    EXPECT_EQ(savekit::ReadSave(tmp), saved);
}

TEST(LocalSaveData, DestroyingTheStoreSavesAndClearsTheInstance) {
    TempFolder tmp;
    LogCapture log;
    AppRun run(tmp.path());
    LocalSaveData& s = run.Store();
    s.SetString("k", "v");
    run.world.Destroy(&s.gameObject());
    run.world.Frame(1.0f / 60.0f);
    EXPECT_EQ(LocalSaveData::Instance(), nullptr);
    EXPECT_EQ(LocalSaveData::ParseText(DecryptFile(savekit::ReadSave(tmp))).at("k"), "v");
    LocalSaveData* fresh = LocalSaveData::Create(run.world);  // a new one loads what the old one wrote
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetString("k", ""), "v");
}

TEST(LocalSaveData, DeleteFileThenATriggerWritesTheTableAgain) {
    TempFolder tmp;
    LogCapture log;
    AppRun run(tmp.path());
    LocalSaveData& s = run.Store();
    // Marks the table as changed, which the focus loss below needs in order to write the file
    // again.
    s.SetInt("LOST", 3);
    LocalSaveData::DeleteFile(run.world);
    EXPECT_FALSE(ff::FileExists(savekit::SavePath(tmp)));
    EXPECT_EQ(s.GetInt("LOST", 0), 3);     // the table is untouched
    LocalSaveData::DeleteFile(run.world);  // a missing file is no error
    run.world.NotifyApplicationFocus(false);
    EXPECT_EQ(LocalSaveData::ParseText(DecryptFile(savekit::ReadSave(tmp))).at("LOST"), "3");
}

TEST(LocalSaveData, FailedWriteKeepsTheTableMarkedAndRetries) {
    TempFolder tmp;
    LogCapture log;
    // A folder inside the temporary one is used, so it can be removed and made again without
    // touching the one TempFolder owns.
    const std::string sub = tmp.path() + "/data";
    ASSERT_TRUE(ff::DataFolder::Open(sub));
    AppRun run(sub);
    LocalSaveData& s = run.Store();
    s.SetInt("WONN", 2);
    std::filesystem::remove_all(sub);  // the folder vanished under the app
    s.Save();
    // The mark is cleared only by a write that succeeded. That is what lets the quit below try
    // again once the folder is back.
    EXPECT_TRUE(s.isModified());
    ASSERT_TRUE(ff::DataFolder::Open(sub));
    run.world.NotifyApplicationQuit();
    EXPECT_FALSE(s.isModified());
    AppRun next(sub);
    EXPECT_EQ(next.Store().GetInt("WONN", 0), 2);
}

TEST(LocalSaveData, WithoutADataFolderTheStoreWorksInMemory) {
    LogCapture log;
    ff::World world;
    LocalSaveData* s = LocalSaveData::Create(world);
    ASSERT_NE(s, nullptr);
    s->SetInt("WONN", 1);
    world.NotifyApplicationQuit();
    // With nowhere to write, the quit leaves the table marked, and the values stay readable for
    // the rest of the run.
    EXPECT_TRUE(s->isModified());
    EXPECT_EQ(s->GetInt("WONN", 0), 1);
}

TEST(LocalSaveData, TextLinesFollowTheSplitRules) {
    // The blank line and "d" have no "=", and "e=f=g" has two, so all three are skipped. The key g
    // appears twice and the later value, 3, wins.
    const LocalSaveData::Table t = LocalSaveData::ParseText("a=1\n\nb=\n=c\nd\ne=f=g\ng=2\ng=3");
    const LocalSaveData::Table expected = {{"a", "1"}, {"b", ""}, {"", "c"}, {"g", "3"}};
    EXPECT_EQ(t, expected);
    EXPECT_EQ(LocalSaveData::BuildText({{"x", "1"}, {"y", "2"}}), "x=1\ny=2\n");
    EXPECT_EQ(LocalSaveData::BuildText({}), "");
    EXPECT_EQ(LocalSaveData::CreatePassword(0), "");
    EXPECT_EQ(LocalSaveData::CreatePassword(16).size(), 16u);
    std::string iv, base64;
    // Padding is added even to empty text: a full block of 16 pad bytes, which is 24 characters of
    // Base64.
    ASSERT_TRUE(LocalSaveData::EncryptAesBase64("", iv, base64));
    EXPECT_EQ(base64.size(), 24u);  // an empty table is one block
}

}  // namespace
