/*
 * Chooses the settings stores at program start. The setup variant uses only the Windows store. The
 * auto variant opens the local file, reads from it whether to use the registry, builds the
 * program, Windows and chosen stores, and then picks Current from "InWindows". If the Windows
 * directory's store cannot be written, WindowsStore replaces it with a registry store. The
 * form-style colours are read from the local file with the Windows store overriding it, and are
 * written only to the Windows store.
 */
#include "foundation/settings/ProgramSettings.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"

#include <exception>

namespace orv {

namespace {

// "<program>.ini", without a folder.
std::string SettingsFileName(std::string_view programFileName) {
    // For example, "C:\ORV\orvauto.exe" becomes "C:\ORV\orvauto.ini" and then "orvauto.ini".
    return ExtractFileName(ChangeFileExt(programFileName, ".ini"));
}

std::unique_ptr<TProgIni> WindowsStore(const std::string& name, bool useRegistry,
                                       const TProgramPaths& paths) {
    auto store = std::make_unique<TProgIni>(GetWindowsDir() + "\\" + name, useRegistry, false);
    if (!store->ReadOnly())
        return store;
    store.reset();
    try {
        ForceDirectories(paths.UserDataPath);
    } catch (const std::exception&) {
        // Chosen before the program can show anything; the store works without it.
    }
    // With useRegistry true, only the program name of this file name matters, because it names the
    // registry key. The folder is created beforehand for the program's own use.
    return std::make_unique<TProgIni>(paths.UserDataPath + name, true, false);
}

TCustomIniFile* StyleTarget(const TSettingsStores& stores) {
    // Both choosers set Windows. Falling back to Current covers only a TSettingsStores that was
    // filled in some other way.
    return stores.Windows ? stores.Windows.get() : stores.Current;
}

} // namespace

TSettingsStores ChooseSetupSettings(std::string_view programFileName, const TProgramPaths& paths) {
    TSettingsStores stores;
    stores.Windows = WindowsStore(SettingsFileName(programFileName), false, paths);
    // In setup, Local, Program and Chosen stay null, so the form-style functions use the Windows
    // store alone.
    stores.Current = stores.Windows.get();
    return stores;
}

TSettingsStores ChooseAutoSettings(std::string_view programFileName, const TProgramPaths& paths) {
    const std::string name = SettingsFileName(programFileName);
    const std::string local = paths.ProgramPath + name;
    TSettingsStores stores;
    // The local store is always a file, even when the other stores will use the registry, because
    // it holds the "Registry" switch.
    stores.Local = std::make_unique<TProgIni>(local, false, false);
    stores.LocalReadOnly = stores.Local->ReadOnly();
    const bool useRegistry = stores.Local->ReadBool("Settings", "Registry", false);
    stores.Program = std::make_unique<TProgIni>(local, useRegistry, false);
    stores.Windows = WindowsStore(name, useRegistry, paths);
    // With paths from ComputeProgramPaths, WorkingPath equals ProgramPath.
    stores.Chosen = std::make_unique<TProgIni>(paths.WorkingPath + name, useRegistry, false);

    const int inWindows = stores.Program->ReadInteger("IniFile", "InWindows", 0);
    // A missing or unparsable value reads as 0. Comparing the text catches every form that differs
    // from the plain number: "" is written back as "0", and "$1" as "1". On a read-only store the
    // write is dropped.
    if (stores.Program->ReadString("IniFile", "InWindows", "") != std::to_string(inWindows)) {
        try {
            stores.Program->WriteInteger("IniFile", "InWindows", inWindows);
        } catch (const std::exception&) {
            // A store that fails after its probe keeps what it has.
        }
    }
    switch (inWindows) {
    case 1:
        stores.Current = stores.Windows.get();
        break;
    case 2:
        stores.Current = stores.Chosen.get();
        break;
    default:
        stores.Current = stores.Program.get();
        break;
    }
    return stores;
}

int ReadFormStyleInteger(const TSettingsStores& stores, std::string_view section,
                         std::string_view name, int defaultValue) {
    // The local file's value becomes the default for the target, so the target's value wins
    // whenever it has one.
    int value = defaultValue;
    if (stores.Local)
        value = stores.Local->ReadInteger(section, name, value);
    if (const TCustomIniFile* target = StyleTarget(stores))
        value = target->ReadInteger(section, name, value);
    return value;
}

void WriteFormStyleInteger(TSettingsStores& stores, std::string_view section, std::string_view name,
                           int value) {
    if (TCustomIniFile* target = StyleTarget(stores))
        target->WriteInteger(section, name, value);
}

} // namespace orv
