#pragma once

#include <cstddef>
#include <string_view>

// The tokens of one line of a program list file. Blanks and control
// characters separate tokens; ";" and "=" stand alone; a double quote starts
// a token that runs to the next double quote (or the end of the line) and may
// hold blanks, "=" and ";". Any other token runs to the next blank or "=", so
// a ";" inside it belongs to it.
namespace orv {

class TProgramLstLineParser {
public:
    // The line must outlive the parser and its tokens.
    explicit TProgramLstLineParser(std::string_view line) : Line(line) {}

    // A view into the line; empty at the end of the line.
    std::string_view NextToken();
    // 1-based, as the line was always read.
    std::size_t Position() const { return Pos + 1; }

private:
    std::string_view Line;
    std::size_t Pos = 0;
};

} // namespace orv
