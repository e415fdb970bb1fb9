/*
 * Tests how TProgramLstFileItem reads one list line into ordered key/value pairs and normalises
 * Dir and Arc. It checks the paths, flags and lengths derived from those pairs, and how SetValue
 * keeps them in step. It also checks how an item compares with the installed version it is given
 * through OldItem.
 */
#include "installer/engine/lists/ProgramLstFileItem.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using TValues = TProgramLstFileItem::TValues;

TEST(ProgramLstFileItem, ReadsPairsAndNormalisesValues) {
    // The leading backslash is dropped from Dir, and the archive's extension becomes .zip on
    // reading.
    const TProgramLstFileItem item("prog.exe Dir=\\Bin St=LC arc=data.z0 LEN=12 Cond=NT");
    EXPECT_EQ(item.FileName(), "prog.exe");
    EXPECT_EQ(item.Dir(), "Bin");
    EXPECT_EQ(item.RelPath(), "Bin\\prog.exe");
    EXPECT_EQ(item.Arc(), "data.zip");
    EXPECT_EQ(item.Len(), "12");
    // Pairs keep their line order and the key spelling as written, with FileName stored as the
    // first pair.
    EXPECT_EQ(item.Values(), (TValues{{"FileName", "prog.exe"},
                                      {"Dir", "Bin"},
                                      {"St", "LC"},
                                      {"arc", "data.zip"},
                                      {"LEN", "12"},
                                      {"Cond", "NT"}}));
    // Looking a value up by key ignores case.
    EXPECT_EQ(item.Value("cond"), "NT");
}

TEST(ProgramLstFileItem, StopsAtTheFirstTokenThatIsNoKey) {
    // The quoted value keeps its space, but ';' is no key=value token, so reading stops there and
    // Dir=x is lost; the same happens after junk.
    const TProgramLstFileItem item("a.txt Caption=\"Мой файл\" ; Dir=x");
    EXPECT_EQ(item.Values(), (TValues{{"FileName", "a.txt"}, {"Caption", "Мой файл"}}));
    EXPECT_EQ(TProgramLstFileItem("a.txt St=v junk Dir=x").Dir(), "");
    // A missing closing quote takes the rest of the line.
    EXPECT_EQ(TProgramLstFileItem("a.txt Descr=\"x Dir=y").Value("Descr"), "x Dir=y");
    // A later pair of the same key replaces the value in its place.
    const TProgramLstFileItem twice("a.txt St=v Dir=d St=o");
    // St keeps second place, before Dir, even though its final value came last on the line.
    EXPECT_EQ(twice.Values(), (TValues{{"FileName", "a.txt"}, {"St", "o"}, {"Dir", "d"}}));
}

TEST(ProgramLstFileItem, ALineHoldsABoundedNumberOfKeys) {
    std::string line = "a.txt";
    // FileName plus 100 keys is more than the limit, so every pair past kMaxPairs is dropped, St
    // among them.
    for (int i = 0; i < 100; ++i)
        line += " k" + std::to_string(i) + "=v";
    line += " St=v";
    const TProgramLstFileItem item(line);
    EXPECT_EQ(item.Values().size(), TProgramLstFileItem::kMaxPairs);
    EXPECT_EQ(item.St(), "");
    // Keys already there are still replaced.
    EXPECT_EQ(TProgramLstFileItem(line + " k1=w").Value("k1"), "v");
}

TEST(ProgramLstFileItem, SetValueNormalisesAndKeepsTheFieldsInStep) {
    TProgramLstFileItem item("x.dll");
    // A leading forward slash is dropped as a backslash would be, and RelPath follows each change.
    item.SetValue("dir", "/Sub");
    item.SetValue("Dsk", "2");
    EXPECT_EQ(item.RelPath(), "Sub\\x.dll");
    EXPECT_EQ(item.Dsk(), "2");
    // An empty value removes the pair instead of storing an empty one.
    item.SetValue("Dir", "");
    EXPECT_EQ(item.RelPath(), "x.dll");
    EXPECT_EQ(item.Values(), (TValues{{"FileName", "x.dll"}, {"Dsk", "2"}}));
    // An empty archive stays empty instead of becoming ".zip".
    item.SetValue("Arc", "");
    EXPECT_EQ(item.Arc(), "");
}

