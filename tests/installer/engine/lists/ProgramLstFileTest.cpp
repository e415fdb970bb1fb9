/*
 * Tests how TProgramLstFile reads a list from bytes or from disk into items in line order. It
 * checks the saturating total length, lookups by path and by name, and the distribution-name index
 * built on the list. It checks saving as a boxed header and aligned columns in code page 1251. It
 * also checks that TProgramLstFileItems keeps borrowed items sorted by name.
 */
#include "installer/engine/lists/ProgramLstFile.h"

#include "installer/engine/lists/DistrNameIndex.h"
#include "installer/engine/lists/ProgramLstFileItems.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <limits>

namespace orv {
namespace {

// Comments, blank lines, every line end, a duplicate path, a line that
// describes nothing, a trailing comment and bytes without a letter of their own.
const std::string kListBytes = "; comment\r\n"
                               "# also a comment\r\n"
                               "\r\n"
                               "  orvauto.exe  St=v    CRC=0A1B2C3D Len=  123456 Arc=orvauto.zip  "
                               "Caption=\"\xCE\xD0\xC2 \xC0\xE2\xF2\xEE\"\r\n"
                               "lib.dll Dir=\\Bin St=C\n"
                               "LIB.DLL dir=bin St=o\r"
                               "\"\" St=v\r\n"
                               "help.hlp Dir=..\\COMMON St=h ; tail\r\n"
                               "\x98\xFF.bin Len=3";

TEST(ProgramLstFile, ReadsTheLinesOfAList) {
    TProgramLstFile list;
    // Of the nine lines, the comments, the blank line and the line whose name is an empty quoted
    // string are skipped, which leaves five items; the duplicate path stays as an item of its own.
    list.LoadFromBytes(kListBytes);
    ASSERT_EQ(list.Count(), 5u);
    // The caption is read as code page 1251 and comes back as UTF-8.
    EXPECT_EQ(list.Item(0).Caption(), "ОРВ Авто");
    // Spaces after Len= are skipped.
    EXPECT_EQ(list.Item(0).Len(), "123456");
    EXPECT_EQ(list.Item(1).RelPath(), "Bin\\lib.dll");
    // The line before this one ended in LF alone and this one in CR alone, yet each is its own
    // item.
    EXPECT_EQ(list.Item(2).St(), "o");
    EXPECT_EQ(list.Item(3).Dir(), "..\\COMMON");
    EXPECT_EQ(list.Item(4).FileName(), "\u0098я.bin"); // 0x98 has no letter: U+0098
    // 123456 + 3 = 123459; items without a Len add nothing.
    EXPECT_EQ(list.TotalLength(), 123459);

    // Dir=\Bin and dir=bin both give a Bin folder, so the path matches items 1 and 2 without
    // regard to case, and the first of them wins.
    EXPECT_EQ(list.FindByRelPath("bin\\LIB.dll"), &list.Item(1));
    EXPECT_EQ(list.FindByRelPath("lib.dll"), nullptr);
    const TDistrNameIndex byDistrName(list);
    // Items 1 and 2 share a distribution name, and item 0 has no twin.
    EXPECT_EQ(byDistrName.FindOther(list.Item(1)), &list.Item(2));
    EXPECT_EQ(byDistrName.FindOther(list.Item(0)), nullptr);
    // Lookup by name ignores case.
    EXPECT_EQ(list.FindByName("ORVAUTO.EXE"), &list.Item(0));
    EXPECT_EQ(list.FindByName("lib.dll"), nullptr); // in a folder and not local
}

TEST(ProgramLstFile, TheTotalOfDamagedLengthsNeverOverflows) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    struct TCase {
        std::string Bytes;
        std::int64_t Total;
    };
    // The total clamps at the int64 maximum instead of wrapping: max + max + 2 stays at max, and
    // max-1 + 1 reaches it exactly.
    const TCase cases[] = {
        {"a Len=9223372036854775807\nb Len=9223372036854775807\nc Len=2", kLargest},
        {"a Len=9223372036854775807\nb Len=1", kLargest},
        {"a Len=9223372036854775806\nb Len=1", kLargest},
        {"a Len=-9223372036854775808\nb Len=-1\nc Len=7", 7}, // no length is negative
        {"a Len=9223372036854775808\nb Len=7", 7},            // beyond any length: not one
    };
    for (const TCase& c : cases) {
        TProgramLstFile list;
        list.LoadFromBytes(c.Bytes);
        EXPECT_EQ(list.TotalLength(), c.Total) << c.Bytes;
    }
}

TEST(ProgramLstFile, AHugeLineAndAnOpenQuoteAreReadByTheRules) {
    // The value runs 1 MiB with no closing quote, so it takes only the rest of its own line, and
    // the next line still reads normally.
    std::string bytes = "big.dat Descr=\"" + std::string(1 << 20, 'x') + "\r\nnext.dat St=v\r\n";
    TProgramLstFile list;
    list.LoadFromBytes(bytes);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Item(0).Value("Descr").size(), 1u << 20);
    EXPECT_EQ(list.Item(1).St(), "v");
}

