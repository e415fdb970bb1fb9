#include "installer/engine/renew/RenewCmdTokens.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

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

} // namespace
} // namespace orv
