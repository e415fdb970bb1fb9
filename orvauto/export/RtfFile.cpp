/*
 * Buffers RTF tokens into lines. Write, WriteControl and WriteText convert to code page 1251 and
 * pass through Append, which moves the current line to Done before it would grow too long, and
 * Finish joins both.
 */
#include "orvauto/export/RtfFile.h"

#include "platform/text/CodePage1251.h"

namespace orv {

namespace {

constexpr std::size_t kMaxLineLength = 149;

} // namespace

void TRtfFile::Append(const std::string& token) {
    // A 140-byte line and a 10-byte token make 150, so the line is closed first; a token longer
    // than the limit still goes alone onto an empty line.
    if (!Line.empty() && Line.size() + token.size() > kMaxLineLength) {
        Done += Line;
        Done += "\r\n";
        Line.clear();
    }
    Line += token;
}

void TRtfFile::Write(std::string_view token) {
    Append(Utf8ToCp1251(token));
}

void TRtfFile::WriteControl(std::string_view word) {
    Append(Utf8ToCp1251(word) + " ");
}

void TRtfFile::WriteText(std::string_view text) {
    std::string escaped;
    for (const char ch : Utf8ToCp1251(text)) {
        if (ch == '\r') {
            escaped += "\\par ";
            continue;
        }
        if (ch == '\n')
            continue;
        if (ch == '\\' || ch == '{' || ch == '}')
            escaped += '\\';
        escaped += ch;
    }
    Append(escaped);
}

std::string TRtfFile::Finish() {
    Append("}");
    std::string document = std::move(Done) + Line + "\r\n";
    Done.clear();
    Line.clear();
    return document;
}

} // namespace orv
