#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The in-memory, read-only ini store that holds one language's texts.
namespace orv {

// Sections and names match without regard to case (Latin and Cyrillic); when a
// section or a name occurs twice, the later one is found. Lines without "="
// are kept in their section but can never be found by name.
class TWideMemIniFile {
public:
    TWideMemIniFile() = default;
    // Replaces the contents: lines are trimmed, empty lines and ";" comments
    // skipped, "[name]" opens a section, lines before the first section are
    // ignored, "name = value" is kept as "name=value".
    void SetStrings(const std::vector<std::string>& lines);

    // The value, empty when the line has nothing after "="; none when the
    // section or the name is absent.
    std::optional<std::string_view> FindValue(std::string_view section,
                                              std::string_view name) const;
    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const;

private:
    struct TLine {
        std::string Text;
        std::size_t ValueStart; // just after "=", or npos for a line without one
    };
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
        std::unordered_map<std::string, std::size_t> Index; // upper-cased name -> line
    };

    const TSection* FindSection(std::string_view section) const;

    std::vector<TSection> Sections;
    std::unordered_map<std::string, std::size_t> SectionIndex; // upper-cased name -> section
};

} // namespace orv
