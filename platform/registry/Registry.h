#pragma once

#include "platform/registry/RegistryHive.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The registry of the emulated machine: HKEY_LOCAL_MACHINE in "system.reg" and
// HKEY_CURRENT_USER in "user.reg" of the root; HKEY_CLASSES_ROOT is
// HKEY_LOCAL_MACHINE\Software\Classes. A missing hive starts with its seed
// (the machine hive holds "ProgramFilesDir" and "CommonFilesDir"). Every
// change takes the hive's lock, reads the hive afresh, changes it and replaces
// the file atomically, so that processes changing different keys lose nothing;
// a reader always sees a whole hive. A hive that cannot be read is reported
// (EWinError, bad database, with file and line), never taken as empty.
namespace orv {

enum class TRootKey { ClassesRoot, CurrentUser, LocalMachine };

// The machine's settings of the platform (HKLM): "OpenCommand" of the shell
// and "RebootCommand" of RebootWindows.
constexpr std::string_view kPlatformSettingsKey = "Software\\ORV\\Platform";

struct TRegKeyInfo {
    std::size_t SubKeys = 0;
    std::size_t Values = 0;
    std::size_t MaxSubKeyLength = 0;    // characters
    std::size_t MaxValueNameLength = 0; // characters
    std::size_t MaxValueLength = 0;     // bytes of data (strings in UTF-8)
};

bool RegKeyExists(TRootKey root, std::string_view key);
// Creates the key and its missing parents; an existing key is fine. Raises
// EWinError (invalid parameter) for a name with control characters.
void RegCreateKey(TRootKey root, std::string_view key);
// The key with all its subkeys; false when it does not exist. The root of a
// hive cannot be deleted (access denied).
bool RegDeleteKey(TRootKey root, std::string_view key);

// An empty name is the key's default value. Nothing when the key or the value
// does not exist.
std::optional<TRegValue> RegQueryValue(TRootKey root, std::string_view key, std::string_view name);
// Creates the key when it is missing, as the programs opened keys for writing.
void RegSetValue(TRootKey root, std::string_view key, std::string_view name,
                 const TRegValue& value);
bool RegDeleteValue(TRootKey root, std::string_view key, std::string_view name);

// Subkeys in name order without case, values in the order they were created.
// Raise EWinError (file not found) when the key does not exist.
std::vector<std::string> RegEnumKeys(TRootKey root, std::string_view key);
std::vector<std::string> RegEnumValues(TRootKey root, std::string_view key);
TRegKeyInfo RegQueryInfoKey(TRootKey root, std::string_view key);

// Writes the seeded hives that are missing; the root creation calls it.
void CreateMissingHives(const std::filesystem::path& root);

} // namespace orv
