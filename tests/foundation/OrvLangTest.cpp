/*
 * Tests the global language state. LangSetLanguage loads a language file into a shared list,
 * appending to what earlier calls loaded, and selects a current language by identifier. Lookups
 * then read that language's texts, fall back to the given default, and unescape #N character codes
 * either way. Selecting a language also rewrites DialogTexts from its Dialogs section. The list,
 * current language and dialog texts are process-wide, so the fixture resets them before and after
 * each test by loading a file that does not exist and restoring TDialogTexts.
 */
#include "foundation/localisation/OrvLang.h"

#include "LanguageFileBytes.h"
#include "foundation/core/Errors.h"
#include "foundation/core/Zlib.h"
#include "foundation/localisation/DialogConsts.h"
#include "foundation/localisation/LocaleNames.h"
#include "platform/text/Utf16.h"
#include "tests/support/ScratchEnvironment.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace lngtest;

// Each test starts without languages and with the Russian dialog texts, in a
// directory of its own.
class OrvLang : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = Scratch.Path();
        // A file that does not exist clears every language, and an empty id leaves none current.
        LangSetLanguage((Dir / "none.lng").string(), {});
        DialogTexts() = TDialogTexts();
    }
    void TearDown() override {
        LangSetLanguage((Dir / "none.lng").string(), {});
        DialogTexts() = TDialogTexts();
    }

    // Writes the bytes in binary mode and returns the full path, ready to pass to LangSetLanguage.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
        return (Dir / name).string();
    }
    std::string
    WriteLanguages(const std::string& name,
                   const std::vector<std::pair<std::string, std::u16string>>& languages) {
        std::vector<std::string> records;
        // Each text starts with U+FEFF because the reader drops the first character of every text.
        // Every record is named "Name".
        for (const auto& [id, text] : languages)
            records.push_back(Record("Name", id, TextBlock(u"\uFEFF" + text)));
        return Write(name, LanguageFile(records));
    }

    // Its own emulated machine too: language files are opened through it.
    test::TScratchEnvironment Scratch;
    std::filesystem::path Dir;
};

TEST_F(OrvLang, WithoutLanguageDefaultsAreUnescaped) {
    // #13#10 becomes CR LF, #32 a space and #160 a no-break space. The expected text shows "#322"
    // read as #32 followed by the digit 2.
    EXPECT_EQ(LangGetMessage("Runtime messages", 104, "Завершение установки программы"),
              "Завершение установки программы");
    EXPECT_EQ(LangGetText("Information", "Key", "Строка 1#13#10Строка#322#160!"),
              "Строка 1\r\nСтрока 2\u00A0!");
    EXPECT_EQ(LangCurrentId(), "");
    EXPECT_EQ(LangCount(), 0u);
    EXPECT_FALSE(LangIsAvailable("$00000419"));
}

TEST_F(OrvLang, LooksUpTheCurrentLanguage) {
    // Spaces around keys and section names and after the value are trimmed, and names match in any
    // case. The empty value of 105 is tested below.
    const auto file =
        WriteLanguages("orvsetup.lng", {{"$00000409", u"[Runtime messages]\r\n"
                                                      u" 104 = Finishing#32setup#13#10 \r\n"
                                                      u"105=\r\n"
                                                      u"[  TMainForm ]\r\n"
                                                      u"Caption=Setup#160ORV\r\n"}});
    ASSERT_TRUE(LangSetLanguage(file, "$00000409"));
    EXPECT_EQ(LangCurrentId(), "$00000409");
    EXPECT_EQ(LangGetMessage("RUNTIME MESSAGES", 104, "Завершение"), "Finishing setup\r\n");
    // An empty value counts as absent, so the default is returned, unescaped.
    EXPECT_EQ(LangGetMessage("Runtime messages", 105, "Пустое#32значение"), "Пустое значение");
    EXPECT_EQ(LangGetMessage("Runtime messages", 106, "Нет ключа"), "Нет ключа");
    EXPECT_EQ(LangGetMessage("Other", 104, "Нет раздела"), "Нет раздела");
    EXPECT_EQ(LangGetText("tmainform", "caption", "ОРВ"), "Setup\u00A0ORV");
}

TEST_F(OrvLang, ChoosesTheLanguageByIdentifier) {
    const auto file = WriteLanguages(
        "orvsetup.lng", {{"$00000409", u"[S]\r\n1=English"}, {"$00000407", u"[S]\r\n1=Deutsch"}});
    // Loading without an id lists both languages but selects none. Later calls with an empty path
    // keep the list and only change the selection.
    EXPECT_TRUE(LangSetLanguage(file, {}));
    EXPECT_EQ(LangCurrentId(), "");
    EXPECT_EQ(LangCount(), 2u);
    EXPECT_TRUE(LangSetLanguage({}, "$00000407"));
    EXPECT_EQ(LangGetMessage("S", 1, "Русский"), "Deutsch");
    // A language the list lacks leaves none current.
    EXPECT_FALSE(LangSetLanguage({}, "$00000419"));
    EXPECT_EQ(LangCurrentId(), "");
    EXPECT_EQ(LangGetMessage("S", 1, "Русский"), "Русский");
    // A missing file forgets every language.
    EXPECT_FALSE(LangSetLanguage((Dir / "missing.lng").string(), "$00000409"));
    EXPECT_EQ(LangCount(), 0u);
    // A directory fails like a missing file.
    EXPECT_FALSE(LangSetLanguage(Dir.string(), {})); // a directory is no file either
}

