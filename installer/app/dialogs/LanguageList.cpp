/*
 * Builds one row per language of the loaded languages file and maps between rows and identifiers.
 * The current language picks the row the list starts on, and a focused row gives the identifier
 * that was chosen.
 */
#include "installer/app/dialogs/LanguageList.h"

#include "foundation/localisation/LocaleNames.h"
#include "foundation/localisation/OrvLang.h"

namespace orv {

std::vector<TLanguageRow> LanguageRows() {
    std::vector<TLanguageRow> rows;
    const TOrvLanguagesFile& languages = LangLanguages();
    rows.reserve(languages.Count());
    for (std::size_t i = 0; i < languages.Count(); ++i) {
        const TOrvLanguagesFileItem& item = languages.Item(i);
        // Both names come from LangLocaleInfo for the item. The Id is copied as the file gives it.
        rows.push_back({LangLocaleInfo(item, kLocaleLanguageName),
                        LangLocaleInfo(item, kLocaleEnglishLanguageName), item.Id});
    }
    return rows;
}

std::optional<std::size_t> CurrentLanguageRow(const std::vector<TLanguageRow>& rows) {
    if (rows.empty())
        return std::nullopt;
    const std::string current = LangCurrentId();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Id == current)
            return i;
    // When no row matches the current identifier, the list starts at the first row rather than at
    // none.
    return 0;
}

std::optional<std::string> ChosenLanguage(const std::vector<TLanguageRow>& rows,
                                          std::optional<std::size_t> focused) {
    // A focus index past the rows counts as no choice.
    if (!focused || *focused >= rows.size())
        return std::nullopt;
    return rows[*focused].Id;
}

} // namespace orv
