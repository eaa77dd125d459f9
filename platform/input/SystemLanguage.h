#pragma once
// The device's language as a name ("English", "Japanese", "French", ..., "Unknown").

#include <optional>
#include <string>
#include <string_view>

namespace ff {

/// The name reported when the language cannot be told.
inline constexpr std::string_view UNKNOWN_LANGUAGE = "Unknown";

/// The language of a POSIX locale name: "ja_JP.UTF-8" -> "Japanese", "fr_FR" -> "French", "pt-BR" ->
/// "Portuguese", "zh_TW" -> "ChineseTraditional"; "C", "POSIX", "" and unlisted languages -> "Unknown".
std::string LanguageFromLocale(std::string_view locale);

/// The language of the environment's locale: the first set of LC_ALL, LC_MESSAGES, LANG.
std::string LanguageFromEnvironment();

/// The proper spelling of a language name, matched without regard to case ("japanese" -> "Japanese"),
/// or nothing when it is not a language this platform can report. "Unknown" is accepted.
std::optional<std::string> CanonicalLanguageName(std::string_view name);

}  // namespace ff
