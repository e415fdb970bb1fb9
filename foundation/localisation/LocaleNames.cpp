/*
 * Answers locale questions from a fixed table of 50 locales, each an LCID with its POSIX name and
 * its English and native names. Lookups by LCID scan the table linearly. A POSIX name maps to an
 * LCID by exact match first and then by language alone, which is why each language's main locale
 * must come first. The language ID helpers convert LCIDs to and from "$XXXXXXXX" text and also
 * accept "0x" and decimal forms.
 */
#include "foundation/localisation/LocaleNames.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {

struct TLocaleName {
    std::uint32_t Lcid;
    // Compared with the stripped locale name for an exact match, and cut at "_" for the
    // language-only match.
    std::string_view Posix; // language_COUNTRY
    std::string_view English;
    std::string_view Native;
    std::string_view NativeCountry;
};

// A language's main locale comes first among its locales.
constexpr std::array<TLocaleName, 50> kLocales = {{
    {0x0419, "ru_RU", "Russian", "Русский", "Россия"},
    {0x0409, "en_US", "English", "English", "United States"},
    {0x0809, "en_GB", "English", "English", "United Kingdom"},
    {0x0422, "uk_UA", "Ukrainian", "Українська", "Україна"},
    {0x0423, "be_BY", "Belarusian", "Беларуская", "Беларусь"},
    {0x043F, "kk_KZ", "Kazakh", "Қазақ", "Қазақстан"},
    {0x0443, "uz_UZ", "Uzbek", "O‘zbek", "Oʻzbekiston"},
    {0x0440, "ky_KG", "Kyrgyz", "Кыргыз", "Кыргызстан"},
    {0x0428, "tg_TJ", "Tajik", "Тоҷикӣ", "Тоҷикистон"},
    {0x0442, "tk_TM", "Turkmen", "Türkmen", "Türkmenistan"},
    {0x042C, "az_AZ", "Azerbaijani", "Azərbaycan", "Azərbaycan"},
    {0x042B, "hy_AM", "Armenian", "Հայերեն", "Հայաստան"},
    {0x0437, "ka_GE", "Georgian", "ქართული", "საქართველო"},
    {0x0418, "ro_RO", "Romanian", "Română", "România"},
    {0x0818, "ro_MD", "Romanian", "Română", "Moldova"},
    {0x0425, "et_EE", "Estonian", "Eesti", "Eesti"},
    {0x0426, "lv_LV", "Latvian", "Latviešu", "Latvija"},
    {0x0427, "lt_LT", "Lithuanian", "Lietuvių", "Lietuva"},
    {0x0415, "pl_PL", "Polish", "Polski", "Polska"},
    {0x0405, "cs_CZ", "Czech", "Čeština", "Česká republika"},
    {0x041B, "sk_SK", "Slovak", "Slovenčina", "Slovensko"},
    {0x040E, "hu_HU", "Hungarian", "Magyar", "Magyarország"},
    {0x0402, "bg_BG", "Bulgarian", "Български", "България"},
    {0x041A, "hr_HR", "Croatian", "Hrvatski", "Hrvatska"},
    {0x0424, "sl_SI", "Slovenian", "Slovenščina", "Slovenija"},
    {0x0407, "de_DE", "German", "Deutsch", "Deutschland"},
    {0x0C07, "de_AT", "German", "Deutsch", "Österreich"},
    {0x0807, "de_CH", "German", "Deutsch", "Schweiz"},
    {0x040C, "fr_FR", "French", "Français", "France"},
    {0x0410, "it_IT", "Italian", "Italiano", "Italia"},
    {0x0C0A, "es_ES", "Spanish", "Español", "España"},
    {0x0416, "pt_BR", "Portuguese", "Português", "Brasil"},
    {0x0816, "pt_PT", "Portuguese", "Português", "Portugal"},
    {0x0413, "nl_NL", "Dutch", "Nederlands", "Nederland"},
    {0x0406, "da_DK", "Danish", "Dansk", "Danmark"},
    {0x041D, "sv_SE", "Swedish", "Svenska", "Sverige"},
    {0x0414, "nb_NO", "Norwegian (Bokmål)", "Norsk bokmål", "Norge"},
    {0x040B, "fi_FI", "Finnish", "Suomi", "Suomi"},
    {0x0408, "el_GR", "Greek", "Ελληνικά", "Ελλάδα"},
    {0x041F, "tr_TR", "Turkish", "Türkçe", "Türkiye"},
    {0x040D, "he_IL", "Hebrew", "עברית", "ישראל"},
    {0x0401, "ar_SA", "Arabic", "العربية", "المملكة العربية السعودية"},
    {0x0429, "fa_IR", "Persian", "فارسی", "ایران"},
    {0x0439, "hi_IN", "Hindi", "हिन्दी", "भारत"},
    {0x0804, "zh_CN", "Chinese", "中文", "中国"},
    {0x0404, "zh_TW", "Chinese", "中文", "台灣"},
    {0x0411, "ja_JP", "Japanese", "日本語", "日本"},
    {0x0412, "ko_KR", "Korean", "한국어", "대한민국"},
    {0x041E, "th_TH", "Thai", "ไทย", "ไทย"},
    {0x042A, "vi_VN", "Vietnamese", "Tiếng Việt", "Việt Nam"},
}};

