#include "installer/app/start/StartLanguage.h"

#include "foundation/localisation/LocaleNames.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/settings/OrvIni.h"

namespace orv {

TStartLanguage ChooseStartLanguage(std::string_view programDir, const TLanguageChooser& chooser) {
    // A damaged file raises on its way: no language is current then, so the
    // built-in Russian texts stay.
    const TLangStartChoice choice =
        LangChooseStartLanguage(std::string(programDir) + std::string(kLanguagesFileName),
                                ReadCommonIni("Common", "LanguageID", ""), UserDefaultLcid());
    if (choice.HasLanguages && !choice.Available && chooser) {
        if (const auto chosen = chooser())
            SelectChosenLanguage(*chosen);
    }
    return {choice.HasLanguages, LangCurrentId()};
}

bool SelectChosenLanguage(const std::string& id) {
    if (!LangIsAvailable(id) || !LangSetLanguage({}, id))
        return false;
    WriteCommonIni("Common", "LanguageID", id);
    return true;
}

} // namespace orv
