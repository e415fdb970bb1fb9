#pragma once

#include <string>
#include <string_view>

// The launcher's work folders: "ORVSETUP.TMP\0\" to "ORVSETUP.TMP\100\" in
// the user's temporary folder, each holding one copy of the installer for as
// long as it runs.
namespace orv {

// The installer's name in every folder the launcher looks at.
inline constexpr std::string_view kInstallerName = "orvsetup.exe";

// The user's temporary folder + "ORVSETUP.TMP\".
std::string WorkBaseDir();

// The installer file in a folder (with "\"), as the platform finds a program
// of that name; empty when there is none.
std::string InstallerIn(std::string_view dir);

// Deletes base + "orvsetup.exe" and every folder of `base` whose installer
// no longer runs, then returns the first of base + "0\" to base + "99\"
// without an installer, else base + "100\". The folder is not created here.
std::string ChooseWorkDirectory(std::string_view base);

} // namespace orv