// The first match wins; an LCID not in the table gives nullptr, which the callers turn into
// nullopt or fall through.
const TLocaleName* FindLocale(std::uint32_t lcid) {
    for (const TLocaleName& locale : kLocales)
        if (locale.Lcid == lcid)
            return &locale;
    return nullptr;
}

bool IsHex(std::string_view digits) {
    // Rejects empty input, so "$" or "0x" alone is no number.
    return !digits.empty() &&
           digits.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

} // namespace

std::optional<std::string> LocaleInfo(std::uint32_t lcid, int infoType) {
    const TLocaleName* locale = FindLocale(lcid);
    if (locale == nullptr)
        return std::nullopt;
    switch (infoType) {
    case kLocaleEnglishLanguageName:
        return std::string(locale->English);
    case kLocaleNativeLanguageName:
        return std::string(locale->Native);
    case kLocaleLanguageName:
        // Example: 0x0419 gives "Русский (Россия)".
        return std::string(locale->Native) + " (" + std::string(locale->NativeCountry) + ")";
    default:
        return std::nullopt;
    }
}

std::uint32_t LcidFromPosixLocale(std::string_view name) {
    // Drops the codeset and modifier: "ru_RU.UTF-8" and "ru_RU@euro" both become "ru_RU", and
    // "C.UTF-8" becomes "C".
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX")
        return 0x0409;
    for (const TLocaleName& locale : kLocales)
        if (locale.Posix == name)
            return locale.Lcid;
    const std::string_view language = name.substr(0, name.find('_'));
    // An empty name, or one starting with "_", has no language.
    if (language.empty())
        return kLocaleCustomUnspecified;
    // An unknown country falls back to the language's main locale: "de_LU" gives de_DE's LCID, and
    // a bare "en" gives en_US's.
    for (const TLocaleName& locale : kLocales)
        if (locale.Posix.substr(0, locale.Posix.find('_')) == language)
            return locale.Lcid;
    return kLocaleCustomUnspecified;
}

std::uint32_t UserDefaultLcid() {
    // The first set, non-empty variable decides, even when its locale is unknown; later variables
    // are not consulted then.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return LcidFromPosixLocale(value);
    }
    return LcidFromPosixLocale("C");
}

std::string LanguageIdFromLcid(std::uint32_t lcid) {
    char text[10];
    // Eight upper-case hex digits follow "$": 0x0419 gives "$00000419", which with its terminator
    // fills the ten-byte buffer exactly.
    std::snprintf(text, sizeof text, "$%08X", lcid);
    return text;
}

std::optional<std::uint32_t> LcidFromLanguageId(std::string_view id) {
    int base = 10;
    if (id.starts_with('$')) {
        id.remove_prefix(1);
        base = 16;
    } else if (id.starts_with("0x") || id.starts_with("0X")) {
        id.remove_prefix(2);
        base = 16;
    }
    // The decimal form accepts digits only, so signs, spaces and empty text are rejected before
    // parsing.
    if (base == 16 ? !IsHex(id)
                   : id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint32_t value = 0;
    // from_chars takes no prefix or sign, hence the stripping and checks above. A value beyond 32
    // bits reports out of range and gives nullopt. Example: "$00000419", "0x419" and "1049" all
    // give 1049.
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value, base);
    if (error != std::errc() || end != id.data() + id.size())
        return std::nullopt;
    return value;
}

} // namespace orv
