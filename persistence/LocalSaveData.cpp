/*
 * Keeps a sorted map of string pairs in memory and moves it to and from one encrypted file. Saving
 * runs BuildText, EncryptAesBase64 and EncodeFile before the write; loading runs DecodeFile,
 * DecryptAesBase64 and ParseText, undoing those steps in reverse. Changes to the table raise
 * m_update, and Save returns at once while that flag is down. The cipher key is shared by the
 * whole process, so a file opens again only under the key it was written with.
 */
#include "persistence/LocalSaveData.h"

#include "framework/DebugLog.h"
#include "framework/Utils.h"
#include "platform/compat/StdCompat.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace KettleLib {

using BaseSystem::GameDebug;

namespace {


// The static is built on first use, so the environment is read at most once per process and a
// later change to the variable has no effect. SetEncryptKey overwrites the same string through the
// returned reference.
std::string& KeyStorage() {
    static std::string key = [] {
        bool rejected = false;
        std::string k = LocalSaveData::KeyFromSetting(std::getenv("FLANKFALL_SAVE_KEY"), rejected);
        // never the value itself: it is the key
        if (rejected) {
            ff::LogWarning("FLANKFALL_SAVE_KEY must be exactly 16 bytes (16 ASCII characters: one outside ASCII "
                           "takes two to four bytes); the built-in save key is used");
        }
        return k;
    }();
    return key;
}

// the file name without the leading separator, as the data folder wants it
std::string_view FileName() {
    // The view points into the static SAVEDATA_FILE_NAME, so it stays valid after the return.
    return std::string_view(LocalSaveData::SAVEDATA_FILE_NAME).substr(1);
}

// Borrows the characters without copying: the string must outlive the span.
std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Shifting writes the low byte first whatever the host's byte order: 16 becomes the bytes 10 00 00
// 00 in hex.
void PutInt32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Takes four bytes off the front of the view; on false neither argument has changed. The cast
// through uint8_t stops a char of 0x80 or above from sign-extending over the higher bytes. A set
// top bit comes back as a negative number, which DecodeFile refuses.
bool TakeInt32(std::string_view& in, int32_t& out) {
    if (in.size() < 4) return false;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[size_t(i)])) << (8 * i);
    out = int32_t(v);
    in.remove_prefix(4);
    return true;
}

// "20270102T153501Z": when a file was kept aside, in a name that sorts by it
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    // This text stays when the time cannot be converted, so the kept file still gets a name.
    char text[32] = "unknown-time";
    if (::gmtime_r(&now, &utc)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

// --- singleton and settings ---------------------------------------------------------------------


const std::string& LocalSaveData::EncryptKey() {
    return KeyStorage();
}

// Null and an empty string both count as no setting and give the default without a rejection. The
// length is in bytes, the size of an AES-128 key: 15 ASCII letters and one two-byte character make
// 17 and are rejected.
std::string LocalSaveData::KeyFromSetting(const char* setting, bool& outRejected) {
    outRejected = false;
    if (!setting || setting[0] == '\0') return std::string(DEFAULT_ENCRYPT_KEY);
    if (std::strlen(setting) == 16) return setting;
    outRejected = true;
    return std::string(DEFAULT_ENCRYPT_KEY);
}

// Does not touch a table already loaded: its next save is simply written under the new key.
bool LocalSaveData::SetEncryptKey(std::string_view key) {
    if (key.size() != 16) return false;
    KeyStorage() = std::string(key);
    return true;
}

// Reuses the registered store only if it is not destroyed and belongs to this same world;
// otherwise a new object is made, since the store reads its data folder from its own world.
LocalSaveData* LocalSaveData::Create(ff::World& world) {
    LocalSaveData* current = Instance();
    if (current && !current->destroyed() && &current->world() == &world) return current;
    ff::GameObject& object = world.CreateObject("LocalSaveData");
    current = &object.AddComponent<LocalSaveData>();
    current->RegisterInstance(current);
    return current;
}

LocalSaveData::~LocalSaveData() {
    // worlds end without teardown callbacks: the registration goes with the object (~SceneSingleton)
}

// --- the table ----------------------------------------------------------------------------------

void LocalSaveData::SetString(std::string_view key, std::string_view value) {
    // The map's std::less<> lets it search by string_view, so no temporary std::string is built
    // for the lookup.
    auto it = m_dataBox.find(key);
    if (it == m_dataBox.end())
        m_dataBox.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    // Raised even when the new value equals the old one.
    m_update = true;
}

void LocalSaveData::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void LocalSaveData::SetFloat(std::string_view key, float value) {
    char buf[32];
    const auto [end, ec] = ff::FloatToChars(buf, buf + sizeof buf, value);
    // The length comes from the end pointer, as no terminator is relied on; a failed conversion
    // stores "0", which still parses as a number.
    SetString(key, ec == std::errc() ? std::string_view(buf, size_t(end - buf)) : std::string_view("0"));
}

// Returns a copy, so the result survives later changes to the table.
std::string LocalSaveData::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_dataBox.find(key);
    return it == m_dataBox.end() ? std::string(defaultValue) : it->second;
}

