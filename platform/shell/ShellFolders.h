#pragma once

#include <string>

// The fixed folders of the emulated machine, as Windows paths without a
// trailing "\". They all lie on drive C: and exist once the root is created.
namespace orv {

enum class TSpecialFolder {
    Windows,
    System,
    ProgramFiles,
    CommonFiles,
    CommonAppData,
    CommonPrograms,
    Profile,
    LocalAppData,
    RoamingAppData,
    Documents,
    UserPrograms,
    Temp,
};

std::string SpecialFolderPath(TSpecialFolder folder);

} // namespace orv