TEST(ProgramLstFileItem, FlagsAndLengths) {
    // Only an upper-case D in St marks an item deleted, wherever the D stands.
    EXPECT_FALSE(TProgramLstFileItem("a St=d").Deleted());
    EXPECT_TRUE(TProgramLstFileItem("a St=vD").Deleted());
    // Len counts only when it is all digits, and it may go beyond 32 bits; a deleted item counts
    // zero whatever its Len.
    EXPECT_EQ(TProgramLstFileItem("a Len=abc").ItemLength(), 0);
    EXPECT_EQ(TProgramLstFileItem("a Len=12x").ItemLength(), 0);
    EXPECT_EQ(TProgramLstFileItem("a Len=5000000000").ItemLength(), 5000000000);
    EXPECT_EQ(TProgramLstFileItem("a Len=12 St=D").ItemLength(), 0);
    // St=tg meets kKeepDistrCopyFlags but neither of the other two flag sets.
    const TProgramLstFileItem item("a St=tg");
    EXPECT_TRUE(item.HasFlag(kKeepDistrCopyFlags));
    EXPECT_FALSE(item.HasFlag(kCheckDistrCopyFlags));
    EXPECT_FALSE(item.HasFlag(kReplaceAlwaysFlags));
    // Each run of backslashes in the caption collapses to one in the shortcut name.
    EXPECT_EQ(TProgramLstFileItem("a Caption=\"ОРВ\\\\\\Авто\\b\"").ShortcutName(), "ОРВ\\Авто\\b");
}

TEST(ProgramLstFileItem, CommonLocalAndSpecial) {
    // An item is common through St=C or a Dir of ..\COMMON, but a bare COMMON is not.
    EXPECT_TRUE(TProgramLstFileItem("a St=C").IsCommon());
    EXPECT_TRUE(TProgramLstFileItem("a Dir=..\\COMMON").IsCommon());
    EXPECT_FALSE(TProgramLstFileItem("a Dir=COMMON").IsCommon());
    // An item is local through St=L or a %windows% folder.
    EXPECT_TRUE(TProgramLstFileItem("a St=L").IsLocal());
    EXPECT_TRUE(TProgramLstFileItem("a Dir=%windows%").IsLocal());
    // Only some %NAME% folders count as special: %DAO% does, %TEMP% does not, and an unclosed %SYS
    // is no folder name at all.
    EXPECT_TRUE(TProgramLstFileItem("a Dir=%DAO%\\x").HasSpecialDir());
    EXPECT_FALSE(TProgramLstFileItem("a Dir=%TEMP%").HasSpecialDir());
    EXPECT_FALSE(TProgramLstFileItem("a Dir=%SYS").HasSpecialDir());
}

TEST(ProgramLstFileItem, ComparesWithTheInstalledVersion) {
    struct TCase {
        const char* Line;
        const char* Old; // nullptr: no old item
        bool Content;
        bool Flags;
        bool Shortcut;
    };
    // Content has changed when there is no old item or the CRC text differs, and the case of hex
    // digits counts. Equal OCRCs also count as unchanged. A deleted item changes flags only when
    // it has no old item. St and captions compare with case, but captions compare after backslash
    // runs collapse.
    const TCase cases[] = {
        {"a CRC=00000001", nullptr, true, false, false},
        {"a CRC=00000001 St=D", nullptr, false, true, false},
        {"a CRC=00000001 St=D", "a CRC=00000001 St=D", false, false, false},
        {"a CRC=00000001", "a CRC=00000001", false, false, false},
        {"a CRC=00000001", "a CRC=00000002", true, false, false},
        {"a CRC=0000000a", "a CRC=0000000A", true, false, false},
        {"a CRC=1 OCRC=7", "a CRC=2 OCRC=7", false, false, false},
        {"a CRC=1 OCRC=7", "a CRC=1", false, false, false},
        {"a CRC=1 OCRC=7", "a CRC=2", true, false, false},
        {"a St=v", "a St=V", false, true, false},
        {"a Caption=x\\\\y", "a Caption=x\\y", false, false, false},
        {"a Caption=x", "a Caption=X", false, false, true},
    };
    for (const TCase& test : cases) {
        TProgramLstFileItem item(test.Line);
        // The old item is built even when it goes unused, so OldItem points at a local that
        // outlives every check in this pass.
        const TProgramLstFileItem old(test.Old ? test.Old : "");
        item.OldItem = test.Old ? &old : nullptr;
        EXPECT_EQ(item.ContentChanged(), test.Content) << test.Line;
        EXPECT_EQ(item.FlagsChanged(), test.Flags) << test.Line;
        EXPECT_EQ(item.ShortcutChanged(), test.Shortcut) << test.Line;
    }
}

} // namespace
} // namespace orv