TEST_F(OrvLang, SecondFileWithTheSameIdentifierLosesToTheFirst) {
    const auto setup = WriteLanguages("orvsetup.lng", {{"$00000409", u"[S]\r\n1=setup"}});
    const auto distr = WriteLanguages(
        "orvdistr.lng", {{"$00000409", u"[S]\r\n1=distr"}, {"$00000422", u"[S]\r\n1=distr uk"}});
    ASSERT_TRUE(LangSetLanguage(setup, {}));
    // The second file is appended, giving three entries. For the duplicate $00000409 the first
    // loaded wins, while $00000422, which only the second file has, is still found.
    ASSERT_TRUE(LangSetLanguage(distr, "$00000409"));
    EXPECT_EQ(LangCount(), 3u);
    EXPECT_EQ(LangGetMessage("S", 1, "-"), "setup");
    ASSERT_TRUE(LangSetLanguage({}, "$00000422"));
    EXPECT_EQ(LangGetMessage("S", 1, "-"), "distr uk");
}

TEST_F(OrvLang, DamagedFileRaisesItsErrorAndKeepsWhatWasRead) {
    const std::string good = Record("A", "$00000409", TextBlock(u"\uFEFF[S]\r\n1=a"));
    const std::string bytes = LanguageFile({good, good});
    // Cutting three bytes off breaks the second record. The first language is kept, none becomes
    // current, and EReadError escapes.
    const auto truncated = Write("truncated.lng", bytes.substr(0, bytes.size() - 3));
    EXPECT_THROW(LangSetLanguage(truncated, "$00000409"), EReadError);
    EXPECT_EQ(LangCount(), 1u);
    EXPECT_EQ(LangCurrentId(), "");

    std::string corrupt = bytes;
    // The second block's zlib header: after its record's name, identifier,
    // block length and uncompressed length.
    corrupt[12 + good.size() + (4 + 1) + (4 + 9) + 4 + 4 + 1] ^= 0x55;
    // The flipped byte is the second byte of that zlib header, so its check fails. The corrupt
    // file's first language is added to the one left from the truncated file, giving two.
    EXPECT_THROW(LangSetLanguage(Write("corrupt.lng", corrupt), {}), EDecompressionError);
    EXPECT_EQ(LangCount(), 2u);

    auto wrongMagic = bytes;
    wrongMagic[0] = 'X';
    // A wrong magic returns true and adds nothing, so the count stays at two.
    EXPECT_TRUE(LangSetLanguage(Write("magic.lng", wrongMagic), {})); // adds nothing, no error
    EXPECT_EQ(LangCount(), 2u);
}

TEST_F(OrvLang, DialogTextsFollowTheLanguage) {
    const auto file =
        WriteLanguages("orvsetup.lng", {{"$00000409", u"[Dialogs]\r\n6=&Yes\r\n9=&Help\r\n"
                                                      u"21=Really#32cancel?\r\n"},
                                        {"$00000407", u"[Dialogs]\r\n7=&Nein\r\n"}});
    ASSERT_TRUE(LangSetLanguage(file, "$00000409"));
    // A reference, so the checks after each later LangSetLanguage see DialogTexts as updated in
    // place.
    const TDialogTexts& texts = DialogTexts();
    EXPECT_EQ(texts.Yes, "&Yes");
    EXPECT_EQ(texts.Help, "&Help");
    EXPECT_EQ(texts.HelpCaption, "&Help"); // one number serves both
    EXPECT_EQ(texts.CancelQuestion, "Really cancel?");
    // A number this language lacks keeps the Russian default.
    EXPECT_EQ(texts.No, "&Нет");
    // A language without a text keeps the earlier translation.
    ASSERT_TRUE(LangSetLanguage({}, "$00000407"));
    EXPECT_EQ(texts.Yes, "&Yes");
    EXPECT_EQ(texts.No, "&Nein");
    EXPECT_FALSE(LangSetLanguage({}, "$00000419"));
    EXPECT_EQ(texts.No, "&Nein");
}

