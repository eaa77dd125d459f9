#pragma once
// The UI's texts in the device's language: loads "Text/TextQPN07_<Language>" (English or Japanese; every
// other language, and a device that cannot tell, gets English) and answers lookups by key.

#include "platform/routine/Routine.h"
#include "framework/SceneSingleton.h"
#include "platform/core/Result.h"
#include "platform/scene/Component.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace ff {
class GameObject;
class World;
}  // namespace ff

namespace BaseSystem {

class LocalizeTextManager : public ff::Component, public SceneSingleton<LocalizeTextManager> {
public:
    static constexpr std::string_view BASE_CSV_NAME = "TextQPN07_";
    /// The languages with a table of their own, in order; the first is the fallback.
    static constexpr std::array<std::string_view, 2> SupportedLanguageTable{"English", "Japanese"};
    /// The language value of a device that cannot tell.
    static constexpr std::string_view UNDETERMINED_LANGUAGE = "Unknown";

    ~LocalizeTextManager() override;

    /// Makes the "LocalizeTextManager" object when there is none; returns the manager's object.
    static ff::GameObject* Create(ff::World& world);

    /// Loads the table for `lang` (a platform language name) unless that table is already loaded or
    /// loading. Synchronous loads finish inside the call; asynchronous ones a frame later. Loading another
    /// language replaces the table.
    void Setup(std::string_view lang, bool isAsync);
    /// The text for textKey, or null when the table lacks it.
    const std::string* Get(std::string_view textKey) const;
    bool IsReady() const { return m_setuped; }
    /// The language of the loaded table.
    const std::string& language() const { return m_language; }
    /// Entries in the table.
    size_t size() const { return m_textBox.size(); }

    /// The resource path of a language's table: "Text/TextQPN07_English".
    static std::string TablePath(std::string_view language);

    /// Parses a table: one entry per line-feed separated line that holds a comma; the key is everything
    /// before the first comma (untrimmed), the value everything after it with "<br>" turned into a line break
    /// and leading and trailing double quotes removed. Adds the entries to ioTable in order; at a key met a
    /// second time it stops and fails (entries before it stay), naming the key and line.
    static ff::Result<void> ParseTable(std::string_view text, std::map<std::string, std::string, std::less<>>& ioTable);

    void Awake() override;
    void Start() override;

private:
    ff::Routine CoSetup(std::string lang, bool isAsync);
    void load();

    std::map<std::string, std::string, std::less<>> m_textBox;
    std::string m_language{UNDETERMINED_LANGUAGE};
    bool m_setuped = false;
    bool m_loadStarted = false;

};

}  // namespace BaseSystem
