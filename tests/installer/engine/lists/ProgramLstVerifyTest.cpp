/*
 * Checks TProgramLstFileItem::Verify against a real file whose target path is set by hand rather
 * than through TargetFor. Verify reports missing files, length and CRC mismatches, and passes
 * items marked deleted or unchanged from an older list.
 */
#include "foundation/core/Errors.h"
#include "installer/engine/lists/ProgramLstFileItem.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class ProgramLstVerify : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Root.Write("drive_c/ORV/AUTO/a.txt", "abc"); // CRC-32 352441C2
    }
    // The message of the failed check, or "" when it passed.
    static std::string Failure(const TProgramLstFileItem& item) {
        try {
            item.Verify();
            return "";
        } catch (const EOrvError& error) {
            return error.what();
        }
    }
    // Sets TargetPath directly so Verify checks the given path; an empty target makes the message
    // name the file as the list does.
    static TProgramLstFileItem At(std::string_view line, std::string target) {
        TProgramLstFileItem item(line);
        item.TargetPath = std::move(target);
        return item;
    }
    test::TTestRoot Root;
};

TEST_F(ProgramLstVerify, ReportsTheFirstDifference) {
    const std::string file = "C:\\ORV\\AUTO\\a.txt";
    EXPECT_EQ(Failure(At("a.txt Len=3 CRC=352441C2", file)), "");
    EXPECT_EQ(Failure(At("a.txt Len=4 CRC=352441C2", file)),
              "Несоответствие длины файла: \"C:\\ORV\\AUTO\\a.txt\"");
    // A lowercase CRC in the list does not match the file's.
    EXPECT_EQ(Failure(At("a.txt Len=3 CRC=352441c2", file)),
              "Несоответствие CRC-файла: \"C:\\ORV\\AUTO\\a.txt\"");
    EXPECT_EQ(Failure(At("b.txt Len=3 CRC=352441C2", "C:\\ORV\\AUTO\\b.txt")),
              "Файл\u00A0C:\\ORV\\AUTO\\b.txt\u00A0не\u00A0найден");
    EXPECT_EQ(Failure(At("b.txt Len=3", "")), "Файл\u00A0b.txt\u00A0не\u00A0найден");
    // A folder at the target counts as not found.
    EXPECT_EQ(Failure(At("AUTO Len=0", "C:\\ORV\\AUTO")),
              "Файл\u00A0C:\\ORV\\AUTO\u00A0не\u00A0найден");

    TProgramLstFileItem checked = At("a.txt Len=3 CRC=352441C2", file);
    // CheckPath, once set, is the path that is checked and named.
    checked.CheckPath = "C:\\ORV\\AUTO\\installed.txt";
    EXPECT_EQ(Failure(checked), "Файл\u00A0C:\\ORV\\AUTO\\installed.txt\u00A0не\u00A0найден");
}

TEST_F(ProgramLstVerify, SkipsDeletedAndUnchangedItems) {
    EXPECT_EQ(Failure(At("gone.txt St=D", "C:\\ORV\\AUTO\\gone.txt")), "");
    TProgramLstFileItem same = At("gone.txt CRC=1", "C:\\ORV\\AUTO\\gone.txt");
    const TProgramLstFileItem old("gone.txt CRC=1");
    // With OldItem holding the same CRC, the missing file is not looked at.
    same.OldItem = &old;
    EXPECT_EQ(Failure(same), "");
}

} // namespace
} // namespace orv
