/*
 * Checks ParseVersionInfo and ReadVersionInfo on PE images built by test fixtures, on files
 * without version data, on damaged images and on the test binary itself. Parsing yields the fixed
 * file version words and the strings of the chosen table, keyed without regard to case. A missing
 * resource gives an empty result. A damaged image throws EWinError with kErrorBadExeFormat and the
 * file name.
 */
#include "platform/resources/VersionInfo.h"

#include "platform/machine/EmulatedRoot.h"
#include "platform/system/ModuleFile.h"
#include "platform/system/WinError.h"
#include "tests/support/PeFixture.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::TPeLayout;

// The translation pair 0x0419 and 1251, where 1251 is 0x04E3, selects the table written in lower
// case as 041904e3. The 040904E4 table holds a wrong value, to show that it is passed over.
std::string Russian() {
    return test::PeWithVersion(test::VersionResource(
        0x00050009, 0x00010002, std::pair{0x0419, 1251},
        {{u"040904E4", {{u"FileVersion", u"wrong table"}}},
         {u"041904e3", {{u"FileVersion", u"5.9.1.2"}, {u"ProductName", u"Расчёт платежей"}}}}));
}

TEST(VersionInfo, ReadsTheFirstTranslationOfAPeFile) {
    const auto info = ParseVersionInfo(Russian(), "C:\\orvauto.exe");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->HasFixed);
    EXPECT_EQ(info->FileVersionMS, 0x00050009u);
    EXPECT_EQ(info->FileVersionLS, 0x00010002u);
    // Looked up as FILEVERSION though stored as FileVersion, because the keys compare without
    // case.
    EXPECT_EQ(info->Strings.at("FILEVERSION"), "5.9.1.2");
    EXPECT_EQ(info->Strings.at("ProductName"), "Расчёт платежей");
}

TEST(VersionInfo, WithoutTranslationsTheUsEnglishTableCounts) {
    const auto english =
        ParseVersionInfo(test::PeWithVersion(test::VersionResource(
                             1, 2, std::nullopt, {{u"040904E4", {{u"ProductVersion", u"1.02"}}}})),
                         "x");
    EXPECT_EQ(english->Strings.at("ProductVersion"), "1.02");
    // A translation with no matching table still yields the fixed part but no strings, rather than
    // falling back to 040904E4.
    const auto missing = ParseVersionInfo(
        test::PeWithVersion(test::VersionResource(1, 2, std::pair{0x0407, 1252},
                                                  {{u"040904E4", {{u"ProductVersion", u"1"}}}})),
        "x");
    EXPECT_TRUE(missing->HasFixed);
    EXPECT_TRUE(missing->Strings.empty());
}

TEST(VersionInfo, FilesWithoutVersionsHaveNone) {
    const test::TTestRoot root;
    EmulatedRoot();
    // An MZ header whose offset at 0x3C leads into zeros instead of a PE image.
    std::string dos(0x80, '\0');
    dos[0] = 'M', dos[1] = 'Z', dos[0x3C] = 0x70;
    for (const std::string& bytes :
         {std::string(), std::string("plain text"), dos, test::ReadFile("/bin/true")})
        EXPECT_FALSE(ParseVersionInfo(bytes, "x"));
    EXPECT_FALSE(ReadVersionInfo("C:\\missing.exe"));
    EXPECT_FALSE(ReadVersionInfo("C:\\windows"));
}

TEST(VersionInfo, ADamagedPeFileIsReportedWithItsName) {
    const std::string good = Russian();
    // Takes bytes by value, so each damaged case is a changed copy of good.
    const auto put = [](std::string bytes, std::size_t at, std::uint32_t value) {
        test::Put32(bytes, at, value);
        return bytes;
    };
    // Truncated images, plus out-of-range sizes and offsets in the headers, the resource tree, the
    // data entry and the version block.
    const std::string damaged[] = {
        good.substr(0, TPeLayout::SectionTable + 20),
        good.substr(0, good.size() - 8),
        put(good, TPeLayout::OptionalSizeField, 0xFFFF),
        put(good, TPeLayout::Optional, 0x0107),
        put(good, TPeLayout::ResourceDirectory, 0x5000),
        put(good, TPeLayout::Resources + 12, 0xFFFF0000),
        put(good, TPeLayout::Resources + 20, 0x80000000 | 0x7FFFFF00),
        put(good, TPeLayout::DataEntry + 4, 0x7FFFFFFF),
        put(good, TPeLayout::Version, 0x00347FFF),
        put(good, TPeLayout::Version + 40, 0xFFFFFFFF),
    };
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        try {
            ParseVersionInfo(damaged[i], "C:\\bad.exe");
            ADD_FAILURE() << "case " << i;
        } catch (const EWinError& error) {
            EXPECT_EQ(error.Code, kErrorBadExeFormat);
            // rfind at position 0 tests only for this prefix.
            EXPECT_EQ(std::string(error.what()).rfind("Файл \"C:\\bad.exe\" повреждён: ", 0), 0u)
                << error.what();
        }
    }
}

TEST(VersionInfo, OurOwnExecutableCarriesItsVersionNote) {
    const test::TTestRoot root;
    const auto info = ReadVersionInfo(ModuleFileName());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->FileVersionMS, 0x00060002u);
    EXPECT_EQ(info->FileVersionLS, 0x00030004u);
    EXPECT_EQ(info->Strings.at("FileVersion"), "6.2.3.4");
    EXPECT_EQ(info->Strings.at("ProductVersion"), "6.02");
    EXPECT_EQ(info->Strings.at("ProductName"), "Комплекс программ ООО \"ОРВ\"");
    EXPECT_EQ(info->Strings.at("OriginalFilename"), "platform_tests");

    // The same bytes with the note's data size pointing past its section.
    std::string bytes = test::ReadFile("/proc/self/exe");
    const std::size_t type = bytes.find(std::string("\x01\0\0\0ORV\0", 8));
    ASSERT_NE(type, std::string::npos);
    test::Put32(bytes, type - 4, 0xFFFF);
    EXPECT_THROW(ParseVersionInfo(bytes, "self"), EWinError);
    // Half of the file cuts the image short, and that must throw as well.
    EXPECT_THROW(ParseVersionInfo(bytes.substr(0, bytes.size() / 2), "self"), EWinError);
}

} // namespace
} // namespace orv
