#pragma once

#include "platform/text/TextCase.h"

#include <cstdint>
#include <map>
#include <string>

// The files written into a distribution, by name without directory.
namespace orv {

struct TDistrFile {
    std::int64_t Size = 0;
    bool FirstDisk = false; // an item of it has the flag "f"
};

using TDistrFiles = std::map<std::string, TDistrFile, TextLess>;

} // namespace orv