int LocalSaveData::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_dataBox.find(key);
    return it == m_dataBox.end() ? defaultValue : Utils::ParseInt(it->second, defaultValue);
}

float LocalSaveData::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_dataBox.find(key);
    return it == m_dataBox.end() ? defaultValue : Utils::ParseFloat(it->second, defaultValue);
}

bool LocalSaveData::HasKey(std::string_view key) const {
    return m_dataBox.find(key) != m_dataBox.end();
}

void LocalSaveData::DeleteKey(std::string_view key) {
    auto it = m_dataBox.find(key);
    // An absent key leaves m_update as it was, so deleting nothing causes no write.
    if (it == m_dataBox.end()) return;
    m_dataBox.erase(it);
    m_update = true;
}

void LocalSaveData::DeleteAll() {
    m_dataBox.clear();
    m_update = true;
}

// The version must be in the table before Save: load sets aside a file that has none. DeleteAll
// has raised m_update, so Save does not return early.
void LocalSaveData::Reset() {
    DeleteAll();
    SetString(DATA_VERSION_KEY, DATA_VERSION_VALUE);
    Save();
}

// --- file ---------------------------------------------------------------------------------------

const ff::DataFolder* LocalSaveData::folder() const {
    // Looked up on each call and may be null, so callers test it before use.
    return world().Get<ff::DataFolder>();
}

void LocalSaveData::Save() {
    if (!m_update) return;
    GAME_DEBUG_LOG("Save------------------");
    if constexpr (GameDebug::ENABLED) {
        for (const auto& entry : m_dataBox)
            GAME_DEBUG_LOG([&] { return "Save[" + entry.first + "]" + entry.second; });
    }
    const ff::DataFolder* data = folder();
    if (!data || !data->valid()) {
        GAME_DEBUG_ERROR("LocalSaveData.Save : no data folder; the table stays in memory");
        return;
    }
    // Set by keepAside when the rename fails and not cleared afterwards. The table still works in
    // memory, but the file stays untouched for the life of this object.
    if (m_keepFile) {
        GAME_DEBUG_ERROR("LocalSaveData.Save : the unreadable save file could not be kept aside; not written over");
        return;
    }
    // Each save draws a new IV, so an unchanged table still encrypts to different bytes.
    std::string iv, base64;
    if (!EncryptAesBase64(BuildText(m_dataBox), iv, base64)) {
        GAME_DEBUG_ERROR("LocalSaveData.Save : no random source for the IV; nothing written");
        return;
    }
    const ff::Result<void> written = data->Write(FileName(), EncodeFile(iv, base64));
    if (!written) {
        GAME_DEBUG_ERROR([&] { return "LocalSaveData.Save : " + written.error(); });
        return;
    }
    m_update = false;
}

// Works without a store. A live store keeps its table, and its next save with changes pending
// creates the file again.
void LocalSaveData::DeleteFile(ff::World& world) {
    const ff::DataFolder* data = world.Get<ff::DataFolder>();
    if (!data) return;
    const ff::Result<void> removed = data->Remove(FileName());
    if (!removed) GAME_DEBUG_ERROR([&] { return "LocalSaveData.DeleteFile : " + removed.error(); });
}

