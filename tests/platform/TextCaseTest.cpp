/*
 * Checks case mapping of Latin and Cyrillic UTF-8 text, including ё, ў and ї, and comparison
 * without case. Letters such as é and the stray byte \xFF pass through unchanged.
 */
#include "platform/text/TextCase.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(TextCase, UpperAndLowerCoverLatinAndCyrillic) {
    EXPECT_EQ(UpperCase("abc Привет ёлка ўї"), "ABC ПРИВЕТ ЁЛКА ЎЇ");
    EXPECT_EQ(LowerCase("ABC ПРИВЕТ ЁЛКА ЎЇ"), "abc привет ёлка ўї");
    EXPECT_EQ(UpperCase("é1-_"), "é1-_");
    EXPECT_EQ(UpperCase("a\xFFz"), "A\xFFZ");
}

TEST(TextCase, ComparesWithoutCase) {
    EXPECT_TRUE(SameText("Setup.INI", "setup.ini"));
    EXPECT_TRUE(SameText("ЁЖИК", "ёжик"));
    EXPECT_FALSE(SameText("ежик", "ёжик"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_LT(CompareText("Я", "яя"), 0);
    EXPECT_EQ(CompareText("", ""), 0);
}

} // namespace
} // namespace orv
