#include "installer/engine/lists/ProgramLstFile.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"
#include "platform/text/Utf8.h"

#include <algorithm>

namespace orv {

namespace {

bool IsComment(std::string_view line) {
    return line.empty() || line.front() == '#' || line.front() == ';';
}

} // namespace

TProgramLstFile::TProgramLstFile(std::string fileName) : FileName(std::move(fileName)) {
    if (FileExists(FileName))
        Load(FileName, true, true);
}

void TProgramLstFile::Load(const std::string& fileName, bool addSelf, bool setName) {
    TWinFile file(fileName, kAccessRead, kShareRead, TCreation::OpenExisting);
    LoadFromBytes(file.ReadAll());
    if (addSelf) {
        auto self = std::make_unique<TProgramLstFileItem>();
        self->SetValue("FileName", ExtractFileName(fileName));
        self->SetValue("St", "S");
        Add(std::move(self));
    }
    if (setName)
        FileName = fileName;
}

void TProgramLstFile::LoadFromBytes(std::string_view bytes) {
    Clear();
    const std::string text = Cp1251ToUtf8(bytes);
    const std::string_view all(text);
    const auto lines = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
    Items.reserve(lines);
    ByRelPath.reserve(lines);
    // A line ends at CR LF, CR or LF, as the class library's string lists read text.
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view line = Trim(all.substr(start, end - start));
        start = end + 1;
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n')
            ++start;
        if (IsComment(line))
            continue;
        auto item = std::make_unique<TProgramLstFileItem>(line);
        if (!item->FileName().empty() && item->FileName() != ";")
            Add(std::move(item));
    }
}

std::size_t TProgramLstFile::TFoldedHash::operator()(std::string_view text) const {
    // FNV-1a over the upper-cased characters.
    std::size_t hash = 14695981039346656037ull;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        char32_t ch = byte;
        if (byte < 0x80)
            ++pos;
        else
            ch = Utf8Next(text, pos);
        hash = (hash ^ UpperChar(ch)) * 1099511628211ull;
    }
    return hash;
}

TProgramLstFileItem& TProgramLstFile::Add(std::unique_ptr<TProgramLstFileItem> item) {
    TProgramLstFileItem& added = *Items.emplace_back(std::move(item));
    ByRelPath.emplace(added.RelPath(), &added);
    return added;
}

void TProgramLstFile::Clear() {
    ByRelPath.clear();
    Items.clear();
}

std::int64_t TProgramLstFile::TotalLength() const {
    std::int64_t total = 0;
    for (const auto& item : Items)
        total += item->ItemLength();
    return total;
}

const TProgramLstFileItem* TProgramLstFile::FindByRelPath(std::string_view relPath) const {
    const auto found = ByRelPath.find(std::string(relPath));
    return found == ByRelPath.end() ? nullptr : found->second;
}

TProgramLstFileItem* TProgramLstFile::FindByRelPath(std::string_view relPath) {
    const auto found = ByRelPath.find(std::string(relPath));
    return found == ByRelPath.end() ? nullptr : found->second;
}

const TProgramLstFileItem*
TProgramLstFile::FindOtherWithDistrName(const TProgramLstFileItem& item) const {
    const std::string name = item.UncheckedDistrName();
    for (const auto& other : Items)
        if (other.get() != &item && SameText(other->UncheckedDistrName(), name))
            return other.get();
    return nullptr;
}

const TProgramLstFileItem* TProgramLstFile::FindByName(std::string_view fileName) const {
    for (const auto& item : Items)
        if (SameText(item->FileName(), fileName) && (item->Dir().empty() || item->IsLocal()))
            return item.get();
    return nullptr;
}

} // namespace orv
