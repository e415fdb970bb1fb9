#pragma once

#include <string>

// A product's setup description ("Setup.ini" of a distribution or of an
// installation) as the engine keeps it.
namespace orv {

struct TSetupDescription {
    std::string ProductSection;
    std::string ProductName;
    std::string Version;
    std::string FilesLst;
    std::string TargetGroup = "ORV";
    std::string DefaultDir;
    std::string DefaultInstallDir;
    std::string MainFile;
    std::string Comments;
    std::string Tmpl;
    std::string Url;
    std::string Publisher;
    std::string HelpTelephone;
    std::string URLInfoAbout;
    std::string HelpLink;
    std::string URLUpdateInfo;
    std::string BeforeInstall;
    std::string BeforeInstallInfo;
    std::string AfterInstall;
    std::string AfterInstallInfo;
    std::string BeforeDelete;
    std::string BeforeDeleteInfo;
    bool GenDistrBeforeUpgrade = false;
    bool GenDistrAfterUpgrade = false;
    bool UnregOleFiles = false;
};

// Reads the description from the file (a Windows path) with the language's
// section first. A missing file raises message 118, a description without
// its product section, name, version or program list message 122; the
// defaults of missing values are the current language's.
TSetupDescription ReadSetupDescriptionFile(const std::string& setupIni,
                                           const std::string& languageSection);

// The proposed installation directory for a DefaultDir: a directory below
// "Program Files" without the drive, unless it names "Program Files" itself.
std::string DefaultInstallDirFor(std::string_view defaultDir);

} // namespace orv
