/*
 * Wraps the platform registry calls so that EWinError becomes an empty result or false instead of
 * propagating. Reads accept only string values. WriteRegistryStrings writes pairs one at a time
 * through the same wrapper as the single writes.
 */
#include "installer/engine/common/RegistryValues.h"

#include "platform/system/WinError.h"

namespace orv {

std::optional<std::string> ReadRegistryValue(TRootKey root, std::string_view key,
                                             std::string_view name) {
    try {
        // A value that exists but is not a string gives nothing, just like a missing one.
        const auto value = RegQueryValue(root, key, name);
        if (value && value->IsString())
            return value->Data;
    } catch (const EWinError&) {
    }
    return std::nullopt;
}

std::string ReadRegistryText(TRootKey root, std::string_view key, std::string_view name,
                             std::string_view defaultValue) {
    // The default applies when the value is missing or not a string; a stored empty string is
    // returned as empty.
    return ReadRegistryValue(root, key, name).value_or(std::string(defaultValue));
}

namespace {

// Only EWinError is turned into false; the value is built by the caller.
bool Write(TRootKey root, std::string_view key, std::string_view name, const TRegValue& value) {
    try {
        RegSetValue(root, key, name, value);
        return true;
    } catch (const EWinError&) {
        return false;
    }
}

} // namespace

bool WriteRegistryInteger(TRootKey root, std::string_view key, std::string_view name,
                          std::uint32_t value) {
    return Write(root, key, name, TRegValue::DWord(value));
}

bool WriteRegistryString(TRootKey root, std::string_view key, std::string_view name,
                         std::string_view value) {
    return Write(root, key, name, TRegValue::String(value));
}

bool WriteRegistryStrings(TRootKey root, std::string_view key,
                          const std::vector<std::pair<std::string, std::string>>& values) {
    // Pairs written before a failure stay written; nothing is rolled back.
    for (const auto& [name, value] : values)
        if (!WriteRegistryString(root, key, name, value))
            return false;
    return true;
}

} // namespace orv
