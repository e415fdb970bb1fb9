/*
 * RenewCmdTokens splits a line into tokens, and RenewCmdLine writes tokens back as a line. Quoting
 * lets a token hold blanks. Example: `Renew "a b.rdf" x` gives Renew, a b.rdf and x.
 */
#include "installer/engine/renew/RenewCmdTokens.h"

#include "foundation/core/Errors.h"

#include <algorithm>

namespace orv {

namespace {

// Compared unsigned, so bytes of 128 and above, such as Cyrillic letters, are never blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::vector<std::string> RenewCmdTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line.
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            tokens.emplace_back(line.substr(i + 1, stop - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        tokens.emplace_back(line.substr(start, i - start));
    }
    return tokens;
}

std::string RenewCmdLine(const std::vector<std::string>& tokens) {
    std::string line;
    for (const std::string& token : tokens) {
        if (!line.empty())
            line += ' ';
        // A token starting with a quote is quoted and then raises below. An inner quote elsewhere
        // is written plain and reads back unchanged, since unquoted tokens end only at blanks.
        const bool quoted = token.empty() || token.front() == '"' ||
                            std::any_of(token.begin(), token.end(), IsBlank);
        if (!quoted) {
            line += token;
            continue;
        }
        if (token.find('"') != std::string::npos)
            throw EOrvError("renew.cmd cannot hold the name " + token);
        line += '"' + token + '"';
    }
    return line;
}

} // namespace orv