TEST_F(OrvLang, DialogTextNumbersCoverEveryText) {
    std::string section = "[Dialogs]\r\n";
    char line[16];
    // Numbers 2 to 29 each get a value naming their own number, e.g. 7 gives "T07". Each entry of
    // kDialogTextNumbers must therefore find its own number's text in the member it points to.
    for (int number = 2; number <= 29; ++number) {
        std::snprintf(line, sizeof line, "%d=T%02d\r\n", number, number);
        section += line;
    }
    ASSERT_TRUE(LangSetLanguage(
        WriteLanguages("orvsetup.lng", {{"$00000409", Utf8ToUtf16(section)}}), "$00000409"));
    for (const TDialogTextNumber& entry : kDialogTextNumbers) {
        char expected[8];
        std::snprintf(expected, sizeof expected, "T%02d", entry.Number);
        EXPECT_EQ(DialogTexts().*entry.Text, expected);
    }
}

TEST_F(OrvLang, FormatsMessagesWithoutTrustingTheTranslation) {
    const auto file =
        WriteLanguages("orvsetup.lng", {{"$00000409", u"[Runtime messages]\r\n"
                                                      u"230=File errors - %d. Continue?\r\n"
                                                      u"231=File %d not found\r\n"
                                                      u"232=Copy %s to %s\r\n"}});
    ASSERT_TRUE(LangSetLanguage(file, "$00000409"));
    // The translation has one %d and the argument list holds the integer 3, so the translation is
    // used.
    EXPECT_EQ(LangFormatMessage("Runtime messages", 230, "Ошибки - %d. Продолжить ?", {3}),
              "File errors - 3. Continue?");
    // A translation that does not fit the arguments gives way to the default.
    EXPECT_EQ(LangFormatMessage("Runtime messages", 231, "Файл %s не найден", {"a.txt"}),
              "Файл a.txt не найден");
    // LangFormatText takes the key as a string. The translation's two %s do not fit the single
    // argument, so the default is formatted.
    EXPECT_EQ(LangFormatText("Runtime messages", "232", "Копировать %s", {"a"}), "Копировать a");
    // When neither fits, the text says so.
    EXPECT_EQ(LangFormatMessage("Other", 1, "Ошибка %d#32в %s", {}),
              "Ошибка [No argument for format '%d'] в [No argument for format '%s']");
}

TEST_F(OrvLang, StartLanguagePrefersStoredThenUserThenEnglish) {
    const auto both =
        WriteLanguages("both.lng", {{"$00000419", u""}, {"$00000409", u""}, {"$00000407", u""}});
    const auto noEnglish = WriteLanguages("noenglish.lng", {{"$00000419", u""}});
    const auto german = WriteLanguages("german.lng", {{"$00000407", u""}});
    struct {
        std::string File;
        std::string Stored;
        std::uint32_t User;
        bool Available;
        std::string Id;
        std::string Current;
    } const cases[] = {
        {both, "$00000407", 0x0419, true, "$00000407", "$00000407"},
        {both, "", 0x0407, true, "$00000407", "$00000407"},
        {both, "", 0x0422, false, "$00000409", "$00000409"},
        {both, "$0000FFFF", 0x0407, false, "$00000409", "$00000409"},
        {noEnglish, "", 0x0422, false, "$00000419", "$00000419"},
        {german, "", 0x0422, false, "$00000419", ""},
    };
    for (const auto& test : cases) {
        // Each case starts from an empty list, since loading appends.
        LangSetLanguage((Dir / "none.lng").string(), {});
        const TLangStartChoice choice = LangChooseStartLanguage(test.File, test.Stored, test.User);
        EXPECT_TRUE(choice.HasLanguages);
        EXPECT_EQ(choice.Available, test.Available) << test.File << test.Stored;
        EXPECT_EQ(choice.Id, test.Id) << test.File << test.Stored;
        EXPECT_EQ(LangCurrentId(), test.Current) << test.File << test.Stored;
    }
    LangSetLanguage((Dir / "none.lng").string(), {});
    // Both a missing file and a file with zero records report no languages.
    EXPECT_FALSE(LangChooseStartLanguage((Dir / "missing.lng").string(), "", 0x0419).HasLanguages);
    EXPECT_FALSE(
        LangChooseStartLanguage(Write("empty.lng", LanguageFile({})), "", 0x0419).HasLanguages);
}

TEST_F(OrvLang, LocaleInfoNamesTheLanguagesOfTheList) {
    // For an identifier that LocaleInfo cannot name, LangLocaleInfo returns the identifier itself,
    // as the "$7777" item shows.
    ASSERT_TRUE(LangSetLanguage(
        WriteLanguages("orvsetup.lng", {{"$00000419", u""}, {"$00000C0A", u""}, {"$7777", u""}}),
        {}));
    const TOrvLanguagesFile& list = LangLanguages();
    EXPECT_EQ(LangLocaleInfo(list.Item(0), kLocaleEnglishLanguageName), "Russian");
    EXPECT_EQ(LangLocaleInfo(list.Item(1), kLocaleLanguageName), "Español (España)");
    EXPECT_EQ(LangLocaleInfo(list.Item(2), kLocaleEnglishLanguageName), "$7777");
}

} // namespace
} // namespace orv
