/*
 * Finds the installation folder an update file belongs to. It parses the file name into a template
 * and a version, then walks every section of the common settings file named by kCommonIniName,
 * reading each section's InstallPath and the setup.ini in that folder. A folder is a candidate
 * only when the Tmpl of its first product matches the name's template, ignoring case. An exact
 * Version match returns that folder at once. Otherwise the highest version seen is kept, so the
 * failure text can name that product and the prefix the file name should have had.
 */
#include "launcher/UpdateInstallation.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/OrvIni.h"
#include "installer/engine/renew/UpdateFileName.h"
#include "platform/files/Files.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

#include <optional>

namespace orv {

namespace {

// The best installation of the template that did not match exactly.
struct TSeenProduct {
    std::string Version;
    std::string ProductName;
};

// Versions compare as their bytes in the code page of the files.
bool OrdinalGreater(std::string_view a, std::string_view b) {
    // The comparison is byte by byte after conversion, not numeric: "9.1" ranks above "10.0"
    // because '9' is greater than '1'.
    return Utf8ToCp1251(a) > Utf8ToCp1251(b);
}

std::string FailureText(std::string_view updateFile, const TUpdateFileName* name,
                        const std::optional<TSeenProduct>& best) {
    // Without a parsed name or any installation of the same template there is nothing to suggest,
    // so only the file is named.
    if (!name || !best) {
        return "Не найдена программа для обновления файлом " + std::string(updateFile) + ".";
    }
    return "Файл " + std::string(updateFile) + " не подходит для обновления программы\r\n" +
           best->ProductName + " (установлена версия " + best->Version + ", название файла\r\n" +
           "обновления должно начинаться с " + name->Template + EncodeUpdateVersion(best->Version) +
           ").";
}

} // namespace

TUpdateInstallation FindUpdateInstallation(std::string_view updateFile) {
    const auto name = ParseUpdateFileName(updateFile);
    std::optional<TSeenProduct> best;
    if (name) {
        const std::string commonFile(kCommonIniName);
        for (const auto& section : GetProfileSectionNames(commonFile)) {
            std::string dir = GetProfileString(commonFile, section, "InstallPath", "");
            if (dir.empty()) {
                continue;
            }
            // The trailing backslash lets "setup.ini" be appended here, and the returned Directory
            // keeps it.
            dir = IncludeTrailingBackslash(dir);
            const std::string setupIni = dir + "setup.ini";
            if (!FileExists(setupIni)) {
                continue;
            }
            const std::string product = GetProfileString(setupIni, "Products", "Product1", "");
            if (product.empty() ||
                !SameText(GetProfileString(setupIni, product, "Tmpl", ""), name->Template)) {
                continue;
            }
            const std::string version = GetProfileString(setupIni, product, "Version", "");
            // The exact match is checked before the best is tracked, so it wins even over a higher
            // version seen earlier or later.
            if (version == name->Version) {
                return {dir, {}};
            }
            // Before any best exists the comparison is against an empty string, so any non-empty
            // version becomes the first best; an empty Version never does.
            if (OrdinalGreater(version, best ? best->Version : std::string())) {
                best =
                    TSeenProduct{version, GetProfileString(setupIni, product, "ProductName1", "")};
            }
        }
    }
    // Reached only when no exact match was found, so Directory stays empty and only the failure
    // text is filled.
    return {{}, FailureText(updateFile, name ? &*name : nullptr, best)};
}

} // namespace orv
