#pragma once

#include <string>
#include <string_view>

// The few values of a product's setup description ("Setup.ini") that other
// programs of the family read without the engine: the product section
// ("Products"/"Product1") and, in it, the main file, the version and the
// program list. Missing files, sections or keys give empty texts.
namespace orv {

inline constexpr std::string_view kSetupIniName = "Setup.ini";
inline constexpr std::string_view kInstallConfigName = "InstCfg.ini";

std::string ReadSetupProduct(std::string_view dir, std::string_view setupFileName = kSetupIniName);
std::string ReadSetupMainFile(std::string_view dir, std::string_view setupFileName = kSetupIniName);
std::string ReadSetupVersion(std::string_view dir, std::string_view setupFileName = kSetupIniName);
// With the directory in front.
std::string ReadSetupFilesList(std::string_view dir,
                               std::string_view setupFileName = kSetupIniName);

// A value of a language's section of a setup description, where values are
// UTF-8 whatever the file's code page; empty when the section has none.
std::string ReadSetupLanguageValue(std::string_view setupFile, std::string_view languageSection,
                                   std::string_view key);

} // namespace orv
