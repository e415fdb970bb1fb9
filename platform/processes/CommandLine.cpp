/*
 * Turns a Windows command line into an argument vector and back. SplitCommandLine skips blanks,
 * reads the program name with ReadProgramName and every later word with ReadArgument, and each
 * reader moves the shared position to the blank that ends its word. QuoteArgument writes one word
 * so that ReadArgument reads it back unchanged.
 */
#include "platform/processes/CommandLine.h"

namespace orv {

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// The program name: quotes delimit it and are dropped, backslashes are plain.
std::string ReadProgramName(std::string_view line, std::size_t& pos) {
    std::string name;
    bool quoted = false;
    // Example: "C:\Program Files\a.exe" -x gives C:\Program Files\a.exe and leaves pos on the
    // blank before -x.
    for (; pos < line.size(); ++pos) {
        const char ch = line[pos];
        if (ch == '"') {
            quoted = !quoted;
        } else if (IsBlank(ch) && !quoted) {
            break;
        } else {
            name += ch;
        }
    }
    return name;
}

std::string ReadArgument(std::string_view line, std::size_t& pos) {
    std::string argument;
    bool quoted = false;
    while (pos < line.size()) {
        const char ch = line[pos];
        if (IsBlank(ch) && !quoted) {
            break;
        }
        if (ch == '\\') {
            std::size_t count = 0;
            while (pos < line.size() && line[pos] == '\\') {
                ++count, ++pos;
            }
            // The whole backslash run is counted before deciding. In a\\\"b three backslashes
            // stand before the quote, so count / 2 gives one backslash and the odd count adds a
            // literal quote. With two backslashes the quote is left for the next pass, which
            // toggles quoting.
            if (pos < line.size() && line[pos] == '"') {
                argument.append(count / 2, '\\');
                if (count % 2 == 1) {
                    argument += '"';
                    ++pos;
                }
            } else {
                argument.append(count, '\\');
            }
            continue;
        }
        if (ch == '"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
                argument += '"';
                pos += 2;
                continue;
            }
            quoted = !quoted;
            ++pos;
            continue;
        }
        argument += ch;
        ++pos;
    }
    return argument;
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    while (pos < commandLine.size() && IsBlank(commandLine[pos])) {
        ++pos;
    }
    // An empty line, or one of blanks alone, gives no words rather than an empty program name.
    if (pos == commandLine.size()) {
        return arguments;
    }
    arguments.push_back(ReadProgramName(commandLine, pos));
    for (;;) {
        while (pos < commandLine.size() && IsBlank(commandLine[pos])) {
            ++pos;
        }
        if (pos == commandLine.size()) {
            return arguments;
        }
        arguments.push_back(ReadArgument(commandLine, pos));
    }
}

std::string QuoteArgument(std::string_view argument) {
    // A word without blanks or quotes passes as it is; an empty word still needs a pair of quotes,
    // or splitting would drop it.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char ch : argument) {
        if (ch == '\\') {
            ++backslashes;
            continue;
        }
        if (ch == '"') {
            // Backslashes only count before a quote, so there they are doubled, plus one more to
            // make the quote literal.
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

} // namespace orv