TEST(ProgramLstFile, LinesEndAtEveryKindOfLineEnd) {
    struct TCase {
        std::string Bytes;
        std::vector<std::string> Names;
    };
    // CR LF, LF CR, a lone CR and a lone LF each end a line, and empty lines in between vanish. In
    // the last case b is no key=value token, and the line c=d gives an item named c.
    const std::vector<TCase> cases = {
        {"a\r\r\nb", {"a", "b"}}, {"a\n\rb\r", {"a", "b"}}, {"a\rb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n\r\n", {"a"}}, {"\r\n\n\r", {}},         {"a b\rc=d\n", {"a", "c"}},
    };
    for (const TCase& test : cases) {
        TProgramLstFile list;
        list.LoadFromBytes(test.Bytes);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list.Count(); ++i)
            names.push_back(list.Item(i).FileName());
        EXPECT_EQ(names, test.Names) << test.Bytes;
    }
}

TEST(ProgramLstFile, FindsPathsWithoutCaseAndTheFirstOfEqualOnes) {
    TProgramLstFile list;
    // Модуль.dll in Папка twice, in other cases; Ёлка.txt; Ґґ№€.bin; Елка.txt.
    list.LoadFromBytes("\xCC\xEE\xE4\xF3\xEB\xFC.dll Dir=\xCF\xE0\xEF\xEA\xE0 St=v\r\n"
                       "\xCC\xCE\xC4\xD3\xCB\xDC.DLL Dir=\\\xEF\xC0\xEF\xEA\xE0 St=o\r\n"
                       "\xA8\xEB\xEA\xE0.txt\r\n"
                       "\xA5\xB4\xB9\x88.bin\r\n"
                       "\xC5\xEB\xEA\xE0.txt\r\n");
    ASSERT_EQ(list.Count(), 5u);
    struct TCase {
        std::string_view Path;
        const TProgramLstFileItem* Expected;
    };
    // Case folding covers the code page 1251 letters outside the basic range, but Е and Ё stay
    // distinct. A shorter extension, a trailing backslash, a missing folder or an empty path finds
    // nothing.
    const TCase cases[] = {
        {"ПАПКА\\модуль.DLL", &list.Item(0)},
        {"папка\\МОДУЛЬ.dll", &list.Item(0)},
        {"ёЛКА.TXT", &list.Item(2)},
        {"ҐҐ№€.BIN", &list.Item(3)},
        {"ґґ№€.bin", &list.Item(3)},
        {"ЕЛКА.txt", &list.Item(4)},
        {"Папка\\Модуль.dl", nullptr},
        {"Папка\\Модуль.dll\\", nullptr},
        {"Модуль.dll", nullptr},
        {"", nullptr},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(list.FindByRelPath(test.Path), test.Expected) << test.Path;
}

// Thousands of adds make the path index grow past any small start. Each upper-case twin added
// later maps to the same path as its lower-case first, and the 100000-character name must hash and
// compare as well.
TEST(ProgramLstFile, AddedItemsAreFoundAsTheIndexGrows) {
    TProgramLstFile list;
    const std::string longName(100000, 'x');
    auto item = [](std::string name) {
        auto made = std::make_unique<TProgramLstFileItem>();
        made->SetValue("FileName", std::move(name));
        return made;
    };
    for (int i = 0; i < 3000; ++i)
        list.Add(item("файл" + std::to_string(i) + ".txt"));
    list.Add(item(longName));
    for (int i = 0; i < 3000; ++i)
        list.Add(item("ФАЙЛ" + std::to_string(i) + ".TXT"));
    ASSERT_EQ(list.Count(), 6001u);
    // Every mixed-case lookup returns the first item entered, 0 to 2999, and never its upper-case
    // twin at 3001 or later.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(list.FindByRelPath("Файл" + std::to_string(i) + ".Txt"),
                  &list.Item(static_cast<std::size_t>(i)))
            << i;
    EXPECT_EQ(list.FindByRelPath(std::string(100000, 'X')), &list.Item(3000));
    // Index 3000 holds the long name, so no item carries the number 3000.
    EXPECT_EQ(list.FindByRelPath("файл3000.txt"), nullptr);
    // A path changed after it was entered is still found by the old one.
    list.Item(0).SetValue("Dir", "Sub");
    EXPECT_EQ(list.FindByRelPath("файл0.txt"), &list.Item(0));
    // Clear empties the index along with the items.
    list.Clear();
    EXPECT_EQ(list.FindByRelPath("файл1.txt"), nullptr);
}

