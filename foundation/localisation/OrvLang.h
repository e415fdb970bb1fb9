#pragma once

#include "foundation/localisation/OrvLanguagesFile.h"
#include "foundation/text/TextFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every text the user sees is looked up by section and key in the current
// language; the call site's Russian text is the default. Without a current
// language, or when the language lacks the key or leaves it empty, the default
// is used. "#13#10", "#32" and "#160" in the result stand for a line break, a
// blank and a no-break space.
//
// The language list, the current language and the dialog texts are
// process-wide; only the main thread changes them.
namespace orv {

std::string LangGetText(std::string_view section, std::string_view key,
                        std::string_view defaultText);
std::string LangGetMessage(std::string_view section, int number, std::string_view defaultText);

// The text looked up as above, formatted with the arguments. A translation
// whose conversions do not fit the arguments gives way to the default text;
// a conversion that fits neither stands in the result as a note naming it.
std::string LangFormatText(std::string_view section, std::string_view key,
                           std::string_view defaultText, const std::vector<TFormatArg>& args);
std::string LangFormatMessage(std::string_view section, int number, std::string_view defaultText,
                              const std::vector<TFormatArg>& args);

// A text variable and its message number.
struct TLangString {
    std::string* Text;
    int Number;
};
// Each text becomes its message in the section, its present value the default.
void LangLocalizeStrings(std::string_view section, std::span<const TLangString> texts);

// With a file name (a Windows path), loads that language file after the
// languages already held (or, when there is no such file, forgets all
// languages). With an
// identifier, makes the first language that has it current and tells whether
// there was one; without, leaves no language current and tells whether any
// language is held. Then re-localises the dialog texts from section "Dialogs".
// A damaged file raises its read or decompression error.
bool LangSetLanguage(std::string_view fileName, std::string_view id);
bool LangIsAvailable(std::string_view id);
std::size_t LangCount();
// Empty without a current language.
std::string LangCurrentId();
const TOrvLanguagesFile& LangLanguages();

// Locale information of the language's identifier (kLocaleEnglishLanguageName,
// kLocaleLanguageName); the identifier itself when we have no such name.
std::string LangLocaleInfo(const TOrvLanguagesFileItem& item, int infoType);

// The language a program starts with, from its language file, the identifier
// the user chose earlier (empty: none) and the user's locale.
struct TLangStartChoice {
    bool HasLanguages = false; // false: the file is missing or holds no language
    bool Available = false;    // the preferred language is in the file
    std::string Id; // the language chosen; Russian stays the defaults when the file lacks it
};
// The preferred language is the stored one, else the user's locale; when the
// file lacks it, English (United States) if present, else Russian, is made
// current and the caller lets the user choose.
TLangStartChoice LangChooseStartLanguage(std::string_view languageFile, std::string_view storedId,
                                         std::uint32_t userLcid);

} // namespace orv
