/*
 * Splits one line into tokens, one per call, with Pos holding the offset just past the last token
 * returned.
 */
#include "installer/engine/lists/ProgramLstLineParser.h"

namespace orv {

namespace {

bool IsSeparator(char ch) {
    // The cast makes bytes of 0x80 and above, such as UTF-8 lead bytes, count as text and not as
    // separators.
    return static_cast<unsigned char>(ch) <= ' ';
}

} // namespace

std::string_view TProgramLstLineParser::NextToken() {
    const std::size_t size = Line.size();
    std::size_t pos = Pos;
    while (pos < size && IsSeparator(Line[pos]))
        ++pos;
    if (pos >= size) {
        Pos = pos;
        return {};
    }
    const char first = Line[pos];
    std::size_t start = pos;
    std::size_t end = pos + 1;
    if (first == '"') {
        start = pos + 1;
        const std::size_t close = Line.find('"', start);
        // A quote that is never closed makes the token run to the end of the line.
        end = close == std::string_view::npos ? size : close;
        pos = close == std::string_view::npos ? size : close + 1;
    } else if (first == ';' || first == '=') {
        pos = end;
    } else {
        // For example, a;b=c yields "a;b", then "=", then "c".
        while (end < size && !IsSeparator(Line[end]) && Line[end] != '=')
            ++end;
        pos = end;
    }
    Pos = pos;
    return Line.substr(start, end - start);
}

} // namespace orv