class ProgramLstFileOnDisk : public ::testing::Test {
protected:
    // This runs before each test, so the C: paths below reach the files that TTestRoot writes
    // under drive_c.
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(ProgramLstFileOnDisk, AListReadFromDiskHoldsItselfToo) {
    Root.Write("drive_c/D/Files.lst", kListBytes);
    // Opening by path finds the file even though its case differs. It adds an item for the list
    // file itself with St=S and keeps the path as given.
    const TProgramLstFile list("C:\\d\\files.lst");
    ASSERT_EQ(list.Count(), 6u);
    EXPECT_EQ(list.Item(5).FileName(), "files.lst");
    EXPECT_EQ(list.Item(5).St(), "S");
    EXPECT_EQ(list.FileName, "C:\\d\\files.lst");

    // A missing file gives an empty list, but its path is still recorded.
    const TProgramLstFile missing("C:\\d\\other.lst");
    EXPECT_EQ(missing.Count(), 0u);
    EXPECT_EQ(missing.FileName, "C:\\d\\other.lst");

    TProgramLstFile plain;
    // With both of these arguments false, no item is added for the list file and no path is
    // recorded.
    plain.Load("C:\\D\\FILES.LST", false, false);
    EXPECT_EQ(plain.Count(), 5u);
    EXPECT_EQ(plain.FileName, "");
}

TEST_F(ProgramLstFileOnDisk, SavesInColumnsInCodePage1251) {
    TProgramLstFile list;
    list.LoadFromBytes("orvauto.exe St=v CRC=0A1B2C3D Len=123456 Arc=orvauto.z "
                       "Caption=\"\xCE\xD0\xC2 \xC0\xE2\xF2\xEE\"\r\n"
                       "old.dll St=D\r\n"
                       "\"my file.txt\" Descr=short Dir=\"Program Data\" Params=-x\r\n");
    list.Item(2).SetValue("Params", "\"-q\"");
    std::filesystem::create_directories(Root.DriveC() / "D");
    // Only the keys in kDistributionKeys are written, for the items the filter lets through, so
    // old.dll, marked deleted, is left out. The version and the UTF-8 program name fill the
    // header.
    list.Save(
        "C:\\D\\out.lst", kDistributionKeys,
        [](const TProgramLstFileItem& item) { return !item.Deleted(); }, "6.01",
        "\xD0\x9E\xD0\xA0\xD0\x92 Auto", kDistributionWidths);
    const std::string bytes = test::ReadFile(Root.DriveC() / "D" / "out.lst");

    // The box is 81 bytes wide. Each title line is ';*', the centred text and '*', so 78 columns
    // remain for text. A 47-byte title leaves 31 spaces, split 15 on the left and 16 on the right,
    // and a 16-byte title gets 31 spaces on each side.
    const std::string rule = ";" + std::string(80, '*') + "\r\n";
    const std::string expectedStart =
        rule + ";*" + std::string(31, ' ') +
        "\xCE\xD0\xC2-\xC4\xE8\xF1\xF2\xF0\xE8\xE1\xFC\xFE\xF2\xEE\xF0" + std::string(31, ' ') +
        "*\r\n" + ";*" + std::string(15, ' ') +
        "\xD1\xEF\xE8\xF1\xEE\xEA \xF4\xE0\xE9\xEB\xEE\xE2 "
        "\xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB \"\xCE\xD0\xC2 Auto\", \xE2\xE5\xF0\xF1\xE8\xFF "
        "6.01" +
        std::string(16, ' ') + "*\r\n";
    ASSERT_EQ(bytes.substr(0, expectedStart.size()), expectedStart);

    // The maker's notice line is boxed like the others.
    const std::size_t notice = expectedStart.size();
    // Only the frame and width of the notice line are checked, not its text.
    const std::size_t noticeEnd = bytes.find("\r\n", notice);
    ASSERT_EQ(noticeEnd - notice, 81u);
    EXPECT_EQ(bytes.substr(notice, 2), ";*");
    EXPECT_EQ(bytes[noticeEnd - 1], '*');

    // A closing rule and a blank line come before the items. In the first item St is padded to its
    // column and Len is right-aligned, and the .z archive was read as .zip. In the third item the
    // values are quoted and Dir comes before Descr in key order, while Params, set to an already
    // quoted value, is not quoted twice.
    const std::string expectedEnd =
        rule + "\r\n" +
        "orvauto.exe  St=v    CRC=0A1B2C3D Len=  123456 Arc=orvauto.zip  "
        "Caption=\"\xCE\xD0\xC2 \xC0\xE2\xF2\xEE\"\r\n"
        "\"my file.txt\" Dir=\"Program Data\" Descr=\"short\" Params=\"-q\"\r\n";
    EXPECT_EQ(bytes.substr(noticeEnd + 2), expectedEnd);
}

TEST_F(ProgramLstFileOnDisk, ALongTitleIsCutAndNoVersionEndsAfterTheName) {
    TProgramLstFile list;
    const std::string text = list.Text({}, {}, "", std::string(100, 'n'), {});
    // This takes the second title line, which is cut to 81 characters. That is ';*', the
    // 25-character lead-in, 53 of the 100 letters of the name and '*', so both the closing quote
    // and the padding are lost.
    const std::size_t second = text.find("\r\n", text.find("\r\n") + 2) + 2;
    EXPECT_EQ(text.substr(second, text.find("\r\n", second) - second),
              ";*Список файлов программы \"" + std::string(53, 'n') + "*");
    // With a version the name is followed by the version words, and without one only the closing
    // quote and a space follow it.
    EXPECT_NE(TProgramLstFile().Text({}, {}, "1", "P", {}).find("\"P\", версия 1 "),
              std::string::npos);
    EXPECT_NE(TProgramLstFile().Text({}, {}, "", "P", {}).find("\"P\" "), std::string::npos);
}

// Items sort by name without regard to case, and an item equal to ones already held goes in front
// of them. IndexOf gives the first matching position, or the count when the name is absent.
TEST(ProgramLstFileItems, KeepsItemsSortedWithDuplicates) {
    TProgramLstFile list;
    list.LoadFromBytes("b.txt\r\nA.txt\r\na.TXT St=x\r\nc.txt\r\n");
    TProgramLstFileItems items;
    for (std::size_t i = 0; i < list.Count(); ++i)
        items.Add(list.Item(i));
    ASSERT_EQ(items.Count(), 4u);
    EXPECT_EQ(&items.Item(0), &list.Item(2)); // the later duplicate goes before
    EXPECT_EQ(&items.Item(1), &list.Item(1));
    EXPECT_EQ(&items.Item(2), &list.Item(0));
    EXPECT_EQ(items.IndexOf("A.TXT"), 0u);
    EXPECT_EQ(items.IndexOf("c.txt"), 3u);
    EXPECT_EQ(items.IndexOf("d.txt"), 4u);

    // Added after a read: sorted in among the others, again before its equals.
    TProgramLstFile more;
    more.LoadFromBytes("C.TXT\r\nB.TXT\r\n");
    // C.TXT lands before c.txt and B.TXT before b.txt, and each shifts the items behind it up by
    // one.
    items.Add(more.Item(0));
    items.Add(more.Item(1));
    ASSERT_EQ(items.Count(), 6u);
    EXPECT_EQ(&items.Item(2), &more.Item(1));
    EXPECT_EQ(&items.Item(3), &list.Item(0));
    EXPECT_EQ(&items.Item(4), &more.Item(0));
    EXPECT_EQ(&items.Item(5), &list.Item(3));
    EXPECT_EQ(items.IndexOf("b.txt"), 2u);
    items.Clear();
    EXPECT_EQ(items.Count(), 0u);
}

} // namespace
} // namespace orv
