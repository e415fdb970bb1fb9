/*
 * Checks RenewCmdTokens, which splits a command line at blanks and control bytes while quotes keep
 * blanks inside a name. It also checks RenewCmdLine, which writes tokens back as a line that
 * splits into the same tokens.
 */
#include "installer/engine/renew/RenewCmdTokens.h"

#include "foundation/core/Errors.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// A quote opens a quoted token only at the token's start; inside a token it stays a plain byte. An
// unclosed quote runs to the end of the line, and "" followed directly by x gives an empty token
// and then x.
TEST(RenewCmdTokens, SplitsAtControlsAndBlanksAndKeepsQuotedBlanks) {
    const struct {
        std::string_view Line;
        std::vector<std::string> Tokens;
    } cases[] = {
        {"", {}},
        {" \t\r", {}},
        {"Copy bin\\app.exe\r", {"Copy", "bin\\app.exe"}},
        {"\x01Renew\x1F"
         "app.rdf  \"Program Data\\my file.txt\" tail",
         {"Renew", "app.rdf", "Program Data\\my file.txt", "tail"}},
        {"Copy \"unclosed name", {"Copy", "unclosed name"}},
        {"a\"b c\"", {"a\"b", "c\""}},
        {"\"\"x", {"", "x"}},
        {"Version 1.0 \xD0\xBD\xD0\xBE\xD0\xB2", {"Version", "1.0", "\xD0\xBD\xD0\xBE\xD0\xB2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenewCmdTokens(c.Line), c.Tokens) << c.Line;
}

TEST(RenewCmdTokens, LinesWrittenForTokensReadBackAsThem) {
    const std::vector<std::vector<std::string>> cases = {
        {"Copy", "bin\\app.exe"},
        {"Renew", "$RENEW$\\my file.txt.rdf", "Program Data\\my file.txt"},
        {"Copy", ""},
        {"Copy", "a\"b"},
        {"Version", "1.0", "\xD0\xBD\xD0\xBE\xD0\xB2\tx"},
    };
    for (const auto& tokens : cases)
        EXPECT_EQ(RenewCmdTokens(RenewCmdLine(tokens)), tokens) << RenewCmdLine(tokens);
    EXPECT_EQ(RenewCmdLine({"Copy", "dir\\a b.txt"}), "Copy \"dir\\a b.txt\"");
    // RenewCmdLine refuses a token that holds both a blank and a quote.
    EXPECT_THROW(RenewCmdLine({"Copy", "a \"b"}), EOrvError);
}

} // namespace
} // namespace orv
