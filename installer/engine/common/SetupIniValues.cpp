/*
 * Reads values from a product's setup description. The product section name comes from
 * Products/Product1, and the other values are read from that section. Each reader builds the file
 * path from the directory and file name and reads with empty defaults.
 */
#include "installer/engine/common/SetupIniValues.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/text/CodePage1251.h"

namespace orv {

namespace {

std::string SetupFile(std::string_view dir, std::string_view setupFileName) {
    return IncludeTrailingBackslash(dir) + std::string(setupFileName);
}

std::string ReadProductValue(std::string_view dir, std::string_view setupFileName,
                             std::string_view key) {
    const std::string file = SetupFile(dir, setupFileName);
    // With no product section there is nothing to look up, so an empty name returns empty at once
    // instead of reading a section with an empty name.
    const std::string product = GetProfileString(file, "Products", "Product1", "");
    return product.empty() ? std::string() : GetProfileString(file, product, key, "");
}

} // namespace

std::string ReadSetupProduct(std::string_view dir, std::string_view setupFileName) {
    return GetProfileString(SetupFile(dir, setupFileName), "Products", "Product1", "");
}

std::string ReadSetupMainFile(std::string_view dir, std::string_view setupFileName) {
    return ReadProductValue(dir, setupFileName, "MainFile");
}

std::string ReadSetupVersion(std::string_view dir, std::string_view setupFileName) {
    return ReadProductValue(dir, setupFileName, "Version");
}

std::string ReadSetupFilesList(std::string_view dir, std::string_view setupFileName) {
    const std::string list = ReadProductValue(dir, setupFileName, "FilesLst");
    // The list name is taken relative to the directory; for example, dir C:\Orv with FilesLst
    // "files.lst" gives C:\Orv\files.lst. An empty value stays empty rather than becoming the bare
    // directory.
    return list.empty() ? std::string() : IncludeTrailingBackslash(dir) + list;
}

std::string ReadSetupLanguageValue(std::string_view setupFile, std::string_view languageSection,
                                   std::string_view key) {
    // With no language section, as when no current language is set, the result is empty;
    // ReadProductInfo then falls back to the product section.
    if (languageSection.empty())
        return {};
    // The file is read as code page 1251; giving the bytes back gives the UTF-8 text.
    return Utf8ToCp1251(GetProfileString(setupFile, languageSection, key, ""));
}

} // namespace orv
