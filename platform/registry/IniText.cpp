/*
 * Reads and edits INI text line by line, keeping every line it does not change. ParseIniLine
 * classifies one line and returns views into it. TIniText stores the lines without their ends,
 * plus the file's line end, and reparses them on each lookup: it finds the first section whose
 * name matches without case, then the first matching key before the next header. FindIniValue
 * answers a single lookup from raw text without building a TIniText. Writes go through
 * CheckedEntry, which refuses names that would read back as another kind of line.
 */
#include "platform/registry/IniText.h"

#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <iterator>
#include <set>

namespace orv {

namespace {

// Not-found index returned by the Find methods.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A trailing CR is trimmed as well, so a line keeps the same parse whether or not its CR was
    // already removed.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Names repeat in hand-edited files; each is listed once, as first written.
class TNameList {
public:
    void AddOnce(std::string_view name) {
        // Known orders names by TextLess, so names it treats as equal are listed once, spelled as
        // first written.
        if (Known.insert(name).second)
            Names.emplace_back(name);
    }
    std::vector<std::string> Take() { return std::move(Names); }

private:
    std::set<std::string_view, TextLess> Known; // views into the lines
    std::vector<std::string> Names;
};

// Calls `visit(line)` for each line of `text` until it returns false.
template <typename Visit> void ForEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!visit(line))
            return;
        // Text without a final line break still yields its last line; text that ends in one yields
        // no empty line after it.
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

std::string OneLine(std::string_view value) {
    std::string out(value);
    for (char& ch : out)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return out;
}

} // namespace

TIniLine ParseIniLine(std::string_view line) {
    const std::string_view text = Trim(line);
    TIniLine result;
    if (text.empty())
        return result;
    if (text.front() == ';') {
        result.Kind = TIniLine::TKind::Comment;
        return result;
    }
    // Examples: [ Main ] x is the section Main, and the text after the bracket is ignored. [broken
    // has no closing bracket, so it is parsed as an entry if it holds = and as Other if not. =x is
    // Other, because an entry needs a name.
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close != std::string_view::npos) {
            result.Kind = TIniLine::TKind::Section;
            result.Name = Trim(text.substr(1, close - 1));
            return result;
        }
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty()) {
        result.Kind = TIniLine::TKind::Other;
        return result;
    }
    result.Kind = TIniLine::TKind::Entry;
    result.Name = Trim(text.substr(0, equals));
    std::string_view value = Trim(text.substr(equals + 1));
    // One pair of quotes around the whole value is dropped; a lone quote stays.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    result.Value = value;
    return result;
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    enum { Before, Inside, After } state = Before;
    std::optional<std::string> found;
    ForEachLine(text, [&](std::string_view line) {
        // Cheap test first: most lines of a large file are neither our section nor a header.
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || (state == Before && trimmed.front() != '['))
            return true;
        const TIniLine parsed = ParseIniLine(trimmed);
        if (parsed.Kind == TIniLine::TKind::Section) {
            // Only the first section of the name is searched. Any header after it ends the walk,
            // so a later duplicate is never read, and the first matching key wins.
            if (state == Inside)
                state = After;
            else if (state == Before && SameText(parsed.Name, section))
                state = Inside;
            return state != After;
        }
        if (state == Inside && parsed.Kind == TIniLine::TKind::Entry &&
            SameText(parsed.Name, key)) {
            found = std::string(parsed.Value);
            return false;
        }
        return true;
    });
    return found;
}

TIniText::TIniText(std::string_view text, std::string_view newLineEnd) : LineEnd(newLineEnd) {
    const std::size_t firstEnd = text.find('\n');
    // The first line's ending sets the style for the whole file; text without any line break keeps
    // newLineEnd.
    if (firstEnd != std::string_view::npos)
        LineEnd = (firstEnd > 0 && text[firstEnd - 1] == '\r') ? "\r\n" : "\n";
    // Only the CR that is part of the file's line end goes; Text() puts it back.
    const bool crIsLineEnd = LineEnd == "\r\n";
    ForEachLine(text, [&](std::string_view line) {
        if (crIsLineEnd && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        FileLines.emplace_back(line);
        return true;
    });
}

std::string TIniText::Text() const {
    std::string out;
    // Every line, the last one included, is followed by LineEnd, so text read without a final line
    // break is written with one.
    for (const std::string& line : FileLines)
        out += line + LineEnd;
    return out;
}

std::size_t TIniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < FileLines.size(); ++i) {
        const TIniLine line = ParseIniLine(FileLines[i]);
        if (line.Kind == TIniLine::TKind::Section && SameText(line.Name, section))
            return i;
    }
    return kNone;
}

std::size_t TIniText::SectionEnd(std::size_t header) const {
    // The range ends at the next header or at the end of the lines, and the header itself is never
    // part of it.
    std::size_t i = header + 1;
    while (i < FileLines.size() && ParseIniLine(FileLines[i]).Kind != TIniLine::TKind::Section)
        ++i;
    return i;
}

std::size_t TIniText::FindKey(std::size_t header, std::string_view key) const {
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const TIniLine line = ParseIniLine(FileLines[i]);
        if (line.Kind == TIniLine::TKind::Entry && SameText(line.Name, key))
            return i;
    }
    return kNone;
}

