/*
 * Checks counting, cutting, padding and centring of UTF-8 text by characters rather than bytes.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Utf8, CountsCharactersNotBytes) {
    EXPECT_EQ(Utf8Length("Всего"), 5u);
    EXPECT_EQ(Utf8Length("a\xD0"), 2u); // a cut-off sequence counts as one
    EXPECT_EQ(Utf8FirstChars("Депозит", 3), "Деп");
    EXPECT_EQ(Utf8FirstChars("ab", 5), "ab");
}

TEST(Utf8, PadsAndCentresCyrillicByCharacters) {
    EXPECT_EQ(PadRight("НДС", 6), "НДС   ");
    EXPECT_EQ(PadLeft("НДС", 5, '.'), "..НДС");
    EXPECT_EQ(PadRight("Акциз", 3), "Акциз");
    // Five blanks of padding are split two to the left and three to the right. Text wider than the
    // width is cut, unlike with PadRight.
    EXPECT_EQ(Centre("НДС", 8), "  НДС   ");
    EXPECT_EQ(Centre("Утилизационный", 4), "Утил");
}

} // namespace
} // namespace orv
