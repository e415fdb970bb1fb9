/*
 * Checks MatchesWildcard against a table of names and patterns whose expected results follow
 * FindFirstFile matching. The table covers a star that also matches names with no extension, a
 * pattern ending in a dot that matches only names without one, a question mark that may match
 * nothing at the end of a part, and case-insensitive letters including Cyrillic, while ё and е
 * stay distinct.
 */
#include "platform/text/Wildcard.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Wildcard, MatchesAsFindFirstFile) {
    struct {
        const char* Name;
        const char* Pattern;
        bool Matches;
    } const cases[] = {
        {"readme", "*.*", true},
        {"a.b.c", "*.*", true},
        {"readme", "*", true},
        {"readme", "*.", true},
        {"read.me", "*.", false},
        {"Setup.INI", "*.ini", true},
        {"a.txt.bak", "*.txt", false},
        {"a.b.txt", "*.txt", true},
        {"setup", "setup.*", true},
        {"setup.exe", "setup.*", true},
        {"setupx", "setup.*", false},
        {"ab", "a?", true},
        {"a", "a?", true},
        {"abc", "a?", false},
        {"a.txt", "a?.txt", true},
        {"ab.txt", "a?.txt", true},
        {"abc.txt", "a?.txt", false},
        {"orv12.rnw", "orv??.rn?", true},
        {"orv1.rn", "orv??.rn?", true},
        {"ОтЧёТ.DOC", "отчё?.doc", true},
        {"Отчет.doc", "отчё?.doc", false},
        {"x.tmp", "*.t*", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    // The streamed name and pattern show which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWildcard(c.Name, c.Pattern), c.Matches) << c.Name << " ~ " << c.Pattern;
}

} // namespace
} // namespace orv
