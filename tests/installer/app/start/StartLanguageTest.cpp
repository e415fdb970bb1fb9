/*
 * Tests how the start picks the language of its texts and stores the user's choice. Each test
 * writes a languages file under C:\orvsetup, built with the lngtest helpers, and often an orv.ini
 * in the Windows folder. It then calls ChooseStartLanguage with a chooser that stands for asking
 * the user, or calls SelectChosenLanguage directly. The current language is process-wide and
 * LC_ALL is changed by the cases, so the fixture saves the locale and TearDown restores it and
 * clears the language.
 */
#include "installer/app/start/StartLanguage.h"

#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/settings/OrvIni.h"
#include "tests/foundation/LanguageFileBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

using namespace lngtest;

// SetUp only records LC_ALL so that TearDown can put it back, or unset it if it was absent.
class StartLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("LC_ALL"))
            SavedLocale = value;
    }
    void TearDown() override {
        if (SavedLocale)
            ::setenv("LC_ALL", SavedLocale->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        // The languages are process-wide: none stays for the next test.
        LangSetLanguage("C:\\missing.lng", {});
    }

    // The program's languages file with these identifiers, each with its own
    // text for key 80 of "Runtime messages".
    void WriteLanguages(const std::vector<std::string>& ids) {
        // Each record is named by its identifier and holds a UTF-16 text block with a byte-order
        // mark. Its key 80 text is the identifier itself, so LangGetMessage tells which language
        // is current.
        std::vector<std::string> records;
        for (const std::string& id : ids) {
            const std::u16string text =
                u"\uFEFF[Runtime messages]\r\n80=" + std::u16string(id.begin(), id.end());
            records.push_back(Record("Name", id, TextBlock(text)));
        }
        Root.Write("drive_c/orvsetup/orvsetup.lng", LanguageFile(records));
    }

    test::TTestRoot Root;
    std::optional<std::string> SavedLocale;
};

TEST_F(StartLanguageTest, TheStoredLanguageElseTheUsersLocaleElseTheUsersChoice) {
    // One row per start: the languages in the file, the stored LanguageID, LC_ALL, what the
    // chooser returns, and the expected asking, current id and stored id. A stored id the file
    // holds is used without asking, and a locale whose language the file holds is used without
    // storing it. Otherwise the user is asked, and only that choice is stored. In the fifth row
    // the stored $0000040C is not in the file, so the user is asked, answers nothing, and
    // $00000409 becomes current while the stored value stays.
    const struct {
        std::vector<std::string> Languages;
        std::string Stored;
        std::string Locale;
        std::optional<std::string> Chosen; // what the user picks when asked
        bool Asked;
        std::string Current;
        std::string StoredAfter;
    } cases[] = {
        {{"$00000409", "$00000419"},
         "$00000409",
         "ru_RU.UTF-8",
         {},
         false,
         "$00000409",
         "$00000409"},
        {{"$00000409", "$00000419"}, "", "ru_RU.UTF-8", {}, false, "$00000419", ""},
        {{"$00000407", "$00000419"},
         "",
         "fr_FR.UTF-8",
         "$00000407",
         true,
         "$00000407",
         "$00000407"},
        {{"$00000407", "$00000419"}, "", "fr_FR.UTF-8", std::nullopt, true, "$00000419", ""},
        {{"$00000407", "$00000409"},
         "$0000040C",
         "de_DE.UTF-8",
         std::nullopt,
         true,
         "$00000409",
         "$0000040C"},
        // A choice the file does not hold changes nothing.
        {{"$00000407", "$00000419"}, "", "fr_FR.UTF-8", "$00000999", true, "$00000419", ""},
    };
    for (const auto& c : cases) {
        WriteLanguages(c.Languages);
        Root.Write("drive_c/windows/orv.ini",
                   c.Stored.empty() ? "" : "[Common]\nLanguageID=" + c.Stored + "\n");
        ::setenv("LC_ALL", c.Locale.c_str(), 1);
        bool asked = false;
        // The chooser only records that it was called and returns the row's answer.
        const TStartLanguage language = ChooseStartLanguage("C:\\orvsetup\\", [&] {
            asked = true;
            return c.Chosen;
        });
        EXPECT_TRUE(language.HasLanguages);
        EXPECT_EQ(asked, c.Asked) << c.Stored << " " << c.Locale;
        EXPECT_EQ(language.Id, c.Current) << c.Stored << " " << c.Locale;
        EXPECT_EQ(LangCurrentId(), c.Current);
        EXPECT_EQ(ReadCommonIni("Common", "LanguageID", ""), c.StoredAfter);
        // Each row starts again with no current language.
        LangSetLanguage("C:\\missing.lng", {});
    }
}

TEST_F(StartLanguageTest, WithoutLanguagesTheRussianTextsStayAndNobodyIsAsked) {
    bool asked = false;
    const auto chooser = [&asked] {
        asked = true;
        return std::optional<std::string>("$00000409");
    };
    // Neither a missing file nor a file with no records counts as having languages, so the chooser
    // is never called and messages fall back to the Russian default given to LangGetMessage.
    EXPECT_FALSE(ChooseStartLanguage("C:\\orvsetup\\", chooser).HasLanguages);
    WriteLanguages({});
    EXPECT_FALSE(ChooseStartLanguage("C:\\orvsetup\\", chooser).HasLanguages);
    EXPECT_FALSE(asked);
    EXPECT_EQ(LangGetMessage("Runtime messages", 80, "Неправильно"), "Неправильно");
}

TEST_F(StartLanguageTest, ADamagedLanguagesFileRaisesWithTheRussianTextsCurrent) {
    WriteLanguages({"$00000409", "$00000419"});
    const std::string bytes = test::ReadFile(Root.DriveC() / "orvsetup" / "orvsetup.lng");
    // Cutting five bytes off the end makes the file unreadable. The call throws EReadError and
    // leaves no current language, even though a stored id is present.
    Root.Write("drive_c/orvsetup/orvsetup.lng", bytes.substr(0, bytes.size() - 5));
    Root.Write("drive_c/windows/orv.ini", "[Common]\nLanguageID=$00000409\n");
    EXPECT_THROW(ChooseStartLanguage("C:\\orvsetup\\", {}), EReadError);
    EXPECT_EQ(LangCurrentId(), "");
    EXPECT_EQ(LangGetMessage("Runtime messages", 80, "Неправильно"), "Неправильно");
}

TEST_F(StartLanguageTest, AChosenLanguageIsStoredAndMadeCurrent) {
    WriteLanguages({"$00000409", "$00000419"});
    ASSERT_TRUE(LangSetLanguage("C:\\orvsetup\\orvsetup.lng", "$00000419"));
    // A language the file holds is made current and stored in orv.ini.
    EXPECT_TRUE(SelectChosenLanguage("$00000409"));
    EXPECT_EQ(LangGetMessage("Runtime messages", 80, "Неправильно"), "$00000409");
    EXPECT_EQ(ReadCommonIni("Common", "LanguageID", ""), "$00000409");
    // An identifier the file lacks returns false and changes neither the current language nor the
    // stored one.
    EXPECT_FALSE(SelectChosenLanguage("$00000407"));
    EXPECT_EQ(LangCurrentId(), "$00000409");
    EXPECT_EQ(ReadCommonIni("Common", "LanguageID", ""), "$00000409");
}

} // namespace
} // namespace orv
