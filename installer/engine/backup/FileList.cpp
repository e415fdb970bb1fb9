/*
 * Reads the sizes and file listings shown for the backup archives of an installation.
 */
#include "installer/engine/backup/FileList.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/files/Files.h"

#include <limits>

namespace orv {

std::optional<std::int64_t> ParseFileSize(std::string_view text) {
    std::int64_t factor = 1;
    const auto endsWith = [&text](std::string_view suffix) {
        return text.size() >= suffix.size() &&
               SameText(text.substr(text.size() - suffix.size()), suffix);
    };
    // SameText also accepts lower case. The Cyrillic suffix is removed by its byte length in this
    // source's encoding.
    if (endsWith("K") || endsWith("К")) {
        factor = 1024;
        text.remove_suffix(endsWith("K") ? 1 : std::string_view("К").size());
    } else if (endsWith("M") || endsWith("М")) {
        factor = 1024 * 1024;
        text.remove_suffix(endsWith("M") ? 1 : std::string_view("М").size());
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool digits = false;
    // Commas are skipped wherever they appear: "1,5K" reads as 15 and then becomes 15 × 1024 =
    // 15360.
    for (const char ch : text) {
        if (ch == ',')
            continue;
        if (ch < '0' || ch > '9')
            return std::nullopt;
        // Checked before multiplying, so value * 10 + digit never passes the int64 maximum.
        if (value > (kMax - (ch - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (ch - '0');
        digits = true;
    }
    // Empty text, a bare suffix or only commas gives nothing. So does a product that would
    // overflow.
    if (!digits || value > kMax / factor)
        return std::nullopt;
    return value * factor;
}

TFileList ListFiles(std::string_view dir, std::string_view mask) {
    TFileList list;
    if (!DirectoryExists(ExcludeTrailingBackslash(dir)))
        return list;
    for (const TFileInfo& info : FindFiles(IncludeTrailingBackslash(dir) + std::string(mask)))
        if (!info.IsDirectory())
            list[LowerCase(info.Name)] = TFileItem{static_cast<std::int64_t>(info.Size)};
    return list;
}

} // namespace orv
