#include "installer/engine/lists/ProgramLstLineParser.h"

namespace orv {

namespace {

bool IsSeparator(char ch) {
    return static_cast<unsigned char>(ch) <= ' ';
}

} // namespace

std::string_view TProgramLstLineParser::NextToken() {
    while (Pos < Line.size() && IsSeparator(Line[Pos]))
        ++Pos;
    if (Pos >= Line.size())
        return {};
    const char first = Line[Pos];
    if (first == ';' || first == '=')
        return Line.substr(Pos++, 1);
    if (first == '"') {
        const std::size_t start = Pos + 1;
        const std::size_t close = Line.find('"', start);
        const std::size_t end = close == std::string_view::npos ? Line.size() : close;
        Pos = close == std::string_view::npos ? Line.size() : close + 1;
        return Line.substr(start, end - start);
    }
    const std::size_t start = Pos;
    while (Pos < Line.size() && !IsSeparator(Line[Pos]) && Line[Pos] != '=')
        ++Pos;
    return Line.substr(start, Pos - start);
}

} // namespace orv
