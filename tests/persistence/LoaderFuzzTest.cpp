// Random and mutated inputs for the loaders that read outside data: the save file and the text tables.
// They must never crash, leak (the sanitizer run checks) or leave the store without its version entry.

#include "SaveTestKit.h"

#include "framework/LocalizeTextManager.h"
#include "platform/crypto/Base64.h"
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using KettleLib::LocalSaveData;

std::string RandomBytes(ff::Random& rng, size_t n, std::string_view alphabet = {}) {
    std::string s(n, '\0');
    for (char& c : s) c = alphabet.empty() ? char(rng.Below(256)) : alphabet[rng.Below(uint32_t(alphabet.size()))];
    return s;
}

// Text that looks like a table: keys, "=", line feeds and NULs mixed with ordinary characters.
std::string TableLikeText(ff::Random& rng) {
    static constexpr std::string_view pieces[] = {
        "DVK=2020/09/07\n", "=", "\n", std::string_view("\0", 1), "WONN=", "3", "x", "\xff", "CBWD=1\n", "DVK=", "  "};
    std::string s;
    const int n = rng.Range(0, 24);
    for (int i = 0; i < n; ++i) s += pieces[rng.Below(std::size(pieces))];
    return s;
}

std::string Mutate(ff::Random& rng, std::string bytes) {
    const int edits = rng.Range(1, 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng.Range(0, 6)) {
            case 0:  // flip a bit
                if (!bytes.empty()) bytes[rng.Below(uint32_t(bytes.size()))] ^= char(1 << rng.Range(0, 8));
                break;
            case 1:  // overwrite a byte
                if (!bytes.empty()) bytes[rng.Below(uint32_t(bytes.size()))] = char(rng.Below(256));
                break;
            case 2:  // insert a byte
                bytes.insert(bytes.begin() + rng.Below(uint32_t(bytes.size() + 1)), char(rng.Below(256)));
                break;
            case 3:  // cut a range
                if (!bytes.empty()) {
                    const size_t at = rng.Below(uint32_t(bytes.size()));
                    bytes.erase(at, rng.Below(uint32_t(bytes.size() - at)) + 1);
                }
                break;
            case 4:  // truncate
                bytes.resize(rng.Below(uint32_t(bytes.size() + 1)));
                break;
            default:  // a wild length field
                if (bytes.size() >= 4) {
                    const size_t at = rng.Range(0, 2) == 0 ? 0 : std::min<size_t>(20, bytes.size() - 4);
                    const uint32_t v = rng.NextU32();
                    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(v >> (8 * i));
                }
                break;
        }
    }
    return bytes;
}

std::string ValidFile(std::string_view text) {
    std::string iv, base64;
    EXPECT_TRUE(LocalSaveData::EncryptAesBase64(text, iv, base64));
    return LocalSaveData::EncodeFile(iv, base64);
}

// The load path without the file system: what the store does with the bytes it read.
void LoadInMemory(std::string_view bytes) {
    std::string iv, base64, error, text;
    if (!LocalSaveData::DecodeFile(bytes, iv, base64, error)) return;
    if (!LocalSaveData::DecryptAesBase64(base64, iv, text)) return;
    const auto table = LocalSaveData::ParseText(text);
    for (const auto& [key, value] : table) {
        EXPECT_EQ(key.find('\n'), std::string::npos);
        EXPECT_EQ(value.find('='), std::string::npos);
    }
}

TEST(LoaderFuzz, SaveFileBytesInMemory) {
    ff::Random rng(20200907);
    const std::string good = ValidFile("DVK=2020/09/07\nWONN=3\nCBWD=2\n");
    for (int i = 0; i < 20000; ++i) {
        switch (i % 4) {
            case 0:
                LoadInMemory(RandomBytes(rng, rng.Below(80)));
                break;
            case 1:
                LoadInMemory(Mutate(rng, good));
                break;
            case 2: {  // well-formed lengths around random Base64
                LoadInMemory(
                    LocalSaveData::EncodeFile(RandomBytes(rng, 16, LocalSaveData::PasswordChars),
                                              ff::Base64Encode(std::vector<uint8_t>(rng.Below(5) * 16, uint8_t(i)))));
                break;
            }
            default: {  // a correct file of odd text: loads to exactly what the text parses to
                const std::string text = TableLikeText(rng);
                std::string iv, base64, error, back;
                const std::string file = ValidFile(text);
                ASSERT_TRUE(LocalSaveData::DecodeFile(file, iv, base64, error));
                ASSERT_TRUE(LocalSaveData::DecryptAesBase64(base64, iv, back));
                size_t b = 0, e = text.size();
                while (b < e && text[b] == '\0') ++b;
                while (e > b && text[e - 1] == '\0') --e;
                EXPECT_EQ(back, text.substr(b, e - b));
                break;
            }
        }
    }
    for (int i = 0; i < 5000; ++i) {
        const auto r = ff::Base64Decode(RandomBytes(rng, rng.Below(12), "AZaz09+/=\n*"));
        if (r) {
            EXPECT_TRUE(ff::Base64Decode(ff::Base64Encode(r.value())));
        }
    }
}

TEST(LoaderFuzz, SaveFilesThroughTheStore) {
    ff::Random rng(7);
    savekit::TempFolder tmp;
    savekit::LogCapture log;  // the store logs every line it loads: keep it off the console
    const std::string good = ValidFile("DVK=2020/09/07\nWONN=3\nLOST=1\nCTHM=0\n");
    for (int i = 0; i < 400; ++i) {
        std::string bytes;
        switch (i % 3) {
            case 0:
                bytes = RandomBytes(rng, rng.Below(100));
                break;
            case 1:
                bytes = Mutate(rng, good);
                break;
            default:
                bytes = ValidFile(TableLikeText(rng));
                break;
        }
        savekit::WriteSave(tmp, bytes);
        savekit::AppRun run(tmp.path());
        LocalSaveData& store = run.Store();
        ASSERT_EQ(store.GetString("DVK", ""), "2020/09/07") << "case " << i;
        (void)store.GetInt("WONN", 0);
        run.world.NotifyApplicationQuit();
        log.lines.clear();
    }
    // whatever came before, the last quit left a file that loads cleanly
    savekit::AppRun last(tmp.path());
    EXPECT_FALSE(last.Store().IsFirstOpen());
    EXPECT_EQ(last.Store().GetString("DVK", ""), "2020/09/07");
}

TEST(LoaderFuzz, TextTables) {
    ff::Random rng(99);
    static constexpr std::string_view pieces[] = {
        "key", ",", "\n", "\r\n", "\"", "<br>", "value", ",,", "\xe3\x81\x82", std::string_view("\0", 1), "\xff", " "};
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            text = RandomBytes(rng, rng.Below(64));
        } else {
            const int n = rng.Range(0, 30);
            for (int k = 0; k < n; ++k) text += pieces[rng.Below(std::size(pieces))];
        }
        std::map<std::string, std::string, std::less<>> table;
        const ff::Result<void> parsed = BaseSystem::LocalizeTextManager::ParseTable(text, table);
        if (!parsed.ok()) {
            EXPECT_FALSE(parsed.error().empty());
        }
    }
}

}  // namespace
