#pragma once

#include "installer/engine/lists/ProgramLstFileItem.h"
#include "installer/engine/lists/RelPathIndex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A program list file (and a packing list, which has the same format): code
// page 1251 text with CR LF, one file per line; empty lines and lines
// starting with "#" or ";" are comments. The list owns its items in file
// order and finds them by RelPath (the first of two equal paths wins).
namespace orv {

// The keys and widths the distribution builder writes lists with.
inline const std::vector<std::string> kDistributionKeys = {
    "St", "CRC", "Len", "Arc", "Cond", "Dir", "Caption", "Descr", "Params", "NetVersion"};
inline const std::vector<int> kDistributionWidths = {4, 8, -8, 12, 8};

class TProgramLstFile {
public:
    // An empty list.
    TProgramLstFile() = default;
    // Loads the file with its self item when it exists; otherwise the list
    // stays empty and only remembers the name.
    explicit TProgramLstFile(std::string fileName);
    TProgramLstFile(const TProgramLstFile&) = delete;
    TProgramLstFile& operator=(const TProgramLstFile&) = delete;

    // Replaces the items by the file's. With `addSelf` the list file itself
    // becomes one more item, St "S"; with `setName` the name is kept in
    // FileName. Raises EWinError when the file cannot be read.
    void Load(const std::string& fileName, bool addSelf, bool setName);
    // The same from the file's bytes (code page 1251).
    void LoadFromBytes(std::string_view bytes);

    std::size_t Count() const { return Items.size(); }
    TProgramLstFileItem& Item(std::size_t index) { return *Items[index]; }
    const TProgramLstFileItem& Item(std::size_t index) const { return *Items[index]; }
    // Appends and indexes.
    TProgramLstFileItem& Add(std::unique_ptr<TProgramLstFileItem> item);
    void Clear();

    // Lengths are added as AddLength does: a damaged list never overflows the sum.
    std::int64_t TotalLength() const;
    const TProgramLstFileItem* FindByRelPath(std::string_view relPath) const;
    TProgramLstFileItem* FindByRelPath(std::string_view relPath);
    // The first item of that file name (without case) whose Dir is empty or
    // which is local: the look-up of packing lists.
    const TProgramLstFileItem* FindByName(std::string_view fileName) const;

    // Writes the list, replacing the file: the header (with a line naming
    // the program when `programName` is not empty), then one line per item
    // that passes `filter` (every item without one) with the values of
    // `keys` that are not empty, each padded to its width in `widths`
    // (positive: blanks on the right, negative: on the left, 0 or missing:
    // none).
    using TFilter = std::function<bool(const TProgramLstFileItem&)>;
    void Save(const std::string& fileName, const std::vector<std::string>& keys,
              const TFilter& filter, std::string_view version, std::string_view programName,
              const std::vector<int>& widths) const;
    // The text Save writes, in UTF-8.
    std::string Text(const std::vector<std::string>& keys, const TFilter& filter,
                     std::string_view version, std::string_view programName,
                     const std::vector<int>& widths) const;

    std::string FileName;
    std::string Version;

private:
    std::vector<std::unique_ptr<TProgramLstFileItem>> Items;
    TRelPathIndex ByRelPath;
};

} // namespace orv
