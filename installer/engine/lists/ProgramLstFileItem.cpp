/*
 * Parses one list line into key/value pairs kept in Pairs in read order, with the file name first.
 * For keys with a meaning of their own, Index holds the position of their pair, so accessors such
 * as Dir or St return a reference without searching. Every change goes through SetValue, which
 * normalises the value, keeps Index in step and recomputes RelPath when FileName or Dir changes.
 * The flag queries read St, and the comparisons read OldItem, which the caller sets.
 */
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
// A name ending so keeps it as it is: the dot found is the extension's.
constexpr std::string_view kZip = ".zip";

} // namespace

TProgramLstFileItem::TProgramLstFileItem(std::string_view line) {
    TProgramLstLineParser parser(line);
    SetValue(kFileNameKey, std::string(parser.NextToken()));
    while (true) {
        const std::string_view key = parser.NextToken();
        // Reading stops at the first key not followed by "=": "a.exe St=S foo Len=1" keeps
        // FileName and St and drops the rest.
        if (key.empty() || parser.NextToken() != "=")
            return;
        // At the cap, a key already present may still be updated, since only a new key would add a
        // pair; an empty Value means the key is absent, because empty values are never stored.
        if (Pairs.size() >= kMaxPairs && Value(key).empty())
            return;
        // A repeated key overwrites the earlier value, and an empty value removes the pair.
        SetValue(key, std::string(parser.NextToken()));
    }
}

std::string TProgramLstFileItem::Value(std::string_view key) const {
    for (const auto& [name, value] : Pairs)
        if (SameText(name, key))
            return value;
    return {};
}

namespace {

char AsciiUpper(char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 0x20) : ch;
}

// The keys of fields are ASCII, and no other letter upper-cases into ASCII,
// so an ASCII comparison without case decides; it also decides SameText
// between such a key and any other.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// A line holds a handful of pairs; one allocation takes them all.
constexpr std::size_t kUsualPairs = 8;

} // namespace

TProgramLstFileItem::TField TProgramLstFileItem::FieldOf(std::string_view key) {
    // Every key of a line comes here, so only the keys of its length are compared.
    const auto is = [key](std::string_view name) { return SameKey(key, name); };
    // For example, "len" has length 3 and matches "Len" to give kLen, while "Descr" has length 5
    // and gives kNoField.
    switch (key.size()) {
    case 2:
        return is("St") ? kSt : kNoField;
    case 3:
        return is("Dir")   ? kDir
               : is("Len") ? kLen
               : is("CRC") ? kCrc
               : is("Arc") ? kArc
               : is("Dsk") ? kDsk
                           : kNoField;
    case 4:
        return is("OCRC") ? kOcrc : is("SDir") ? kSDir : kNoField;
    case 7:
        return is("Caption") ? kCaption : kNoField;
    case 8:
        return is(kFileNameKey) ? kFileName : kNoField;
    case 10:
        return is("NetVersion") ? kNetVersion : kNoField;
    default:
        return kNoField;
    }
}

const std::string& TProgramLstFileItem::Field(TField field) const {
    // A missing field gives a reference to this static empty string, so the returned reference is
    // always valid.
    static const std::string kEmpty;
    const std::int32_t index = Index[field];
    return index < 0 ? kEmpty : Pairs[static_cast<std::size_t>(index)].second;
}

void TProgramLstFileItem::IndexFields() {
    // The index is rebuilt from scratch after an erase or a front insertion, since both shift the
    // positions of later pairs.
    Index.fill(-1);
    for (std::size_t i = 0; i < Pairs.size(); ++i) {
        const TField field = FieldOf(Pairs[i].first);
        if (field != kNoField)
            Index[field] = static_cast<std::int32_t>(i);
    }
}

void TProgramLstFileItem::SetValue(std::string_view key, std::string value) {
    const TField field = FieldOf(key);
    std::string normal = std::move(value);
    // Arc "data.cab" becomes "data.zip", and Dir "\Bin" becomes "Bin"; the ".zip" test is
    // case-sensitive.
    if (field == kArc && !normal.empty() && !normal.ends_with(kZip))
        normal = ChangeFileExt(normal, kZip);
    else if (field == kDir && !normal.empty() && (normal[0] == '\\' || normal[0] == '/'))
        normal.erase(0, 1);

    // A field's pair, when there is one, is the one its index names.
    const auto pair = field != kNoField
                          ? (Index[field] < 0 ? Pairs.end() : Pairs.begin() + Index[field])
                          : std::find_if(Pairs.begin(), Pairs.end(), [&](const auto& entry) {
                                return SameText(entry.first, key);
                            });
    if (normal.empty()) {
        if (pair != Pairs.end()) {
            Pairs.erase(pair);
            IndexFields();
        }
    } else if (pair != Pairs.end()) {
        pair->second = std::move(normal);
    } else {
        if (Pairs.empty())
            Pairs.reserve(kUsualPairs);
        if (field == kFileName) {
            // The file name goes to the front so that Values lists it first; every other pair
            // moves up one, hence the full reindex.
            Pairs.emplace(Pairs.begin(), std::string(key), std::move(normal));
            IndexFields();
        } else {
            Pairs.emplace_back(std::string(key), std::move(normal));
            // Appending moves no other pair, so only this field's index is set.
            if (field != kNoField)
                Index[field] = static_cast<std::int32_t>(Pairs.size() - 1);
        }
    }
    if (field == kFileName || field == kDir)
        Relative.assign(Dir()).append(Dir().empty() ? "" : "\\").append(FileName());
}

bool TProgramLstFileItem::Deleted() const {
    return St().find('D') != std::string::npos;
}

bool TProgramLstFileItem::HasFlag(std::string_view letters) const {
    return St().find_first_of(letters) != std::string::npos;
}

std::int64_t TProgramLstFileItem::ItemLength() const {
    if (Deleted())
        return 0;
    const std::string& text = Len();
    std::int64_t length = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, length);
    // The whole Len must parse as a signed decimal that fits: "12k", an empty Len or an
    // overflowing one give 0, while "-5" gives -5, which AddLength then ignores.
    return error == std::errc() && stop == end ? length : 0;
}

std::string TProgramLstFileItem::ShortcutName() const {
    std::string name;
    name.reserve(Caption().size());
    for (const char ch : Caption())
        if (ch != '\\' || name.empty() || name.back() != '\\')
            name += ch;
    return name;
}

bool TProgramLstFileItem::IsCommon() const {
    return HasFlag("C") || Dir().find("..\\") != std::string::npos;
}

bool TProgramLstFileItem::IsLocal() const {
    return HasFlag("L") || HasSpecialDir();
}

bool TProgramLstFileItem::ContentChanged() const {
    if (Deleted())
        return false;
    if (OldItem == nullptr)
        return true;
    // OCRC decides only when both items have one; otherwise CRC is compared, so a new OCRC with an
    // empty old one falls back to CRC.
    if (!OCRC().empty() && !OldItem->OCRC().empty())
        return OCRC() != OldItem->OCRC();
    return CRC() != OldItem->CRC();
}

bool TProgramLstFileItem::FlagsChanged() const {
    // An item that has no old item counts as changed only when it is deleted.
    if (OldItem == nullptr)
        return Deleted();
    return St() != OldItem->St();
}

bool TProgramLstFileItem::ShortcutChanged() const {
    return OldItem != nullptr && ShortcutName() != OldItem->ShortcutName();
}

} // namespace orv
