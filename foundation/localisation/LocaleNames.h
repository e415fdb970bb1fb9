#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Names of languages by Windows locale identifier, and the user's locale
// identifier taken from the environment.
namespace orv {

// The kinds of locale information the language list asks for.
constexpr int kLocaleLanguageName = 2;             // the language's name as its speakers write it
constexpr int kLocaleNativeLanguageName = 4;       // the same
constexpr int kLocaleEnglishLanguageName = 0x1001; // the language's English name

// The locale identifier that stands for a locale Windows has no number for.
constexpr std::uint32_t kLocaleCustomUnspecified = 0x1000;

// The name of that kind for a locale we know, none otherwise (also for a kind
// we do not know).
std::optional<std::string> LocaleInfo(std::uint32_t lcid, int infoType);

// The locale identifier of a POSIX locale name such as "ru_RU.UTF-8": the
// exact language and country when we know them, else the language's main
// locale; "C" and "POSIX" are English (United States); anything else
// kLocaleCustomUnspecified.
std::uint32_t LcidFromPosixLocale(std::string_view name);

// The locale of the user's messages: LC_ALL, LC_MESSAGES or LANG, the first
// that is set.
std::uint32_t UserDefaultLcid();

// The language identifier form: "$" and eight upper-case hexadecimal digits.
std::string LanguageIdFromLcid(std::uint32_t lcid);
// "$0419", "0x419" and "1049" all give 0x419; none for anything else.
std::optional<std::uint32_t> LcidFromLanguageId(std::string_view id);

} // namespace orv
