/*
 * Matches file names against DOS-style patterns. Both the name and the pattern are decoded and
 * upper-cased into code points. The pattern is then rewritten so that a dot or star whose meaning
 * depends on its neighbour becomes a private code. Finally, a table filled from the back decides
 * the match.
 */
#include "platform/text/Wildcard.h"

#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <vector>

namespace orv {

namespace {

// The pattern after the translation FindFirstFile made before matching.
enum : char32_t {
    // These values lie past 0x10FFFF, the largest value Utf8Next returns, so no decoded name
    // character can equal them.
    kDosStar = 0x110001,
    kDosQuestion = 0x110002,
    kDosDot = 0x110003,
};

std::vector<char32_t> Characters(std::string_view text, bool upper) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t ch = Utf8Next(text, pos);
        out.push_back(upper ? UpperChar(ch) : ch);
    }
    return out;
}

// Each test looks at the next original character: "*." becomes star-before-dot followed by
// dot-at-end, and every "?" becomes the DOS question mark.
std::vector<char32_t> Translate(std::vector<char32_t> pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char32_t next = i + 1 < pattern.size() ? pattern[i + 1] : 0;
        if (pattern[i] == '?')
            pattern[i] = kDosQuestion;
        else if (pattern[i] == '.' && (next == 0 || next == '?' || next == '*'))
            pattern[i] = kDosDot;
        else if (pattern[i] == '*' && next == '.')
            pattern[i] = kDosStar;
    }
    return pattern;
}

} // namespace

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    const std::vector<char32_t> text = Characters(name, true);
    const std::vector<char32_t> expr = Translate(Characters(pattern, true));
    const std::size_t n = text.size();
    // Holds the index of the last dot, or n when the name has none, in which case a DOS star may
    // run to the end.
    std::size_t lastDot = n;
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] == '.')
            lastDot = i;

    // matches[e][i]: expr[e..] matches text[i..]; filled from the ends, so the
    // cost stays pattern length times name length whatever the stars.
    std::vector<std::vector<char>> matches(expr.size() + 1, std::vector<char>(n + 1, 0));
    // An empty rest of pattern matches only an empty rest of name; the other cells of that row
    // stay false.
    matches[expr.size()][n] = 1;
    for (std::size_t e = expr.size(); e-- > 0;) {
        // i runs down from n because each cell reads the row below and the cell to its right.
        for (std::size_t i = n + 1; i-- > 0;) {
            const bool atEnd = i == n;
            bool match = false;
            switch (expr[e]) {
            case '*':
                match = matches[e + 1][i] || (!atEnd && matches[e][i + 1]);
                break;
            case kDosStar: {
                // Any run that does not pass the last dot of the name.
                const std::size_t limit = lastDot < n && lastDot >= i ? lastDot : n;
                match = matches[e + 1][i] || (i < limit && matches[e][i + 1]);
                break;
            }
            case '?':
                match = !atEnd && matches[e + 1][i + 1];
                break;
            case kDosQuestion:
                // At a dot or at the end it consumes nothing, so "A?.TXT" also matches "A.TXT".
                match = (atEnd || text[i] == '.') ? matches[e + 1][i] : matches[e + 1][i + 1];
                break;
            case kDosDot:
                match = atEnd ? matches[e + 1][i] : (text[i] == '.' && matches[e + 1][i + 1]);
                break;
            default:
                match = !atEnd && text[i] == expr[e] && matches[e + 1][i + 1];
                break;
            }
            matches[e][i] = match;
        }
    }
    return matches[0][0];
}

} // namespace orv
