#include "installer/engine/renew/RenewCmdTokens.h"

namespace orv {

namespace {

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

} // namespace orv