std::optional<std::string> TIniText::Value(std::string_view section, std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == kNone)
        return std::nullopt;
    const std::size_t line = FindKey(header, key);
    if (line == kNone)
        return std::nullopt;
    return std::string(ParseIniLine(FileLines[line]).Value);
}

bool TIniText::HasSection(std::string_view section) const {
    return FindSection(section) != kNone;
}

std::vector<std::string> TIniText::SectionNames() const {
    TNameList names;
    for (const std::string& text : FileLines) {
        const TIniLine line = ParseIniLine(text);
        if (line.Kind == TIniLine::TKind::Section)
            names.AddOnce(line.Name);
    }
    return names.Take();
}

std::vector<std::string> TIniText::KeyNames(std::string_view section) const {
    TNameList names;
    const std::size_t header = FindSection(section);
    if (header == kNone)
        return {};
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const TIniLine line = ParseIniLine(FileLines[i]);
        if (line.Kind == TIniLine::TKind::Entry)
            names.AddOnce(line.Name);
    }
    return names.Take();
}

// Tab is a control character as well, so a name that holds one is refused with invalid parameter
// rather than trimmed.
void CheckIniNames(std::string_view section, std::string_view key) {
    // Checked as given: a line break would otherwise turn into a blank here and
    // into a line of its own in the file.
    for (const std::string_view name : {section, key})
        for (const char ch : name)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == '\x7F')
                throw EWinError(kErrorInvalidParameter);
}

namespace {

// The section's name and the entry's line as they are written, or
// EWinError for names that could not be read back.
std::pair<std::string, std::string> CheckedEntry(std::string_view section, std::string_view key,
                                                 std::string_view value) {
    CheckIniNames(section, key);
    std::string cleanSection = OneLine(Trim(section));
    const std::string cleanKey = OneLine(Trim(key));
    // Each refused case would read back as something else: ] would end the section name early, =
    // would split the key, a leading ; would make a comment, a leading [ could make a header, and
    // an empty key would be Other.
    if (cleanSection.find(']') != std::string::npos || cleanKey.empty() ||
        cleanKey.find('=') != std::string::npos || cleanKey.front() == ';' ||
        cleanKey.front() == '[')
        throw EWinError(kErrorInvalidParameter);
    // Line breaks in the value become blanks, which keeps the entry on one line.
    return {std::move(cleanSection), cleanKey + "=" + OneLine(value)};
}

} // namespace

void TIniText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    const auto [cleanSection, entry] = CheckedEntry(section, key, value);
    // The key is taken back as ParseIniLine reads it, so the lookup uses exactly the name the file
    // will hold.
    const std::string cleanKey = std::string(ParseIniLine(entry).Name);
    std::size_t header = FindSection(cleanSection);
    if (header == kNone) {
        // A missing section is appended at the end of the text, holding its one entry.
        FileLines.push_back("[" + cleanSection + "]");
        FileLines.push_back(entry);
        return;
    }
    const std::size_t line = FindKey(header, cleanKey);
    if (line != kNone) {
        const std::string_view existingKey = ParseIniLine(FileLines[line]).Name;
        // The file's existing spelling of the key is kept, so a name given in another case leaves
        // that spelling as it was.
        FileLines[line] = std::string(existingKey) + "=" + OneLine(value);
        return;
    }
    // After the section's last non-blank line, so that a blank line separating
    // sections stays where it was.
    std::size_t insert = SectionEnd(header);
    // Example: [A], a=1, a blank line, [B] gives SectionEnd 3. The blank line moves insert back to
    // 2, so the new entry follows a=1 and the blank line still separates the sections.
    while (insert > header + 1 &&
           ParseIniLine(FileLines[insert - 1]).Kind == TIniLine::TKind::Blank)
        --insert;
    FileLines.insert(FileLines.begin() + static_cast<std::ptrdiff_t>(insert), entry);
}

bool TIniText::EraseSection(std::string_view section) {
    const std::size_t header = FindSection(section);
    if (header == kNone)
        return false;
    // Removes the header and everything up to the next header, including trailing blank lines and
    // comments; later sections of the same name stay.
    FileLines.erase(FileLines.begin() + static_cast<std::ptrdiff_t>(header),
                    FileLines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    return true;
}

void TIniText::ReplaceSection(std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    // The placeholder key only lets CheckedEntry vet the section name. Every entry is checked
    // before anything is erased, so a refused key throws and leaves the text unchanged.
    const std::string cleanSection = CheckedEntry(section, "key", "").first;
    std::vector<std::string> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back(CheckedEntry(section, key, value).second);
    EraseSection(cleanSection);
    // The new section goes to the end of the text, not to the place where the old one stood.
    FileLines.push_back("[" + cleanSection + "]");
    FileLines.insert(FileLines.end(), std::make_move_iterator(entries.begin()),
                     std::make_move_iterator(entries.end()));
}

bool TIniText::DeleteKey(std::string_view section, std::string_view key) {
    const std::size_t header = FindSection(section);
    if (header == kNone)
        return false;
    const std::size_t line = FindKey(header, key);
    if (line == kNone)
        return false;
    // Only the first matching line is removed; a repeated key in the same section stays.
    FileLines.erase(FileLines.begin() + static_cast<std::ptrdiff_t>(line));
    return true;
}

} // namespace orv
