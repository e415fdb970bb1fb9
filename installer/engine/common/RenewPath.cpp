/*
 * Reads a product's update folder from the registry first and from the common file second; writes
 * go only to the registry.
 */
#include "installer/engine/common/RenewPath.h"

#include "foundation/settings/OrvIni.h"
#include "installer/engine/common/RegistryValues.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/registry/Registry.h"

namespace orv {

namespace {

constexpr std::string_view kRenewPathKey = "Software\\Orv\\RenewPath";

} // namespace

std::string GetRenewPath(std::string_view productId, std::string_view commonFile) {
    // A string stored in the registry wins even when empty, since only a missing or non-string
    // value falls back to the file.
    if (const auto value = ReadRegistryValue(TRootKey::CurrentUser, kRenewPathKey, productId))
        return *value;
    return GetProfileString(commonFile.empty() ? kCommonIniName : commonFile, "RenewPath",
                            productId, "");
}

void SetRenewPath(std::string_view productId, std::string_view folder) {
    // The success flag is dropped.
    WriteRegistryString(TRootKey::CurrentUser, kRenewPathKey, productId, folder);
}

} // namespace orv
