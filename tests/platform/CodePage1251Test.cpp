/*
 * Tests the conversions between UTF-8 and the single-byte Cyrillic code page. Every byte must
 * survive a round trip and decode to exactly one character, in order. Sample letters and signs
 * must map both ways. Characters outside the page and broken UTF-8 become question marks, while an
 * embedded zero byte is kept.
 */
#include "platform/text/CodePage1251.h"

#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(CodePage1251, RoundTripsEveryByte) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    // All 256 bytes must come back, so each byte has a character that maps back to it.
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    // Each byte is exactly the one character of the code page, also inside a text.
    const std::string text = Cp1251ToUtf8(all);
    std::size_t pos = 0;
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(Utf8Next(text, pos), Cp1251ToChar(static_cast<unsigned char>(byte))) << byte;
    EXPECT_EQ(pos, text.size());
}

TEST(CodePage1251, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp1251;
    };
    const Case cases[] = {
        {"Ёё", "\xA8\xB8"}, {"АЯая", "\xC0\xDF\xE0\xFF"}, {"№ €", "\xB9 \x88"},
        {"\u00A0", "\xA0"}, {"ЎўҐґ", "\xA1\xA2\xA5\xB4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
    }
}

TEST(CodePage1251, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1251("a\u00E9b\u4E2D"), "a?b?");
    EXPECT_EQ(Utf8ToCp1251("x\xFFy"), "x?y");
    // The explicit length keeps the zero byte, which must pass through unchanged.
    EXPECT_EQ(Utf8ToCp1251(std::string("a\0b", 3)), std::string("a\0b", 3));
}

} // namespace
} // namespace orv
