#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of an ini file as the private-profile functions treated it:
// "[section]" lines, "key=value" lines, ";" comments, anything else kept as it
// stands. Sections and keys compare without case; the first of duplicates
// counts. Editing keeps every line it does not have to change, so comments and
// lines we do not understand survive a write.
namespace orv {

struct TIniLine {
    enum class TKind { Blank, Comment, Section, Entry, Other };
    TKind Kind = TKind::Blank;
    std::string_view Name;  // section name, or key of an entry (trimmed)
    std::string_view Value; // value of an entry: trimmed, surrounding quotes removed
};

TIniLine ParseIniLine(std::string_view line);

// Finds a value without building a document: the fast path of every read.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// Raises EWinError (invalid parameter) for a section or key name holding a
// control character (a line break would split the line it is written on).
void CheckIniNames(std::string_view section, std::string_view key);

class TIniText {
public:
    // `newLineEnd` is used when the text has no line end of its own yet.
    explicit TIniText(std::string_view text, std::string_view newLineEnd = "\r\n");

    std::string Text() const;
    const std::vector<std::string>& Lines() const { return FileLines; }

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Creates the section and the key when missing. Raises EWinError (invalid
    // parameter) for a name with a control character, a section with "]" or a
    // key with "=", which could not be read back; line breaks inside a value
    // become blanks.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);
    // The section (moved to the end) holds exactly these values, in order;
    // the keys are distinct. Names are checked as by SetValue.
    void ReplaceSection(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>>& values);
    // Both return whether something was removed.
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

private:
    // Index of the first line of the section's header, or npos.
    std::size_t FindSection(std::string_view section) const;
    // One past the section's last line (the next header or the end).
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::vector<std::string> FileLines;
    std::string LineEnd;
};

} // namespace orv
