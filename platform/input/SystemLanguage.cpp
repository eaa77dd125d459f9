/*
 * Maps locale names and environment variables to language names through one fixed table. A locale
 * is cut down to its language code, which is looked up without regard to case; Chinese alone goes
 * on to a second step that reads the script or region. CanonicalLanguageName searches the same
 * table by name, then the few names that no code gives, so it accepts what the locale lookup can
 * return.
 */
#include "platform/input/SystemLanguage.h"

#include <array>
#include <cstdlib>

namespace ff {

namespace {

// Both views point at string literals, so the table owns no memory and its entries stay valid for
// the whole run.
struct LanguageCode {
    std::string_view code;  // ISO 639 code, lower case
    std::string_view name;
};

// Several codes may name one language (old and new codes, Norwegian's written forms).
constexpr std::array LANGUAGES{
    LanguageCode{"af", "Afrikaans"},     LanguageCode{"ar", "Arabic"},        LanguageCode{"eu", "Basque"},
    LanguageCode{"be", "Belarusian"},    LanguageCode{"bg", "Bulgarian"},     LanguageCode{"ca", "Catalan"},
    LanguageCode{"zh", "Chinese"},       LanguageCode{"cs", "Czech"},         LanguageCode{"da", "Danish"},
    LanguageCode{"nl", "Dutch"},         LanguageCode{"en", "English"},       LanguageCode{"et", "Estonian"},
    LanguageCode{"fo", "Faroese"},       LanguageCode{"fi", "Finnish"},       LanguageCode{"fr", "French"},
    LanguageCode{"de", "German"},        LanguageCode{"el", "Greek"},         LanguageCode{"he", "Hebrew"},
    LanguageCode{"iw", "Hebrew"},        LanguageCode{"hi", "Hindi"},         LanguageCode{"hu", "Hungarian"},
    LanguageCode{"is", "Icelandic"},     LanguageCode{"id", "Indonesian"},    LanguageCode{"in", "Indonesian"},
    LanguageCode{"it", "Italian"},       LanguageCode{"ja", "Japanese"},      LanguageCode{"ko", "Korean"},
    LanguageCode{"lv", "Latvian"},       LanguageCode{"lt", "Lithuanian"},    LanguageCode{"nb", "Norwegian"},
    LanguageCode{"nn", "Norwegian"},     LanguageCode{"no", "Norwegian"},     LanguageCode{"pl", "Polish"},
    LanguageCode{"pt", "Portuguese"},    LanguageCode{"ro", "Romanian"},      LanguageCode{"ru", "Russian"},
    LanguageCode{"sh", "SerboCroatian"}, LanguageCode{"sr", "SerboCroatian"}, LanguageCode{"hr", "SerboCroatian"},
    LanguageCode{"bs", "SerboCroatian"}, LanguageCode{"sk", "Slovak"},        LanguageCode{"sl", "Slovenian"},
    LanguageCode{"es", "Spanish"},       LanguageCode{"sv", "Swedish"},       LanguageCode{"th", "Thai"},
    LanguageCode{"tr", "Turkish"},       LanguageCode{"uk", "Ukrainian"},     LanguageCode{"vi", "Vietnamese"},
};

// Names reported that no single code gives.
constexpr std::array EXTRA_NAMES{std::string_view("ChineseSimplified"), std::string_view("ChineseTraditional"),
                                 UNKNOWN_LANGUAGE};

// Folds ASCII letters only and ignores the C locale, so matching doesn't change with the very
// setting being read.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Chinese is told apart by script or region: "Hant", TW, HK and MO are traditional; "Hans", CN and SG
// simplified. `rest` is what follows the language code, e.g. "TW" or "Hant-TW".
std::string chineseVariant(std::string_view rest) {
    // Parts are tried from left to right and the first one recognised decides: "Hant-CN" is
    // traditional because "Hant" comes before "CN". Unrecognised parts are skipped, and plain
    // "Chinese" is left when none match.
    while (!rest.empty()) {
        const size_t sep = rest.find_first_of("_-");
        const std::string_view part = rest.substr(0, sep);
        for (std::string_view t : {"hant", "tw", "hk", "mo"}) {
            if (equalsIgnoringCase(part, t)) return "ChineseTraditional";
        }
        for (std::string_view t : {"hans", "cn", "sg"}) {
            if (equalsIgnoringCase(part, t)) return "ChineseSimplified";
        }
        rest = sep == std::string_view::npos ? std::string_view() : rest.substr(sep + 1);
    }
    return "Chinese";
}

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 tags use '-' instead of '_'
    std::string_view s = locale.substr(0, locale.find_first_of(".@"));
    // For "zh_TW.UTF-8" the codeset is already gone, so code becomes "zh" and rest "TW". With no
    // separator, substr takes the whole text as the code and rest stays empty.
    const size_t sep = s.find_first_of("_-");
    std::string_view code = s.substr(0, sep);
    const std::string_view rest = sep == std::string_view::npos ? std::string_view() : s.substr(sep + 1);
    // An empty code comes from "" but also from texts such as ".UTF-8" or "_US", which name no
    // language.
    if (code.empty() || equalsIgnoringCase(code, "C") || equalsIgnoringCase(code, "POSIX"))
        return std::string(UNKNOWN_LANGUAGE);
    for (const LanguageCode& l : LANGUAGES) {
        if (!equalsIgnoringCase(code, l.code)) continue;
        // The test is on the table's name, not on the code, so the spelling here must stay equal
        // to the one in LANGUAGES or the variants are no longer told apart.
        if (l.name == "Chinese") return chineseVariant(rest);
        return std::string(l.name);
    }
    return std::string(UNKNOWN_LANGUAGE);
}

std::string LanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset and the next is tried. The first non-empty one is
        // final, even if it gives "Unknown": with LC_ALL=C, a LANG of ja_JP is not looked at.
        if (v && *v) return LanguageFromLocale(v);
    }
    return std::string(UNKNOWN_LANGUAGE);
}

std::optional<std::string> CanonicalLanguageName(std::string_view name) {
    // Names shared by several codes are found at their first entry; the later ones have the same
    // spelling, so the result is the same.
    for (const LanguageCode& l : LANGUAGES) {
        if (equalsIgnoringCase(name, l.name)) return std::string(l.name);
    }
    for (std::string_view n : EXTRA_NAMES) {
        if (equalsIgnoringCase(name, n)) return std::string(n);
    }
    return std::nullopt;
}

}  // namespace ff
