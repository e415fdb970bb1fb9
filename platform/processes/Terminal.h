#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The terminal a program was started from, where a user without windows
// reads its messages and answers its questions.
namespace orv {

struct TTerminal {
    int In = -1;
    int Out = -1;
};

// Standard input when it is a terminal, with standard error (or output) as
// the terminal to write to; none when the program runs without one.
std::optional<TTerminal> AttachedTerminal();

// Writes the text; a terminal that went away is no error.
void WriteToTerminal(const TTerminal& terminal, std::string_view text);

// The next line typed, without its line break and cut to `longest` bytes;
// none when the terminal closes first.
std::optional<std::string> ReadTerminalLine(const TTerminal& terminal, std::size_t longest);

} // namespace orv
