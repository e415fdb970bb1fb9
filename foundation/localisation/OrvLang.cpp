/*
 * Keeps one process-wide language list and a pointer to the current language inside it, and
 * answers each text lookup from that pointer, falling back to the caller's default.
 * LangSetLanguage is the only place where the list or the current language changes, and it
 * re-localises the dialog texts each time. Translation and default are unescaped alike after one
 * of them is chosen.
 */
#include "foundation/localisation/OrvLang.h"

#include "foundation/core/Errors.h"
#include "foundation/localisation/DialogConsts.h"
#include "foundation/localisation/LocaleNames.h"
#include "platform/files/Files.h"
#include "platform/text/TextReplace.h"

#include <array>
#include <optional>

namespace orv {

namespace {

// Language identifiers in the "$" plus eight hex digits form for locales 0x409 and 0x419, the
// fallbacks of the start choice.
constexpr std::string_view kEnglishId = "$00000409";
constexpr std::string_view kRussianId = "$00000419";

struct TLangState {
    TOrvLanguagesFile Languages;
    // Points into an item owned by Languages, so it must be reset before that list is cleared.
    const TOrvLanguagesFileItem* Current = nullptr;
};

TLangState& State() {
    static TLangState state;
    return state;
}

std::string Unescape(std::string_view text) {
    std::string result(text);
    if (result.find('#') == std::string::npos)
        return result;
    ReplaceAll(result, "#13#10", "\r\n");
    ReplaceAll(result, "#32", " ");
    ReplaceAll(result, "#160", "\u00A0");
    return result;
}

// The current language's non-empty text for the key, still escaped.
std::optional<std::string_view> Translation(std::string_view section, std::string_view key) {
    const TOrvLanguagesFileItem* current = State().Current;
    if (current == nullptr)
        return std::nullopt;
    const auto value = current->Texts.FindValue(section, key);
    // An empty value counts as missing, so a blank entry keeps the default instead of showing
    // nothing. The view points into the current item's texts.
    if (!value || value->empty())
        return std::nullopt;
    return value;
}

void LocalizeDialogTexts() {
    TDialogTexts& texts = DialogTexts();
    // Pairs each dialog text member, reached through its member pointer, with its message number,
    // so that LangLocalizeStrings replaces it in place.
    std::array<TLangString, kDialogTextNumbers.size()> strings{};
    for (std::size_t i = 0; i < strings.size(); ++i)
        strings[i] = {&(texts.*kDialogTextNumbers[i].Text), kDialogTextNumbers[i].Number};
    LangLocalizeStrings("Dialogs", strings);
}

} // namespace

std::string LangGetText(std::string_view section, std::string_view key,
                        std::string_view defaultText) {
    return Unescape(Translation(section, key).value_or(defaultText));
}

std::string LangGetMessage(std::string_view section, int number, std::string_view defaultText) {
    return LangGetText(section, std::to_string(number), defaultText);
}

std::string LangFormatText(std::string_view section, std::string_view key,
                           std::string_view defaultText, const std::vector<TFormatArg>& args) {
    const auto translation = Translation(section, key);
    if (translation) {
        TFormatResult result = FormatArgs(Unescape(*translation), args);
        // Complete is false when the translation's conversions did not fit the arguments; the
        // default is then formatted and returned either way.
        if (result.Complete)
            return std::move(result.Text);
    }
    return FormatArgs(Unescape(defaultText), args).Text;
}

std::string LangFormatMessage(std::string_view section, int number, std::string_view defaultText,
                              const std::vector<TFormatArg>& args) {
    return LangFormatText(section, std::to_string(number), defaultText, args);
}

void LangLocalizeStrings(std::string_view section, std::span<const TLangString> texts) {
    for (const TLangString& text : texts)
        *text.Text = LangGetMessage(section, text.Number, *text.Text);
}

bool LangSetLanguage(std::string_view fileName, std::string_view id) {
    TLangState& state = State();
    // Reset first because Clear destroys the item Current points to, and so that a load that
    // throws leaves no language current.
    state.Current = nullptr;
    // An empty file name keeps the list as it is, so the call only selects a language.
    if (!fileName.empty()) {
        if (FileExists(fileName))
            state.Languages.LoadFromFile(fileName);
        else
            state.Languages.Clear();
    }
    bool found;
    if (!id.empty()) {
        state.Current = state.Languages.Find(id);
        found = state.Current != nullptr;
    } else {
        found = state.Languages.Count() > 0;
    }
    LocalizeDialogTexts();
    return found;
}

bool LangIsAvailable(std::string_view id) {
    return State().Languages.Find(id) != nullptr;
}

std::size_t LangCount() {
    return State().Languages.Count();
}

std::string LangCurrentId() {
    const TOrvLanguagesFileItem* current = State().Current;
    return current == nullptr ? std::string() : current->Id;
}

const TOrvLanguagesFile& LangLanguages() {
    return State().Languages;
}

std::string LangLocaleInfo(const TOrvLanguagesFileItem& item, int infoType) {
    const auto lcid = LcidFromLanguageId(item.Id);
    if (!lcid)
        return item.Id;
    return LocaleInfo(*lcid, infoType).value_or(item.Id);
}

TLangStartChoice LangChooseStartLanguage(std::string_view languageFile, std::string_view storedId,
                                         std::uint32_t userLcid) {
    TLangStartChoice choice;
    // False means there is no file or it holds no language, and the empty choice is returned.
    if (!LangSetLanguage(languageFile, {}))
        return choice;
    choice.HasLanguages = true;
    const std::string preferred =
        storedId.empty() ? LanguageIdFromLcid(userLcid) : std::string(storedId);
    choice.Available = LangIsAvailable(preferred);
    // Russian is chosen even when the file lacks it; then no language becomes current and the
    // Russian defaults show.
    choice.Id = choice.Available              ? preferred
                : LangIsAvailable(kEnglishId) ? std::string(kEnglishId)
                                              : std::string(kRussianId);
    LangSetLanguage({}, choice.Id);
    return choice;
}

} // namespace orv
