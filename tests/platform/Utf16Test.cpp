/*
 * Checks conversion between UTF-8, UTF-16 and little-endian UTF-16 bytes, including surrogate
 * pairs, and checks that damaged input becomes U+FFFD.
 */
#include "platform/text/Utf16.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Utf16, ConvertsBothWaysIncludingSurrogatePairs) {
    const std::string utf8 = "Язык \u00A0 \U0001F600";
    const std::u16string utf16 = u"Язык \u00A0 \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(Utf16FromLittleEndian(Utf16ToLittleEndian(utf16)), utf16);
    // Я is U+042F, so its little-endian bytes are 2F and then 04.
    EXPECT_EQ(Utf16ToLittleEndian(u"Я"), std::string("\x2F\x04", 2));
}

TEST(Utf16, DamagedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD83D)}), "a\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00), u'b'}), "\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"), u"a\uFFFD");
    // 'a' and the NUL form one unit, and the lone 'b' is the byte that is dropped.
    EXPECT_EQ(Utf16FromLittleEndian(std::string("a\0b", 3)), u"a"); // odd byte dropped
}

} // namespace
} // namespace orv
