#pragma once
// The application's one persistent store: a table of string keys to string values, kept in memory and
// written as one encrypted file, "where.bytes" in the data folder. Changes only mark the table modified;
// the file is written when the app quits or loses focus, when the store's object goes, on Reset, and when
// a caller asks (the match saves its record at each result). A file that cannot be read is renamed aside,
// never written over.
//
// File: int32 LE IV length, the IV text (16 characters of PasswordChars), int32 LE payload length, the
// payload: Base64 (standard, "=" fill) of AES-128-CBC/PKCS#7 over the lines "key=value\n", with the UTF-8
// bytes of EncryptKey as the key and those of the IV text as the IV.

#include "framework/SceneSingleton.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff {
class DataFolder;
class World;
}  // namespace ff

namespace KettleLib {

class LocalSaveData : public ff::Component, public BaseSystem::SceneSingleton<LocalSaveData> {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    /// "/where.bytes", appended to the data folder's path.
    static inline const std::string SAVEDATA_FILE_NAME = "/where.bytes";
    static constexpr std::string_view DATA_VERSION_KEY = "DVK";
    static constexpr std::string_view DATA_VERSION_VALUE = "2020/09/07";
    /// The cipher key used when the FLANKFALL_SAVE_KEY setting is absent.
    static constexpr std::string_view DEFAULT_ENCRYPT_KEY = "Qm7vLd2Rt8pXa4Ke";
    static constexpr int EncryptPasswordCount = 16;
    static constexpr std::string_view PasswordChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int PasswordCharsLength = int(PasswordChars.size());

    // Instance(): null until Create, and again once its object has been destroyed.

    /// The cipher key: the FLANKFALL_SAVE_KEY environment setting when it holds exactly 16 bytes, else
    /// DEFAULT_ENCRYPT_KEY (with a warning that never shows the value). Read once, before the first load.
    static const std::string& EncryptKey();
    /// Replaces the key (16 bytes, else refused and false). For tools and tests; set before a load.
    static bool SetEncryptKey(std::string_view key);
    /// The key a FLANKFALL_SAVE_KEY value stands for: itself when it is exactly 16 bytes, else (absent
    /// with null, or unusable) DEFAULT_ENCRYPT_KEY; `outRejected` tells an unusable value from none.
    static std::string KeyFromSetting(const char* setting, bool& outRejected);

    /// The store, made on first call as a new object "LocalSaveData" whose creation loads the file from
    /// the world's DataFolder service. Later calls return the same store while it lives.
    static LocalSaveData* Create(ff::World& world);

    ~LocalSaveData() override;

    /// Does nothing: callers use it to make sure the store exists.
    void Alive() {}

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    /// Stored as the shortest text that reads back as the same float.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    /// defaultValue when the key is absent or its value is not an integer.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Empties the table, stores the data version and writes the file.
    void Reset();
    /// Writes the file if the table changed since the last good write. A failed write keeps the table
    /// marked modified, so the next trigger tries again.
    void Save();

    /// Deletes the save file of the world's data folder, if there is one; the table is untouched.
    static void DeleteFile(ff::World& world);

    bool IsFirstOpen() const { return m_isFirstOpen; }
    void SetIsFirstOpen(bool value) { m_isFirstOpen = value; }

    const Table& dataBox() const { return m_dataBox; }
    bool isModified() const { return m_update; }

    // --- the cipher steps (static, no state) ---------------------------------------------------
    /// iv = a fresh IV text; base64 = Base64 of the encrypted UTF-8 bytes of text. False if no IV could
    /// be drawn (the outputs are then left empty).
    static bool EncryptAesBase64(std::string_view text, std::string& iv, std::string& base64);
    /// text = the decrypted payload with NUL characters trimmed from both ends. False (text empty) for
    /// bad Base64, a wrong IV length, a bad length or bad padding.
    static bool DecryptAesBase64(std::string_view base64, std::string_view iv, std::string& text);
    static bool EncryptAes(std::span<const uint8_t> src, std::string& iv, std::vector<uint8_t>& dst);
    static bool DecryptAes(std::span<const uint8_t> src, std::string_view iv, std::vector<uint8_t>& dst);
    /// `count` characters of PasswordChars, each drawn uniformly from the system's cryptographic random
    /// source. Empty if that source fails.
    static std::string CreatePassword(int count);

    // --- the file format (static, no state) ----------------------------------------------------
    /// The file bytes for an IV text and a Base64 payload.
    static std::string EncodeFile(std::string_view iv, std::string_view base64);
    /// Splits file bytes into the IV text and the payload text. False with a reason for a file too short
    /// for its lengths or with a negative length.
    static bool DecodeFile(std::string_view bytes, std::string& iv, std::string& base64, std::string& error);
    /// The plaintext of a table: "key=value\n" for each entry.
    static std::string BuildText(const Table& table);
    /// The table in a plaintext: lines of exactly one "=" become entries, others (and keys holding a NUL)
    /// are skipped.
    static Table ParseText(std::string_view text);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

private:
    void load();
    /// Moves a save file this run cannot read out of the way (renamed beside it, "where.bytes.unreadable-"
    /// and the UTC time), so the fresh one written next does not destroy it; when it cannot be moved the
    /// store writes nothing in this run.
    void keepAside(const ff::DataFolder& data, std::string_view why);
    const ff::DataFolder* folder() const;

    Table m_dataBox;
    bool m_update = false;
    bool m_isFirstOpen = false;
    bool m_keepFile = false;  // an unreadable file that could not be moved aside: never written over
};

}  // namespace KettleLib
