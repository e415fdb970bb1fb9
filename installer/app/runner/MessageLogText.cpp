#include "installer/app/runner/MessageLogText.h"

#include "platform/text/CodePage1251.h"

namespace orv {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::string_view kLineEnd = "\r\n";

// A text cut to the width, or with (width - length) div 2 blanks before it
// and blanks after it up to the width; counted in code page 1251, where one
// character is one byte.
std::string Centred(std::string_view text) {
    std::string line = Utf8ToCp1251(text);
    if (line.size() >= kWidth)
        return line.substr(0, kWidth);
    const std::size_t before = (kWidth - line.size()) / 2;
    line.insert(0, before, ' ');
    line.resize(kWidth, ' ');
    return line;
}

std::string Framed(std::string_view line) {
    return "{* " + std::string(line) + " *}" + std::string(kLineEnd);
}

} // namespace

std::vector<std::string> MessageLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string LogFileHeader(std::string_view title, std::string_view notice1,
                          std::string_view notice2) {
    const std::string stars(kWidth, '*');
    return Framed(stars) + Framed(Centred(title)) + Framed(Centred(notice1)) +
           Framed(Centred(notice2)) + Framed(stars) + std::string(kLineEnd);
}

std::string LogFileRows(const std::vector<TMessageRow>& rows) {
    std::string text;
    for (const TMessageRow& row : rows) {
        text += Utf8ToCp1251(row.Text);
        text += kLineEnd;
    }
    return text;
}

} // namespace orv
