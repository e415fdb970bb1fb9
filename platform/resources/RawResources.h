#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Raw-data resources (RCDATA of the Windows programs): files that the build
// embeds into an executable with the CMake function orv_add_raw_resource
// (cmake/OrvResources.cmake). Each resource contributes a pointer to its entry
// to the section "orv_raw_resources", which the linker gathers; nothing is
// registered at run time.
namespace orv {

struct TRawResourceEntry {
    const char* Name;
    const unsigned char* Data;
    std::size_t Size;
};

// The bytes of the resource of that name (compared without case), as stored:
// a resource embedded with DEFLATE is in the maker's form, a 4-byte prefix
// followed by raw Deflate data.
std::optional<std::string_view> FindRawResource(std::string_view name);

} // namespace orv
