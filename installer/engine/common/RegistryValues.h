#pragma once

#include "platform/registry/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The registry value operations the installer uses around its records: keys
// are opened for reading, or created for writing; failures never raise.
namespace orv {

// A string value, whatever its size; nothing when the key or the value cannot
// be read or the value is no string.
std::optional<std::string> ReadRegistryValue(TRootKey root, std::string_view key,
                                             std::string_view name);
std::string ReadRegistryText(TRootKey root, std::string_view key, std::string_view name,
                             std::string_view defaultValue);
// Whether the value was written.
bool WriteRegistryInteger(TRootKey root, std::string_view key, std::string_view name,
                          std::uint32_t value);
bool WriteRegistryString(TRootKey root, std::string_view key, std::string_view name,
                         std::string_view value);
// Name and value pairs in order; stops at the first that fails.
bool WriteRegistryStrings(TRootKey root, std::string_view key,
                          const std::vector<std::pair<std::string, std::string>>& values);

} // namespace orv
