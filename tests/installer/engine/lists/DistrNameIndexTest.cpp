#include "installer/engine/lists/DistrNameIndex.h"

#include "installer/engine/lists/ProgramLstFile.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The first other item of the same distribution name in list order, as a
// scan of the list finds it: "..\" is "##\" there, a special folder leaves
// the bare name, and case does not matter.
TEST(DistrNameIndex, FindsTheFirstOtherItemOfTheSameDistributionName) {
    TProgramLstFile list;
    list.LoadFromBytes("h.hlp Dir=..\\COMMON\r\n"
                       "x.sys Dir=%SYSTEM%\\drivers\r\n"
                       "H.HLP Dir=##\\common St=D\r\n"
                       "alone.exe\r\n"
                       "X.SYS\r\n"
                       "h.hlp Dir=..\\Common St=D\r\n");
    const TDistrNameIndex index(list);
    const TProgramLstFileItem* const none = nullptr;
    const std::vector<const TProgramLstFileItem*> expected = {
        &list.Item(2), &list.Item(4), &list.Item(0), none, &list.Item(1), &list.Item(0)};
    for (std::size_t i = 0; i < list.Count(); ++i)
        EXPECT_EQ(index.FindOther(list.Item(i)), expected[i]) << i;
    const TProgramLstFileItem outside("alone.exe");
    EXPECT_EQ(index.FindOther(outside), &list.Item(3));
}

} // namespace
} // namespace orv
