/*
 * Reaches the user's terminal through the standard handles: AttachedTerminal picks the pair, and
 * the writer and reader use it.
 */
#include "platform/processes/Terminal.h"

#include "platform/files/FileDescriptor.h"
#include "platform/system/WinError.h"

#include <cerrno>
#include <unistd.h>

namespace orv {

std::optional<TTerminal> AttachedTerminal() {
    if (!::isatty(STDIN_FILENO)) {
        return std::nullopt;
    }
    // Standard error is tried first, so output redirected to a file still leaves the terminal to
    // write to.
    for (const int out : {STDERR_FILENO, STDOUT_FILENO}) {
        if (::isatty(out)) {
            return TTerminal{STDIN_FILENO, out};
        }
    }
    return std::nullopt;
}

void WriteToTerminal(const TTerminal& terminal, std::string_view text) {
    try {
        WriteAll(terminal.Out, text);
    } catch (const EWinError&) {
    }
}

std::optional<std::string> ReadTerminalLine(const TTerminal& terminal, std::size_t longest) {
    // Byte by byte, so that nothing typed after the line is taken from the
    // next reader.
    std::string line;
    char ch = 0;
    for (;;) {
        const ssize_t count = ::read(terminal.In, &ch, 1);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // End of input or a read error gives none, even after part of a line has been read.
        if (count <= 0) {
            return std::nullopt;
        }
        if (ch == '\n') {
            return line;
        }
        // Bytes past longest are still read and dropped, so the rest of a long line is not taken
        // as the next answer; a carriage return is kept.
        if (line.size() < longest) {
            line += ch;
        }
    }
}

} // namespace orv