// Returning early leaves the table as Awake prepared it, holding just the data version and marked
// modified, so the next Save can write a fresh file.
void LocalSaveData::load() {
    GAME_DEBUG_LOG("LocalSaveData Load");
    const ff::DataFolder* data = folder();
    if (!data || !data->valid()) {
        GAME_DEBUG_ERROR("LocalSaveData.Load : no data folder; starting from an empty table");
        return;
    }
    if (!data->Exists(FileName())) {
        // Reset tries to write a file at once, so a later run that finds it does not count as a
        // first opening.
        Reset();
        m_isFirstOpen = true;
        return;
    }
    const ff::Result<std::string> read = data->Read(FileName());
    GAME_DEBUG_LOG("(1)");
    GAME_DEBUG_LOG("(2)");
    if (!read) {
        GAME_DEBUG_ERROR([&] { return "LocalSaveData.Load : " + read.error(); });
        keepAside(*data, read.error());
        return;
    }
    std::string iv, base64, error;
    if (!DecodeFile(read.value(), iv, base64, error)) {
        GAME_DEBUG_ERROR([&] { return "LocalSaveData.Load : " + error; });
        keepAside(*data, error);
        return;
    }
    GAME_DEBUG_LOG("(3)");
    std::string text;
    if (!DecryptAesBase64(base64, iv, text)) {
        GAME_DEBUG_ERROR("LocalSaveData.Load : the save file cannot be decrypted");
        keepAside(*data, "it does not decrypt with this save key");
        return;
    }
    GAME_DEBUG_LOG([&] { return "[Decrypt]:\n" + text; });
    GAME_DEBUG_LOG("Load------------------");

    // Replaces the whole table, including the version Awake put there, so the checks below judge
    // what the file itself held.
    m_dataBox = ParseText(text);
    // another key can decrypt to noise that happens to end in good padding: no version line at all is that,
    // or damage, and is kept aside like any file we cannot read before the reset below writes a fresh one
    if (!HasKey(DATA_VERSION_KEY)) keepAside(*data, "it holds no data version with this save key");
    if constexpr (GameDebug::ENABLED) {
        for (const auto& entry : m_dataBox)
            GAME_DEBUG_LOG([&] { return "Load [" + entry.first + "]" + entry.second; });
    }
    // A missing version reads as "" and so also ends in Reset. If keepAside could not move the
    // file, m_keepFile stops the write inside that Reset.
    const std::string version = GetString(DATA_VERSION_KEY, "");
    if (version != DATA_VERSION_VALUE) {
        GAME_DEBUG_LOG([&] { return "version error !! Reset(" + version + " : " + std::string(DATA_VERSION_VALUE); });
        Reset();
    }
}

void LocalSaveData::keepAside(const ff::DataFolder& data, std::string_view why) {
    const std::string file(FileName());
    const std::string stamp = file + ".unreadable-" + UtcStamp();
    std::string aside = stamp;
    // The stamp counts whole seconds, so two files kept within one second would share a name; the
    // second gets "-2", the next "-3", up to "-999".
    for (int n = 2; data.Exists(aside) && n < 1000; ++n) aside = stamp + "-" + std::to_string(n);
    const ff::Result<void> moved = data.Rename(file, aside);
    const std::string path = data.path() + "/" + file;
    if (moved) {
        ff::LogWarning("the save file '" + path + "' cannot be read (" + std::string(why) +
                       "; another FLANKFALL_SAVE_KEY or a damaged file): kept as '" + aside +
                       "' beside it, and a fresh save is started");
        return;
    }
    // never written over: with the key it was made with, or by hand, it may still be read
    m_keepFile = true;
    ff::LogWarning("the save file '" + path + "' cannot be read (" + std::string(why) + ") nor kept aside (" +
                   moved.error() + "): it is left as it is and this run saves nothing");
}

// --- callbacks ----------------------------------------------------------------------------------

void LocalSaveData::Awake() {
    // Must come before load: when load returns early this entry is what gives the next saved file
    // its version, without which the following run would set that file aside.
    SetString(DATA_VERSION_KEY, DATA_VERSION_VALUE);
    load();
}

void LocalSaveData::OnDestroy() {
    // Saves while the object and its world can still be reached, then gives up the registration.
    Save();
    UnregisterInstance();
}

void LocalSaveData::OnApplicationQuit() {
    Save();
}

void LocalSaveData::OnApplicationFocus(bool focused) {
    // On phones an app in the background can be ended without a quit callback, so pending changes
    // are written as focus goes.
    if (!focused) Save();
}

// --- cipher steps -------------------------------------------------------------------------------

std::string LocalSaveData::CreatePassword(int count) {
    std::string out;
    if (count <= 0) return out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        uint32_t pick = 0;
        // Yields an index from 0 to 61. A failed draw drops the characters gathered so far, so a
        // caller sees either the full count or an empty string.
        if (!ff::SecureRandomBelow(uint32_t(PasswordCharsLength), pick)) return {};
        out.push_back(PasswordChars[pick]);
    }
    return out;
}

// The 16 characters of the IV text fill the one 16-byte block that CBC needs. iv and dst are
// assigned only after the cipher succeeds, so a failure leaves the caller's values alone.
bool LocalSaveData::EncryptAes(std::span<const uint8_t> src, std::string& iv, std::vector<uint8_t>& dst) {
    std::string fresh = CreatePassword(EncryptPasswordCount);
    if (fresh.empty()) return false;
    ff::Result<std::vector<uint8_t>> r = ff::AesCbcEncrypt(Bytes(EncryptKey()), Bytes(fresh), src);
    if (!r) return false;
    iv = std::move(fresh);
    dst = std::move(r.value());
    return true;
}

