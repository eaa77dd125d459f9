// The save loader fed one input as the save file it finds: the store reads it when it is created (the two
// length fields, Base64, AES, the key=value lines, the version check), the game's typed view reads every
// setting from it, and the store's own quit-time save is loaded again by a second run.
// Built with FF_FUZZ_ENCRYPT_FIRST the input is the plaintext instead, sealed with the store's key and a fixed
// IV before it is written, so mutations reach the line parser behind the cipher.

#include "FuzzCheck.h"

#include "persistence/GameSaveData.h"
#include "persistence/LocalSaveData.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using KettleLib::LocalSaveData;

// One private folder for the process, in memory when the system has /dev/shm: each run writes a file.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && tmp[0] ? tmp : (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
        std::string pattern = base + "/flankfall-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// a save file whose payload decrypts to exactly `text`
[[maybe_unused]] std::string Sealed(std::string_view text) {
    static constexpr std::string_view iv = "0123456789abcdef";
    const auto sealed = ff::AesCbcEncrypt(Bytes(LocalSaveData::EncryptKey()), Bytes(iv), Bytes(text));
    FF_FUZZ_CHECK(sealed);
    return LocalSaveData::EncodeFile(iv, ff::Base64Encode(sealed.value()));
}

void WritePlain(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FF_FUZZ_CHECK(f);
    FF_FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    FF_FUZZ_CHECK(std::fclose(f) == 0);
}

// what loading may leave in the table, whatever the file held
void CheckTable(const LocalSaveData& store) {
    FF_FUZZ_CHECK(store.GetString(LocalSaveData::DATA_VERSION_KEY, "") == LocalSaveData::DATA_VERSION_VALUE);
    for (const auto& [key, value] : store.dataBox()) {
        FF_FUZZ_CHECK(key.find_first_of("=\n") == std::string::npos);
        FF_FUZZ_CHECK(value.find_first_of("=\n") == std::string::npos);
        (void)store.GetInt(key, 0);
        (void)store.GetFloat(key, 0.0f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzkit::QuietLog();
    static const ScratchFolder folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
#ifdef FF_FUZZ_ENCRYPT_FIRST
    const std::string file = Sealed(input);
#else
    const std::string file(input);
#endif
    WritePlain(folder.path() + LocalSaveData::SAVEDATA_FILE_NAME, file);

    LocalSaveData::Table loaded;
    {
        ff::DataFolder dataFolder(folder.path());
        ff::World world;
        world.Provide<ff::DataFolder>(&dataFolder);
        LocalSaveData& store = *LocalSaveData::Create(world);
        CheckTable(store);
        ff::GameObject* view = ProjectName::GameSaveData::Create(world);
        FF_FUZZ_CHECK(view && ProjectName::GameSaveData::Instance());
        ProjectName::GameSaveData& game = *ProjectName::GameSaveData::Instance();
        game.Reset();
        (void)game.IsReviewed();
        loaded = store.dataBox();
        world.NotifyApplicationQuit();
        FF_FUZZ_CHECK(!store.isModified());
    }
    {
        // whatever was read, the file the quit wrote loads back to the same table
        ff::DataFolder dataFolder(folder.path());
        ff::World world;
        world.Provide<ff::DataFolder>(&dataFolder);
        const LocalSaveData& store = *LocalSaveData::Create(world);
        FF_FUZZ_CHECK(!store.IsFirstOpen());
        FF_FUZZ_CHECK(store.dataBox() == loaded);
    }
    return 0;
}
