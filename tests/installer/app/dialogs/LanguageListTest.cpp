/*
 * Checks that the language list built from the loaded language file has one row per record, with
 * native and English names looked up by locale identifier, and that the current-row and
 * chosen-language helpers map between rows and identifiers.
 */
#include "installer/app/dialogs/LanguageList.h"

#include "foundation/localisation/OrvLang.h"
#include "tests/foundation/LanguageFileBytes.h"
#include "tests/support/TestRoot.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace lngtest;

TEST(LanguageList, RowsHaveTheNativeAndEnglishNamesOfOurLocaleTable) {
    test::TTestRoot root;
    std::filesystem::create_directories(root.DriveC());
    // The file is written under the emulated C: drive so that LangSetLanguage can load it by the
    // path C:\orvsetup.lng; every record gets the same tiny text block, because only names and
    // identifiers are checked.
    std::ofstream(root.DriveC() / "orvsetup.lng", std::ios::binary)
        << LanguageFile({Record("Russian", "$00000419", TextBlock(u"\uFEFF[A]\r\n")),
                         Record("German", "$00000407", TextBlock(u"\uFEFF[A]\r\n")),
                         Record("Unknown", "$0000ABCD", TextBlock(u"\uFEFF[A]\r\n"))});
    ASSERT_TRUE(LangSetLanguage("C:\\orvsetup.lng", {}));

    const std::vector<TLanguageRow> rows = LanguageRows();

    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].NativeName, "Русский (Россия)");
    EXPECT_EQ(rows[0].EnglishName, "Russian");
    EXPECT_EQ(rows[0].Id, "$00000419");
    EXPECT_EQ(rows[1].NativeName, "Deutsch (Deutschland)");
    EXPECT_EQ(rows[1].EnglishName, "German");
    // A language we have no name for shows its identifier.
    EXPECT_EQ(rows[2].NativeName, "$0000ABCD");
    EXPECT_EQ(CurrentLanguageRow(rows), 0u) << "no current language: the first row";
    // An empty file path with an identifier switches only the current language, which makes
    // German's $00000407 at row 1 current.
    ASSERT_TRUE(LangSetLanguage({}, "$00000407"));
    EXPECT_EQ(CurrentLanguageRow(rows), 1u);
    EXPECT_EQ(ChosenLanguage(rows, 1), "$00000407");
    EXPECT_EQ(ChosenLanguage(rows, std::nullopt), std::nullopt);
    // Index 3 is one past the three rows, so like no selection it chooses no language.
    EXPECT_EQ(ChosenLanguage(rows, 3), std::nullopt);

    // A file that does not exist leaves no rows, and an empty row list has no current row.
    LangSetLanguage("C:\\none.lng", {});
    EXPECT_TRUE(LanguageRows().empty());
    EXPECT_EQ(CurrentLanguageRow({}), std::nullopt);
}

} // namespace
} // namespace orv
