#pragma once

#include <string>
#include <string_view>
#include <vector>

// The programs' own reading of an HTML page as lines of text, as the printable
// rates page is read: block tags end lines, text runs of a line are joined by
// one blank, line breaks inside text are blanks, runs of blanks shrink to
// one, character entities are decoded. The first META tag whose "content"
// names "CHARSET=" chooses how the bytes read: KOI8-R, code page 866 and
// UTF-8 as named, code page 1251 otherwise.
namespace orv {

// The non-empty lines, in UTF-8.
std::vector<std::string> HtmlToLines(std::string_view page);

} // namespace orv
