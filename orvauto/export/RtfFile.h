#pragma once

#include <string>
#include <string_view>

// The RTF writer of the word-processor export. Tokens go into a current line
// that never grows beyond 149 bytes while more tokens follow; full lines end
// in CR LF. Texts come in as UTF-8 and are written in code page 1251.
namespace orv {

class TRtfFile {
public:
    // A token appended as it stands ("{\b ", a group's end, raw text).
    void Write(std::string_view token);
    // A control word or a run of them, followed by the blank that ends it.
    void WriteControl(std::string_view word);
    // Text with "\", "{" and "}" escaped, CR as a paragraph end, LF dropped.
    void WriteText(std::string_view text);
    // Closes the document with "}" and hands over all its bytes.
    std::string Finish();

private:
    void Append(const std::string& token);

    std::string Done;
    std::string Line;
};

} // namespace orv
