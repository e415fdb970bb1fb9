/*
 * Locates a product's installation by scanning the installer's records and checking each recorded
 * directory. FindProductInstallation searches the common file first and turns to orv.cfg only when
 * that finds nothing. SearchCommonFile reads every record and keeps those whose ProductID matches.
 * It asks ReadProductInfo whether each directory is a live installation that names a version, and
 * keeps the greatest.
 */
#include "installer/engine/common/ProductInstallation.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/settings/OrvIni.h"
#include "installer/engine/common/CommonIniFiles.h"
#include "installer/engine/common/SetupIniValues.h"
#include "platform/files/Files.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

// A later record with an equal version does not replace the first, because the test is strict.
// Versions compare as plain text, so "10.0" ranks below "9.0".
std::string SearchCommonFile(std::string_view productId, std::string_view commonFile) {
    std::string best;
    std::string bestVersion;
    for (const TInstalledRecord& record : ReadInstalledRecords(commonFile)) {
        if (!SameText(record.ProductID, productId) || record.InstallPath.empty())
            continue;
        const TProductInfo info = ReadProductInfo(record.InstallPath, productId);
        if (info.Found && (best.empty() || info.Version > bestVersion)) {
            best = record.InstallPath;
            bestVersion = info.Version;
        }
    }
    return best;
}

} // namespace

TProductInfo ReadProductInfo(std::string_view dir, std::string_view productSection) {
    TProductInfo info;
    const std::string path = IncludeTrailingBackslash(dir);
    const std::string setup = path + std::string(kSetupIniName);
    // The install configuration file is only checked for existence here; it serves as a marker
    // alongside Setup.ini.
    if (dir.empty() || !DirectoryExists(dir) ||
        !FileExists(path + std::string(kInstallConfigName)) || !FileExists(setup))
        return info;
    const std::string product =
        productSection.empty() ? ReadSetupProduct(dir) : std::string(productSection);
    if (product.empty())
        return info;
    info.Name = ReadSetupLanguageValue(setup, LangCurrentId(), "ProductName1");
    if (info.Name.empty())
        info.Name = GetProfileString(setup, product, "ProductName1", "");
    info.Version = GetProfileString(setup, product, "Version", "");
    // A directory whose description names no version counts as not found, even when it has a
    // product name.
    info.Found = !info.Version.empty();
    return info;
}

std::string FindProductInstallation(std::string_view productId, std::string_view commonFile) {
    std::string found =
        SearchCommonFile(productId, commonFile.empty() ? kCommonIniName : commonFile);
    if (found.empty()) {
        // The copy is made sure of before it is read, so the fallback search works on a file that
        // exists.
        EnsureCommonCfg();
        found = SearchCommonFile(productId, CommonCfgFileName());
    }
    return found;
}

} // namespace orv
