#pragma once

#include "installer/engine/archives/ZipArchive.h"
#include "platform/text/TextCase.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// The engine's open archives by full path (without case), each opened on
// first use and kept until the end of the file operation clears the list.
namespace orv {

class TArchiveList {
public:
    // The archive at `path`, opened (and its checksum checked) on first use.
    // A missing file raises "Файл архива "<path>" не найден"; other failures
    // as TZipArchive's.
    TZipArchive& Open(std::string_view path);
    // Extracts the member of the archive at `path` below `baseDir`; see
    // TZipArchive::Extract.
    std::string Extract(std::string_view path, std::string_view memberName,
                        std::string_view baseDir);
    // Closes every archive.
    void Clear() { Items.clear(); }
    std::size_t Count() const { return Items.size(); }

private:
    std::map<std::string, std::unique_ptr<TZipArchive>, TextLess> Items;
};

} // namespace orv
