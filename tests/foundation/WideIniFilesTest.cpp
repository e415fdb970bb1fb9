/*
 * Checks the in-memory INI reader. Lines are loaded with SetStrings and looked up with ReadString,
 * which falls back to its default, or with FindValue, which yields no value when a section or name
 * is absent. The cases cover case-insensitive matching of Cyrillic as well as Latin names, which
 * duplicate wins, the syntax of section, comment and name=value lines, and the replacement of the
 * whole contents.
 */
#include "foundation/localisation/WideIniFiles.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Returned by value, so each test builds a reader with contents of its own.
TWideMemIniFile Ini(const std::vector<std::string>& lines) {
    TWideMemIniFile ini;
    ini.SetStrings(lines);
    return ini;
}

TEST(WideMemIniFile, FindsSectionsAndNamesWithoutRegardToCase) {
    const auto ini = Ini({"[Runtime Messages]", "104=Завершение", "[Окно]", "Кнопка=Да"});
    EXPECT_EQ(ini.ReadString("RUNTIME messages", "104", "-"), "Завершение");
    EXPECT_EQ(ini.ReadString("окно", "КНОПКА", "-"), "Да");
    EXPECT_EQ(ini.ReadString("ОКНО", "кнопка", "-"), "Да");
}

TEST(WideMemIniFile, LaterDuplicatesWin) {
    const auto ini = Ini({"[Dialogs]", "6=first", "6=second", "7=only in first section",
                          "[DIALOGS]", "6=third section", "[dialogs]", "8=last section"});
    // The later section hides the earlier one whole; inside it the later name wins.
    EXPECT_EQ(ini.ReadString("Dialogs", "8", "-"), "last section");
    // Names from earlier same-named sections, 6 and 7 here, are not merged into the last one, so
    // both give the default.
    EXPECT_EQ(ini.ReadString("Dialogs", "6", "-"), "-");
    EXPECT_EQ(ini.ReadString("Dialogs", "7", "-"), "-");
    const auto keys = Ini({"[S]", "Key=first", "KEY=second"});
    EXPECT_EQ(keys.ReadString("s", "key", "-"), "second");
}

TEST(WideMemIniFile, AppliesTheLineSyntax) {
    const auto ini = Ini({
        "104=before any section",
        "[  Runtime messages  ]",
        "   104   =   Завершение установки   ",
        "\t; 105=a comment",
        "",
        "a line without equals",
        "empty=",
        "eq=a=b",
        "=nameless",
    });
    EXPECT_EQ(ini.ReadString("Runtime messages", "104", "-"), "Завершение установки");
    EXPECT_EQ(ini.ReadString("Runtime messages", "105", "-"), "-");
    EXPECT_EQ(ini.ReadString("Runtime messages", "a line without equals", "-"), "-");
    // An empty value is present, unlike a missing name; FindValue tells the two apart where
    // ReadString would not.
    EXPECT_EQ(ini.FindValue("Runtime messages", "empty"), std::optional<std::string_view>(""));
    EXPECT_EQ(ini.ReadString("Runtime messages", "eq", "-"), "a=b");
    EXPECT_EQ(ini.ReadString("Runtime messages", "", "-"), "nameless");
    // A line before any section is not filed under the empty section name, which only "[]" opens,
    // as the next test shows.
    EXPECT_FALSE(ini.FindValue("", "104"));
    EXPECT_FALSE(ini.FindValue("Nothing", "104"));
}

TEST(WideMemIniFile, BracketsMustOpenAndCloseTheLine) {
    const auto ini = Ini({"[", "x=1", "[A] tail", "y=2", "[]", "z=3"});
    // A lone "[" opens no section, so x is filed under none.
    EXPECT_FALSE(ini.FindValue("", "x"));
    EXPECT_EQ(ini.ReadString("", "z", "-"), "3");
    // A header with text after the closing bracket opens no section named A.
    EXPECT_FALSE(ini.FindValue("A", "y"));
}

TEST(WideMemIniFile, SetStringsReplacesTheContents) {
    auto ini = Ini({"[A]", "x=1"});
    ini.SetStrings({"[B]", "y=2"});
    EXPECT_FALSE(ini.FindValue("A", "x"));
    EXPECT_EQ(ini.ReadString("B", "y", "-"), "2");
}

} // namespace
} // namespace orv
