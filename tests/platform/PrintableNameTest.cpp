/*
 * PrintableName shows each control character as "\x" followed by its code in two hex digits: C0
 * controls, DEL, and C1 controls given in UTF-8 as U+0080 to U+009F, each written as its code
 * point, not its two bytes. Other text, including a UTF-8 no-break space and a lone lead byte at
 * the end, passes through unchanged, and an empty name stays empty.
 */
#include "platform/text/PrintableName.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace std::string_literals;

TEST(PrintableName, EscapesEveryControlCharacterAndKeepsTheRest) {
    struct TCase {
        std::string Name;
        std::string Shown;
    };
    const TCase cases[] = {
        {"C:\\ORV\\Программа.exe", "C:\\ORV\\Программа.exe"},
        {"a\0b.txt"s, "a\\x00b.txt"},
        {"\x01\x1F", "\\x01\\x1F"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"del\x7F", "del\\x7F"},
        {"c1\xC2\x80\xC2\x9F", "c1\\x80\\x9F"},
        {"\xC2\xA0no-break", "\xC2\xA0no-break"},
        {"trailing\xC2", "trailing\xC2"},
        {"", ""},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(PrintableName(test.Name), test.Shown) << test.Shown;
}

} // namespace
} // namespace orv
