#pragma once

#include "platform/text/TextCase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A listing of files with their sizes: the backup archives of an
// installation, as the restore dialog shows them.
namespace orv {

struct TFileItem {
    std::int64_t Size = 0;
};

// A size as a listing writes it: digits with "," separators, optionally
// followed by K or M (also the Cyrillic К and М, either case) for 1024 and
// 1024 × 1024. Nothing for any other text or a size beyond 64 bits.
std::optional<std::int64_t> ParseFileSize(std::string_view text);

// Sorted by name without regard to case.
using TFileList = std::map<std::string, TFileItem, TextLess>;

// The files of `dir` (a Windows path) that match `mask`, names in lower case;
// none when the folder does not exist (nothing was ever backed up).
TFileList ListFiles(std::string_view dir, std::string_view mask);

} // namespace orv
