#pragma once

#include "foundation/settings/ProgIni.h"
#include "foundation/settings/ProgramPaths.h"

#include <memory>
#include <string_view>

// Where a program keeps its settings. The stores are chosen once at start;
// `Current` is the one all settings of the program go to.
namespace orv {

struct TSettingsStores {
    // orvauto: the ini file beside the program, always a file; it says
    // whether the other stores use the registry ("Registry" of "Settings").
    std::unique_ptr<TProgIni> Local;
    bool LocalReadOnly = false;
    // orvauto: the program's own store beside it.
    std::unique_ptr<TProgIni> Program;
    // The Windows directory's file; when that cannot be written, the
    // registry key of the program (and the user data folder is created).
    std::unique_ptr<TProgIni> Windows;
    // orvauto: the store for "InWindows" = 2.
    std::unique_ptr<TProgIni> Chosen;
    TProgIni* Current = nullptr;
};

// orvsetup: the Windows directory's "<program>.ini", else the registry.
TSettingsStores ChooseSetupSettings(std::string_view programFileName, const TProgramPaths& paths);

// orvauto: the four stores; "InWindows" of "IniFile" in the program store
// (written back when it is not stored as read) makes the Windows store (1),
// the chosen store (2) or the program store (anything else) current.
TSettingsStores ChooseAutoSettings(std::string_view programFileName, const TProgramPaths& paths);

// The colours of the form styles: read from the local file, then from the
// Windows store with the first result as default; written to the Windows
// store. Without those stores (orvsetup) the current store serves.
int ReadFormStyleInteger(const TSettingsStores& stores, std::string_view section,
                         std::string_view name, int defaultValue);
void WriteFormStyleInteger(TSettingsStores& stores, std::string_view section, std::string_view name,
                           int value);

} // namespace orv
