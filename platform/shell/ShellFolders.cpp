#include "platform/shell/ShellFolders.h"

#include "platform/machine/WindowsPath.h"
#include "platform/system/MachineNames.h"

namespace orv {

namespace {

// The profile folder is named after the logon name; a character Windows
// does not allow in names would break every path below it.
std::string ProfileName() {
    // An empty logon name gives the profile "user".
    std::string name = UserName();
    if (name.empty())
        return "user";
    // Each character is tested as a one-character file name, so "a:b" becomes "a_b".
    for (char& ch : name)
        if (!IsValidFileName(std::string(1, ch)))
            ch = '_';
    return name;
}

} // namespace

std::string SpecialFolderPath(TSpecialFolder folder) {
    // The profile name is derived on every call, even for the machine-wide folders that do not use
    // it.
    const std::string profile = "C:\\users\\" + ProfileName();
    const std::string startMenu = "\\Microsoft\\Windows\\Start Menu\\Programs";
    switch (folder) {
    case TSpecialFolder::Windows:
        return "C:\\windows";
    case TSpecialFolder::System:
        return "C:\\windows\\system32";
    case TSpecialFolder::ProgramFiles:
        return "C:\\Program Files";
    case TSpecialFolder::CommonFiles:
        return "C:\\Program Files\\Common Files";
    case TSpecialFolder::CommonAppData:
        return "C:\\ProgramData";
    case TSpecialFolder::CommonPrograms:
        return "C:\\ProgramData" + startMenu;
    case TSpecialFolder::Profile:
        return profile;
    case TSpecialFolder::LocalAppData:
        return profile + "\\AppData\\Local";
    case TSpecialFolder::RoamingAppData:
        return profile + "\\AppData\\Roaming";
    case TSpecialFolder::Documents:
        return profile + "\\Documents";
    case TSpecialFolder::UserPrograms:
        return profile + "\\AppData\\Roaming" + startMenu;
    case TSpecialFolder::Temp:
        return profile + "\\AppData\\Local\\Temp";
    }
    // Reached only for a value outside the enumeration, which gives an empty path.
    return {};
}

} // namespace orv
