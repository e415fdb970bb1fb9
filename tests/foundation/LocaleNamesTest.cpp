/*
 * Checks the locale-name helpers. They map POSIX locale strings to numeric locale identifiers,
 * convert those identifiers to and from "$"-prefixed hex language ids, and look up language names
 * for an identifier. They also read the user's default locale from the environment. The
 * environment test runs under a fixture that saves and clears LC_ALL, LC_MESSAGES and LANG first,
 * so its first expectation sees none of them set and TearDown undoes every later setenv.
 */
#include "foundation/localisation/LocaleNames.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace orv {
namespace {

TEST(LocaleNames, MapsPosixLocalesToLocaleIdentifiers) {
    // The codeset and "@" modifier are ignored. A country without its own entry falls back to the
    // language's main identifier (de_LU gives 0x0407, as de_DE does below). C and POSIX give
    // 0x0409, and an unknown or empty name gives 0x1000, for which LocaleInfo later has no name.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"ru_RU.UTF-8", 0x0419},
        {"en_GB.UTF-8@euro", 0x0809},
        {"de_AT", 0x0C07},
        {"de_LU.UTF-8", 0x0407},
        {"kk", 0x043F},
        {"C.UTF-8", 0x0409},
        {"POSIX", 0x0409},
        {"xx_YY.UTF-8", 0x1000},
        {"", 0x1000},
    };
    for (const auto& [name, lcid] : cases)
        EXPECT_EQ(LcidFromPosixLocale(name), lcid) << name;
}

TEST(LocaleNames, ParsesAndWritesLanguageIdentifiers) {
    EXPECT_EQ(LanguageIdFromLcid(0x0419), "$00000419");
    EXPECT_EQ(LanguageIdFromLcid(0xC0A), "$00000C0A");
    // "$" with hex digits in either case, "0x" hex and plain decimal (1049 is 0x0419) are
    // accepted. A bare "$", a non-hex digit, a sign, empty text and a value wider than 32 bits all
    // give nullopt.
    const std::pair<std::string, std::optional<std::uint32_t>> cases[] = {
        {"$00000419", 0x0419}, {"$c0a", 0x0C0A},     {"0x409", 0x0409},
        {"1049", 0x0419},      {"$", std::nullopt},  {"$12G", std::nullopt},
        {"", std::nullopt},    {"-1", std::nullopt}, {"$1FFFFFFFF", std::nullopt},
    };
    for (const auto& [id, lcid] : cases)
        EXPECT_EQ(LcidFromLanguageId(id), lcid) << id;
}

TEST(LocaleNames, NamesLanguagesInEnglishAndInTheirOwnWords) {
    EXPECT_EQ(LocaleInfo(0x0419, kLocaleEnglishLanguageName), "Russian");
    EXPECT_EQ(LocaleInfo(0x0419, kLocaleLanguageName), "Русский (Россия)");
    EXPECT_EQ(LocaleInfo(0x0809, kLocaleLanguageName), "English (United Kingdom)");
    EXPECT_EQ(LocaleInfo(0x0422, kLocaleNativeLanguageName), "Українська");
    EXPECT_EQ(LocaleInfo(0x0419, 0x7777), std::nullopt);
    EXPECT_EQ(LocaleInfo(0x1000, kLocaleEnglishLanguageName), std::nullopt);
}

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An unset variable is remembered as nullopt, so TearDown unsets it again rather than
            // setting it to an empty string.
            Saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < Saved.size(); ++i) {
            if (Saved[i])
                setenv(kNames[i], Saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> Saved;
};

TEST_F(LocaleEnvironment, UserLocaleFollowsTheMessagesPrecedence) {
    // With all three variables unset the default is 0x0409. LANG, then LC_MESSAGES, then LC_ALL
    // override in rising precedence, and an empty LC_ALL counts as unset, so uk_UA still decides.
    EXPECT_EQ(UserDefaultLcid(), 0x0409u);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(UserDefaultLcid(), 0x0407u);
    setenv("LC_MESSAGES", "uk_UA.UTF-8", 1);
    EXPECT_EQ(UserDefaultLcid(), 0x0422u);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(UserDefaultLcid(), 0x0422u);
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(UserDefaultLcid(), 0x0419u);
}

} // namespace
} // namespace orv
