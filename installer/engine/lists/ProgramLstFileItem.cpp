#include "installer/engine/lists/ProgramLstFileItem.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/lists/ProgramLstLineParser.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace orv {

namespace {

constexpr std::string_view kFileNameKey = "FileName";

} // namespace

TProgramLstFileItem::TProgramLstFileItem(std::string_view line) {
    TProgramLstLineParser parser(line);
    SetValue(kFileNameKey, parser.NextToken());
    while (true) {
        const std::string key = parser.NextToken();
        if (key.empty() || parser.NextToken() != "=")
            return;
        SetValue(key, parser.NextToken());
    }
}

std::string TProgramLstFileItem::Value(std::string_view key) const {
    for (const auto& [name, value] : Pairs)
        if (SameText(name, key))
            return value;
    return {};
}

void TProgramLstFileItem::SetValue(std::string_view key, std::string_view value) {
    std::string normal(value);
    if (SameText(key, "Arc") && !normal.empty())
        normal = ChangeFileExt(normal, ".zip");
    else if (SameText(key, "Dir") && !normal.empty() && (normal[0] == '\\' || normal[0] == '/'))
        normal.erase(0, 1);

    const auto pair = std::find_if(Pairs.begin(), Pairs.end(),
                                   [&](const auto& entry) { return SameText(entry.first, key); });
    if (normal.empty()) {
        if (pair != Pairs.end())
            Pairs.erase(pair);
    } else if (pair != Pairs.end()) {
        pair->second = normal;
    } else if (SameText(key, kFileNameKey)) {
        Pairs.emplace(Pairs.begin(), std::string(key), normal);
    } else {
        Pairs.emplace_back(std::string(key), normal);
    }
    SetTyped(key, normal);
}

void TProgramLstFileItem::SetTyped(std::string_view key, const std::string& value) {
    using TField = std::string TProgramLstFileItem::*;
    static constexpr std::array<std::pair<std::string_view, TField>, 11> kFields = {{
        {kFileNameKey, &TProgramLstFileItem::Name},
        {"Dir", &TProgramLstFileItem::Directory},
        {"St", &TProgramLstFileItem::Flags},
        {"Len", &TProgramLstFileItem::Length},
        {"CRC", &TProgramLstFileItem::Crc},
        {"OCRC", &TProgramLstFileItem::OriginalCrc},
        {"Arc", &TProgramLstFileItem::Archive},
        {"Dsk", &TProgramLstFileItem::Disk},
        {"Caption", &TProgramLstFileItem::ShortcutCaption},
        {"SDir", &TProgramLstFileItem::SourceDir},
        {"NetVersion", &TProgramLstFileItem::NetFramework},
    }};
    for (const auto& [name, field] : kFields) {
        // Keys are ASCII, so a different byte length is a different key.
        if (name.size() != key.size() || !SameText(name, key))
            continue;
        this->*field = value;
        if (field == &TProgramLstFileItem::Name || field == &TProgramLstFileItem::Directory)
            Relative = Directory.empty() ? Name : Directory + "\\" + Name;
        return;
    }
}

bool TProgramLstFileItem::Deleted() const {
    return Flags.find('D') != std::string::npos;
}

bool TProgramLstFileItem::HasFlag(std::string_view letters) const {
    return Flags.find_first_of(letters) != std::string::npos;
}

std::int64_t TProgramLstFileItem::ItemLength() const {
    if (Deleted())
        return 0;
    std::int64_t length = 0;
    const char* end = Length.data() + Length.size();
    const auto [stop, error] = std::from_chars(Length.data(), end, length);
    return error == std::errc() && stop == end ? length : 0;
}

std::string TProgramLstFileItem::ShortcutName() const {
    std::string name;
    name.reserve(ShortcutCaption.size());
    for (const char ch : ShortcutCaption)
        if (ch != '\\' || name.empty() || name.back() != '\\')
            name += ch;
    return name;
}

bool TProgramLstFileItem::IsCommon() const {
    return HasFlag("C") || Directory.find("..\\") != std::string::npos;
}

bool TProgramLstFileItem::IsLocal() const {
    return HasFlag("L") || HasSpecialDir();
}

bool TProgramLstFileItem::ContentChanged() const {
    if (Deleted())
        return false;
    if (OldItem == nullptr)
        return true;
    if (!OriginalCrc.empty() && !OldItem->OriginalCrc.empty())
        return OriginalCrc != OldItem->OriginalCrc;
    return Crc != OldItem->Crc;
}

bool TProgramLstFileItem::FlagsChanged() const {
    if (OldItem == nullptr)
        return Deleted();
    return Flags != OldItem->Flags;
}

bool TProgramLstFileItem::ShortcutChanged() const {
    return OldItem != nullptr && ShortcutName() != OldItem->ShortcutName();
}

} // namespace orv
