/*
 * Keeps one open archive per path, compared without case, so repeated extractions reuse it.
 */
#include "installer/engine/archives/ArchiveList.h"

#include "foundation/core/Errors.h"
#include "platform/files/Files.h"

namespace orv {

TZipArchive& TArchiveList::Open(std::string_view path) {
    if (const auto found = Items.find(path); found != Items.end())
        return *found->second;
    // Checked first so that a missing file gets its own message; if constructing the archive
    // throws, nothing is stored and the next Open tries again.
    if (!FileExists(path))
        throw EOrvError("Файл архива \"" + std::string(path) + "\" не найден");
    return *Items.emplace(std::string(path), std::make_unique<TZipArchive>(path)).first->second;
}

std::string TArchiveList::Extract(std::string_view path, std::string_view memberName,
                                  std::string_view baseDir) {
    return Open(path).Extract(memberName, baseDir);
}

} // namespace orv
