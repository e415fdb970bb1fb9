#pragma once

#include <string>
#include <string_view>
#include <vector>

// The message list's rows and the text file the list is saved as.
namespace orv {

struct TMessageRow {
    int Kind = 0; // 0 error, 1 information, 2 warning
    std::string Text;
};

// The rows of one message: its lines, split at CR LF, CR or LF; a line break
// at the end adds no empty row.
std::vector<std::string> MessageLines(std::string_view text);

// The six-line header of a saved log, in code page 1251: a frame of asterisks
// around the title and the two notice lines, each centred in 80 characters
// between "{* " and " *}", then an empty line. Lines end with CR LF.
std::string LogFileHeader(std::string_view title, std::string_view notice1,
                          std::string_view notice2);

// The rows' texts, one line each, in code page 1251.
std::string LogFileRows(const std::vector<TMessageRow>& rows);

} // namespace orv
