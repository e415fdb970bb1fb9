/*
 * Parses ini lines into ordered sections, each with its ordered lines, plus maps from upper-cased
 * section and key names to their positions. SetStrings builds both at once; FindValue and
 * ReadString only read them. The maps store positions, not pointers, so growing the vectors keeps
 * them valid.
 */
#include "foundation/localisation/WideIniFiles.h"

#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

namespace orv {

void TWideMemIniFile::SetStrings(const std::vector<std::string>& lines) {
    Sections.clear();
    SectionIndex.clear();
    TSection* current = nullptr;
    for (const std::string& raw : lines) {
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            Sections.push_back({std::string(Trim(line.substr(1, line.size() - 2))), {}, {}});
            // Taken again after each push_back, since a new section may move the earlier ones. A
            // repeated section name overwrites the map entry, leaving the earlier section's lines
            // unreachable.
            current = &Sections.back();
            SectionIndex[UpperCase(current->Name)] = Sections.size() - 1;
            continue;
        }
        if (current == nullptr)
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            // Kept in order but never indexed, so no lookup reaches it.
            current->Lines.push_back({std::string(line), std::string::npos});
            continue;
        }
        const std::string_view name = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        std::string text;
        text.reserve(name.size() + 1 + value.size());
        text.append(name).append("=").append(value);
        // E.g. "  Title =  Hello " is stored as "Title=Hello" with ValueStart 6, and FindValue
        // returns "Hello".
        current->Lines.push_back({std::move(text), name.size() + 1});
        current->Index[UpperCase(name)] = current->Lines.size() - 1;
    }
}

const TWideMemIniFile::TSection* TWideMemIniFile::FindSection(std::string_view section) const {
    const auto found = SectionIndex.find(UpperCase(section));
    return found == SectionIndex.end() ? nullptr : &Sections[found->second];
}

std::optional<std::string_view> TWideMemIniFile::FindValue(std::string_view section,
                                                           std::string_view name) const {
    const TSection* found = FindSection(section);
    if (found == nullptr)
        return std::nullopt;
    const auto line = found->Index.find(UpperCase(name));
    if (line == found->Index.end())
        return std::nullopt;
    const TLine& entry = found->Lines[line->second];
    // For "name=" ValueStart equals the text's length, so the value is empty. The view lives until
    // the next SetStrings.
    return std::string_view(entry.Text).substr(entry.ValueStart);
}

std::string TWideMemIniFile::ReadString(std::string_view section, std::string_view name,
                                        std::string_view defaultValue) const {
    return std::string(FindValue(section, name).value_or(defaultValue));
}

} // namespace orv
