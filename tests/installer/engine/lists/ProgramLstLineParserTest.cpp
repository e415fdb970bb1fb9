/*
 * Checks how TProgramLstLineParser splits one list line into tokens, and where its 1-based
 * position stands after a quoted token.
 */
#include "installer/engine/lists/ProgramLstLineParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orv {
namespace {

// Collects tokens until the first empty one, so an empty quoted token ends the list just as the
// end of the line does; the "" case relies on this.
std::vector<std::string> Tokens(std::string_view line) {
    TProgramLstLineParser parser(line);
    std::vector<std::string> tokens;
    for (std::string_view token = parser.NextToken(); !token.empty(); token = parser.NextToken())
        tokens.emplace_back(token);
    return tokens;
}

TEST(ProgramLstLineParser, SplitsByTheRulesOfTheFormat) {
    struct TCase {
        std::string_view Line;
        std::vector<std::string> Expected;
    };
    // Leading blanks, tabs and control bytes are skipped, '=' stands alone even when doubled, ';'
    // splits only at a token's start, and an unclosed quote runs to the end of the line.
    const std::vector<TCase> cases = {
        {"a.exe St=v", {"a.exe", "St", "=", "v"}},
        {" \t\x01 a.exe   Len =  12 ", {"a.exe", "Len", "=", "12"}},
        {"a;b ;c", {"a;b", ";", "c"}},
        {"x Caption=\"A b=c;d\" e", {"x", "Caption", "=", "A b=c;d", "e"}},
        {"x Descr=\"open to the end", {"x", "Descr", "=", "open to the end"}},
        {"x==y", {"x", "=", "=", "y"}},
        {"\"\"", {}},
        {"", {}},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(Tokens(test.Line), test.Expected) << test.Line;
}

TEST(ProgramLstLineParser, PositionCountsFromOneAndPassesTheClosingQuote) {
    TProgramLstLineParser parser("\"a b\" c");
    EXPECT_EQ(parser.Position(), 1u);
    EXPECT_EQ(parser.NextToken(), "a b");
    // 6 is the blank after the closing quote at 5.
    EXPECT_EQ(parser.Position(), 6u);
    EXPECT_EQ(parser.NextToken(), "c");
    EXPECT_EQ(parser.NextToken(), "");
}

} // namespace
} // namespace orv
