/*
 * Fills one key-to-text map from a language's table and answers lookups from it. Start passes the
 * device language to Setup, which settles on a supported one and starts CoSetup; that routine
 * empties the map when the language changes, then load reads the resource and ParseTable adds its
 * entries. m_language names the latest requested table from the moment CoSetup begins, so a
 * waiting routine can tell that it has been overtaken.
 */
#include "framework/LocalizeTextManager.h"

#include "platform/input/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace BaseSystem {


LocalizeTextManager::~LocalizeTextManager() = default;

ff::GameObject* LocalizeTextManager::Create(ff::World& world) {
    if (!Instance()) {
        ff::GameObject& go = world.CreateObject("LocalizeTextManager");
        // registered here too: inside World::Build its Awake comes later
        LocalizeTextManager& manager = go.AddComponent<LocalizeTextManager>();
        manager.RegisterInstance(&manager);
    }
    return &Instance()->gameObject();
}

void LocalizeTextManager::Awake() {
    RegisterInstance(this);
    world().DontDestroyOnLoad(gameObject());
}

void LocalizeTextManager::Start() {
    const ff::Screen* screen = world().Get<ff::Screen>();
    Setup(screen ? std::string_view(screen->systemLanguage()) : UNDETERMINED_LANGUAGE, false);
}

std::string LocalizeTextManager::TablePath(std::string_view language) {
    return "Text/" + std::string(BASE_CSV_NAME) + std::string(language);
}

void LocalizeTextManager::Setup(std::string_view lang, bool isAsync) {
    // an undetermined language gets the English table like any other unsupported one, rather than none
    const auto* supported = std::find(SupportedLanguageTable.begin(), SupportedLanguageTable.end(), lang);
    const std::string_view target = supported != SupportedLanguageTable.end() ? *supported : SupportedLanguageTable[0];
    // A load that failed counts as started too, so asking for the same language again does not
    // retry it.
    if (m_loadStarted && target == m_language) return;
    StartRoutine(CoSetup(std::string(target), isAsync));
}

ff::Routine LocalizeTextManager::CoSetup(std::string lang, bool isAsync) {
    m_loadStarted = true;
    // The old entries must go before load, because ParseTable fails at a key that is already in
    // the map.
    if (lang != m_language) {
        m_textBox.clear();
        m_setuped = false;
    }
    // Set before the wait: if Japanese is requested while English waits, the English routine
    // wakes, finds "Japanese" here and ends without loading.
    m_language = lang;
    // files are small and local: "asynchronous" only means the result arrives in a later frame
    if (isAsync) co_await ff::NextFrame{};
    if (m_language != lang) co_return;  // a later Setup took over
    load();
}

void LocalizeTextManager::load() {
    const std::string path = TablePath(m_language);
    ff::Resources fallback;
    const ff::Resources* resources = world().Get<ff::Resources>();
    if (!resources) resources = &fallback;
    const ff::Result<ff::TextFile> text = resources->LoadText(path);
    if (!text.ok()) {
        ff::LogWarning("[Localize] no text table \"" + path + "\": " + text.error());
        return;
    }
    if (const ff::Result<void> parsed = ParseTable(text->text, m_textBox); !parsed) {
        ff::LogWarning("[Localize] " + path + ": " + parsed.error());
        return;
    }
    // Reached only after a full parse. When a repeated key stops the parse, Get still finds the
    // entries stored before it.
    m_setuped = true;
}

ff::Result<void> LocalizeTextManager::ParseTable(std::string_view text,
                                                 std::map<std::string, std::string, std::less<>>& ioTable) {
    size_t lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t eol = text.find('\n', pos);
        const std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        // One past the end stops the loop after a last line without a line feed. For "a,1\nb,2" (7
        // characters) pos goes 0, 4, 8.
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNo;
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) continue;
        std::string key(line.substr(0, comma));
        std::string value;
        const std::string_view raw = line.substr(comma + 1);
        value.reserve(raw.size());
        for (size_t i = 0; i < raw.size();) {
            if (raw.compare(i, 4, "<br>") == 0) {
                value += '\n';
                i += 4;
            } else {
                value += raw[i++];
            }
        }
        const size_t first = value.find_first_not_of('"');
        // Nothing but quotes, or nothing at all, gives an empty text; substr would throw on npos.
        // Otherwise only the outer quotes go: "a"b" becomes a"b.
        if (first == std::string::npos) {
            value.clear();
        } else {
            value = value.substr(first, value.find_last_not_of('"') - first + 1);
        }
        if (ioTable.count(key) != 0) {
            return ff::Fail("key \"" + key + "\" appears a second time on line " + std::to_string(lineNo));
        }
        ioTable.emplace(std::move(key), std::move(value));
    }
    return ff::Ok();
}

// The pointer leads into m_textBox and dangles once CoSetup clears the map for another language,
// so do not keep it across a Setup.
const std::string* LocalizeTextManager::Get(std::string_view textKey) const {
    const auto it = m_textBox.find(textKey);
    return it == m_textBox.end() ? nullptr : &it->second;
}

}  // namespace BaseSystem