bool LocalSaveData::DecryptAes(std::span<const uint8_t> src, std::string_view iv, std::vector<uint8_t>& dst) {
    ff::Result<std::vector<uint8_t>> r = ff::AesCbcDecrypt(Bytes(EncryptKey()), Bytes(iv), src);
    if (!r) return false;
    dst = std::move(r.value());
    return true;
}

bool LocalSaveData::EncryptAesBase64(std::string_view text, std::string& iv, std::string& base64) {
    std::vector<uint8_t> cipher;
    if (!EncryptAes(Bytes(text), iv, cipher)) return false;
    base64 = ff::Base64Encode(cipher);
    return true;
}

bool LocalSaveData::DecryptAesBase64(std::string_view base64, std::string_view iv, std::string& text) {
    // Cleared first so that each failure below returns with empty text.
    text.clear();
    ff::Result<std::vector<uint8_t>> decoded = ff::Base64Decode(base64);
    if (!decoded) return false;
    std::vector<uint8_t> plain;
    if (!DecryptAes(decoded.value(), iv, plain)) return false;
    // Only the ends are trimmed: the bytes 0, 'a', '=', '1', 0 give "a=1", while a NUL in the
    // middle stays. All zeros give empty text.
    size_t begin = 0, end = plain.size();
    while (begin < end && plain[begin] == 0) ++begin;
    while (end > begin && plain[end - 1] == 0) --end;
    text.assign(reinterpret_cast<const char*>(plain.data()) + begin, end - begin);
    return true;
}

// --- file format --------------------------------------------------------------------------------

std::string LocalSaveData::EncodeFile(std::string_view iv, std::string_view base64) {
    std::string out;
    // The 8 is the two four-byte lengths: a 16-character IV and a 24-character payload make 48
    // bytes.
    out.reserve(8 + iv.size() + base64.size());
    PutInt32(out, uint32_t(iv.size()));
    out += iv;
    PutInt32(out, uint32_t(base64.size()));
    out += base64;
    return out;
}

// The view is a by-value copy that shrinks as fields are taken, so each length is checked against
// the bytes still left. Bytes after the payload are ignored. On false, iv may already have been
// filled.
bool LocalSaveData::DecodeFile(std::string_view bytes, std::string& iv, std::string& base64, std::string& error) {
    int32_t ivLength = 0, payloadLength = 0;
    if (!TakeInt32(bytes, ivLength)) {
        error = "save file too short for its IV length";
        return false;
    }
    // In a 48-byte file 44 bytes remain here, so a length of 45 is refused before substr could
    // quietly shorten it.
    if (ivLength < 0 || size_t(ivLength) > bytes.size()) {
        error = "save file IV length " + std::to_string(ivLength) + " does not fit the file";
        return false;
    }
    iv.assign(bytes.substr(0, size_t(ivLength)));
    bytes.remove_prefix(size_t(ivLength));
    if (!TakeInt32(bytes, payloadLength)) {
        error = "save file too short for its payload length";
        return false;
    }
    if (payloadLength < 0 || size_t(payloadLength) > bytes.size()) {
        error = "save file payload length " + std::to_string(payloadLength) + " does not fit the file";
        return false;
    }
    base64.assign(bytes.substr(0, size_t(payloadLength)));
    return true;
}

// Entries come out in key order, so equal tables give equal text. Nothing is escaped: a key or
// value must hold no '=' or newline to come back through ParseText.
std::string LocalSaveData::BuildText(const Table& table) {
    std::string text;
    for (const auto& [key, value] : table) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    }
    return text;
}

LocalSaveData::Table LocalSaveData::ParseText(std::string_view text) {
    Table table;
    size_t start = 0;
    // With "a=1\n" the second pass starts at 4, the text's size, and sees an empty line, which is
    // skipped; start then becomes 5 and the loop ends. A last line without a newline is still
    // read.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        // a key holding a NUL cannot come back: sorted first in the next save, its NUL is trimmed with the padding
        const bool nulInKey = eq != std::string_view::npos && line.substr(0, eq).find('\0') != std::string_view::npos;
        // "k=" gives an empty value and "k=1=2" is dropped. For a repeated key the later line
        // wins.
        if (eq != std::string_view::npos && line.find('=', eq + 1) == std::string_view::npos && !nulInKey)
            table.insert_or_assign(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        start = end + 1;
    }
    return table;
}

}  // namespace KettleLib
