/*
 * Tests SplitCommandLine against the Windows splitting rules, and QuoteArgument against
 * SplitCommandLine. Quoted text keeps its blanks and tabs, backslashes count only before a quote,
 * a doubled quote inside quotes gives one quote, and an unterminated quote runs to the end of the
 * line. The second test quotes awkward arguments, joins them after a program name and splits the
 * line again, so the two functions must stay inverse to each other.
 */
#include "platform/processes/CommandLine.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct TSplitCase {
    const char* Line;
    std::vector<std::string> Expected;
};

TEST(CommandLine, SplitsByWindowsRules) {
    // For example, a\\\"b (three backslashes, then a quote) gives one backslash and a literal
    // quote, while a\\"b (two backslashes, then a quote) gives one backslash and opens quoting.
    const TSplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog  a   b ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\ORV\\setup.exe\" /AUTO",
         {"C:\\Program Files\\ORV\\setup.exe", "/AUTO"}},
        // The program name takes backslashes before a quote literally.
        {"\"C:\\dir\\\"x y", {"C:\\dir\\x", "y"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \\\\server\\share", {"p", "\\\\server\\share"}},
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {"p \"C:\\\\dir\\\\\"", {"p", "C:\\\\dir\\"}},
        {"p \"a\"\"b\"", {"p", "a\"b"}},
        {"p \"\"", {"p", ""}},
        {"p \"unterminated arg", {"p", "unterminated arg"}},
        {"p\ta\t\"b\tc\"", {"p", "a", "b\tc"}},
        {"p /STARTUP=\"D:\\\\distr\\\\\" /RNW=x", {"p", "/STARTUP=D:\\\\distr\\", "/RNW=x"}},
        {"p ;$(rm -rf x)|`y`&z", {"p", ";$(rm", "-rf", "x)|`y`&z"}},
        {"p Привет \"мир там\"", {"p", "Привет", "мир там"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.Line), c.Expected) << c.Line;
    }
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
    const std::vector<std::string> arguments = {
        "plain", "", "with blank", "tail\\", "tail\\\\", "q\"uote", "\\\"", "a\\b c\\", "\t"};
    std::string line = "prog";
    // Every argument, including the empty one and the lone tab, must be quoted so that the split
    // returns it whole.
    for (const auto& argument : arguments) {
        line += ' ';
        line += QuoteArgument(argument);
    }
    std::vector<std::string> expected = {"prog"};
    expected.insert(expected.end(), arguments.begin(), arguments.end());
    EXPECT_EQ(SplitCommandLine(line), expected);
    // An argument without blanks or quotes is left bare.
    EXPECT_EQ(QuoteArgument("plain"), "plain");
}

} // namespace
} // namespace orv
