#pragma once

#include <optional>
#include <string>
#include <string_view>

// The shim database the launcher carries as the resource "ORVSETUPSDB": it
// runs the installer under the compatibility layer "VistaSetUp". The system
// keeps an installed database under its identifier in "AppPatch\Custom";
// where it cannot be installed, the layer goes into "__COMPAT_LAYER" of the
// launcher's environment, which the installer inherits.
namespace orv {

inline constexpr std::string_view kCompatibilityDatabaseResource = "ORVSETUPSDB";
inline constexpr std::string_view kCompatibilityDatabaseId =
    "{e996fcef-b861-4718-b46e-41a79bad4425}";
inline constexpr std::string_view kCompatibilityLayer = "VistaSetUp";
inline constexpr std::string_view kCompatibilityLayerVariable = "__COMPAT_LAYER";

// The Windows directory + "\AppPatch\Custom\" + the identifier + ".sdb".
std::string InstalledCompatibilityDatabase();

// Whether the database is installed. Before Vista (major version 5 or less)
// there is nothing to install. Otherwise, unless the installed file is
// there, the resource is written to "orvtetup.sdb" in the private temporary
// folder and handed to "sdbinst.exe -q" of the system folder (only there:
// never a program of that name in a medium's or the current folder); with
// `recheck` the answer is whether the installed file exists now, else false.
// Every failure counts as not installed; nothing is shown.
bool EnsureCompatibilityDatabase(bool recheck);

// The value of "__COMPAT_LAYER" with the layer added: unchanged when it names
// the layer already (without regard to case), else the old value, a blank and
// the layer, or the layer alone.
std::string WithCompatibilityLayer(const std::optional<std::string>& current,
                                   std::string_view layer);

} // namespace orv
