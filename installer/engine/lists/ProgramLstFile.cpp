/*
 * Loads a program list from code page 1251 bytes into owned items in file order and keeps
 * ByRelPath in step with them. Load reads the file. LoadFromBytes clears the list, converts the
 * text to UTF-8, splits and trims its lines, skips comments and parses each remaining line into an
 * item. Add appends each item and indexes it by RelPath, and the look-ups read the items without
 * changing them.
 */
#include "installer/engine/lists/ProgramLstFile.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/lists/ItemLengths.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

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
        // The self item is appended after the file's items; it holds only the file's name, without
        // its folder, and St "S".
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
    // The LF count plus one bounds the number of lines only when there are no lone CRs; the
    // reservation is a hint either way.
    const auto lines = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
    Items.reserve(lines);
    ByRelPath.Reserve(lines);
    // A line ends at CR LF, CR or LF, as the class library's string lists read text.
    // The next LF is remembered across lines ended by a lone CR, so every
    // byte is searched once.
    std::size_t start = 0;
    std::size_t lineFeed = std::min(all.find('\n'), all.size());
    while (start < all.size()) {
        if (lineFeed < start)
            lineFeed = std::min(all.find('\n', start), all.size());
        // The CR is sought only before the next LF: in "a\rb\nc" the lines are "a", "b" and "c",
        // and the LF at offset 3 is found once and reused for "b".
        const std::size_t end = std::min(all.substr(0, lineFeed).find('\r', start), lineFeed);
        const std::string_view line = Trim(all.substr(start, end - start));
        start = end + 1;
        // A CR directly followed by LF ends one line, not two, so the LF is skipped.
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n')
            ++start;
        if (IsComment(line))
            continue;
        auto item = std::make_unique<TProgramLstFileItem>(line);
        // A line whose first token is empty or ";" gives no item.
        if (!item->FileName().empty() && item->FileName() != ";")
            Add(std::move(item));
    }
}

TProgramLstFileItem& TProgramLstFile::Add(std::unique_ptr<TProgramLstFileItem> item) {
    // Items are held by unique_ptr, so the references kept in ByRelPath stay valid when the vector
    // grows.
    TProgramLstFileItem& added = *Items.emplace_back(std::move(item));
    ByRelPath.Insert(added.RelPath(), added);
    return added;
}

void TProgramLstFile::Clear() {
    ByRelPath.Clear();
    Items.clear();
}

std::int64_t TProgramLstFile::TotalLength() const {
    std::int64_t total = 0;
    for (const auto& item : Items)
        total = AddLength(total, item->ItemLength());
    return total;
}

const TProgramLstFileItem* TProgramLstFile::FindByRelPath(std::string_view relPath) const {
    return ByRelPath.Find(relPath);
}

TProgramLstFileItem* TProgramLstFile::FindByRelPath(std::string_view relPath) {
    return ByRelPath.Find(relPath);
}

const TProgramLstFileItem* TProgramLstFile::FindByName(std::string_view fileName) const {
    for (const auto& item : Items)
        if (SameText(item->FileName(), fileName) && (item->Dir().empty() || item->IsLocal()))
            return item.get();
    return nullptr;
}

} // namespace orv
