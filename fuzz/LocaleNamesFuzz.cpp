#include "FuzzCheck.h"
#include "foundation/localisation/LocaleNames.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Language identifiers come from language files and settings ("$00000419",
// "0x419", "1049"), locale names from the environment. An identifier that
// reads names a locale whose identifier form reads back to it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto lcid = orv::LcidFromLanguageId(text))
        orv::fuzz::Require(orv::LcidFromLanguageId(orv::LanguageIdFromLcid(*lcid)) == *lcid,
                           "an identifier reads back from its form");
    const std::uint32_t lcid = orv::LcidFromPosixLocale(text);
    orv::fuzz::Require(lcid == orv::kLocaleCustomUnspecified ||
                           orv::LocaleInfo(lcid, orv::kLocaleEnglishLanguageName).has_value(),
                       "a locale name gives a locale we know");
    return 0;
}
