#pragma once

#include <string>
#include <utility>
#include <vector>

// The log of automatic mode: an ini file whose section "COMMON" holds the
// message lines under "0", "1", ... and, at the end of an operation,
// "Complete" = 1 (success) or 2 (failure). A program that started orvsetup
// unattended reads its outcome there. Lines are kept until the log is
// flushed (after "Complete" and when an operation finishes), and the section
// is then written whole in one replacement of the file, so that a long
// operation does not rewrite the file for every line.
namespace orv {

class TAutomaticLog {
public:
    // A bare file name lies in the Windows directory. Erases section
    // "COMMON"; raises when the file cannot be written.
    explicit TAutomaticLog(std::string fileName);

    const std::string& FileName() const { return File; }
    // Erases section "COMMON" and starts the lines at "0" again.
    void Clear();
    // Keeps the line under the next number.
    void AddLine(const std::string& line);
    // Keeps "Complete" and flushes.
    void WriteComplete(bool success);
    // Writes what was kept since the last flush; raises when it cannot.
    void Flush();

private:
    std::string File;
    std::vector<std::pair<std::string, std::string>> Values;
    std::string Complete;
    bool Pending = false;
};

} // namespace orv
