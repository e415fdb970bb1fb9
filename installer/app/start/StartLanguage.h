#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The language orvsetup starts in: the languages file "orvsetup.lng" beside
// the program, the identifier the user chose earlier (`LanguageID` of
// section `Common` in orv.ini), else the user's locale.
namespace orv {

inline constexpr std::string_view kLanguagesFileName = "orvsetup.lng";

// Lets the user choose from the languages held; the chosen identifier, or
// nothing. Empty where nobody can be asked.
using TLanguageChooser = std::function<std::optional<std::string>()>;

struct TStartLanguage {
    bool HasLanguages = false; // false: the built-in Russian texts stay
    std::string Id;            // the current language; empty without languages
};

// Loads the languages file of the program's folder (with a trailing
// backslash) and makes the preferred language current. When the file lacks
// it, English (United States), else Russian, is made current and the chooser
// is asked; a language chosen there is stored in orv.ini and made current. A
// damaged languages file raises its error with no language current, so the
// built-in Russian texts stay.
TStartLanguage ChooseStartLanguage(std::string_view programDir, const TLanguageChooser& chooser);

// A language the user chose: stored under `Common`/`LanguageID` in orv.ini
// and made current. False when the languages file does not hold it.
bool SelectChosenLanguage(const std::string& id);

} // namespace orv
