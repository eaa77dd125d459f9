// A save file the store loads, then writes again at quit, loads back to the same table: whatever odd lines a
// damaged or hand-edited file held, the next start must not read something else.

#include "SaveTestKit.h"

#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using KettleLib::LocalSaveData;

std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// a save file whose payload decrypts to exactly `text`
std::string Sealed(std::string_view text) {
    constexpr std::string_view iv = "0123456789abcdef";
    const auto sealed = ff::AesCbcEncrypt(Bytes(LocalSaveData::EncryptKey()), Bytes(iv), Bytes(text));
    EXPECT_TRUE(sealed);
    return LocalSaveData::EncodeFile(iv, ff::Base64Encode(sealed.value()));
}

using namespace std::literals;

struct Case {
    const char* name;
    std::string_view text;
    LocalSaveData::Table expected;
};

TEST(SaveRoundTrip, OddLinesLoadTheSameAfterTheNextSave) {
    const Case cases[] = {
        {"plain", "DVK=2020/09/07\nWONN=3\n"sv, {{"DVK", "2020/09/07"}, {"WONN", "3"}}},
        // sorted first when saved, the key's NUL would be trimmed off with the padding and the entry renamed
        {"key starting with NUL", "DVK=2020/09/07\n\0OST=7\nLOST=2\n"sv, {{"DVK", "2020/09/07"}, {"LOST", "2"}}},
        {"NUL inside a key", "DVK=2020/09/07\nWO\0NN=4\n"sv, {{"DVK", "2020/09/07"}}},
        {"NUL in a value is kept", "DVK=2020/09/07\nWONN=4\0\n"sv, {{"DVK", "2020/09/07"}, {"WONN", "4\0"s}}},
        {"empty key", "DVK=2020/09/07\n=x\n"sv, {{"DVK", "2020/09/07"}, {"", "x"}}},
        {"padding around the text", "\0\0DVK=2020/09/07\nCDFC=2\n\0"sv, {{"DVK", "2020/09/07"}, {"CDFC", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savekit::TempFolder tmp;
        savekit::LogCapture log;
        savekit::WriteSave(tmp, Sealed(c.text));
        {
            savekit::AppRun run(tmp.path());
            LocalSaveData& store = run.Store();
            EXPECT_EQ(store.dataBox(), c.expected);
            store.SetString("CTHM", "1");  // a change, so quitting writes the file
            run.world.NotifyApplicationQuit();
        }
        LocalSaveData::Table after = c.expected;
        after["CTHM"] = "1";
        savekit::AppRun again(tmp.path());
        EXPECT_EQ(again.Store().dataBox(), after);
    }
}

}  // namespace
