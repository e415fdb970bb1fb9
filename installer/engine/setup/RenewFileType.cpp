/*
 * Associates update files (".rnw" and ".rn1" to ".rn9") with the installation's setup.exe, both in
 * the registry's classes root and as a document type. RegisterRenewFileType does nothing when
 * RegisteredToCurrentSetup finds that ".rnw" already names the class and that the class's open
 * command starts a setup program of version 5.96 or later that exists. Otherwise it writes the
 * extensions, the class description, the icon and the open command, then registers a document type
 * with the same patterns.
 */
#include "foundation/files/FileVersion.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DocumentType.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

constexpr std::string_view kRenewClass = "ORVRenewFile";
constexpr std::string_view kOpenCommandKey = "ORVRenewFile\\shell\\open\\command";

// The default (unnamed) value of a key under the classes root; a missing or non-string value gives
// an empty string.
std::string DefaultValue(std::string_view key) {
    const auto value = RegQueryValue(TRootKey::ClassesRoot, key, "");
    return value && value->IsString() ? value->Data : std::string();
}

void SetDefault(std::string_view key, std::string_view text) {
    RegSetValue(TRootKey::ClassesRoot, key, "", TRegValue::String(text));
}

// The type is registered to a setup program of version 5.96 or later that
// is still there.
bool RegisteredToCurrentSetup() {
    if (!SameText(DefaultValue(".rnw"), kRenewClass))
        return false;
    const std::string command = DefaultValue(kOpenCommandKey);
    // The command is written as the program, a blank and the quoted "%1", so the last blank splits
    // them: `C:\ORV\setup.exe "%1"` gives the program `C:\ORV\setup.exe`. Without a blank followed
    // by a quote, the type counts as not registered.
    const std::size_t blank = command.rfind(' ');
    if (blank == std::string::npos || blank + 1 >= command.size() || command[blank + 1] != '"')
        return false;
    const std::string program = command.substr(0, blank);
    // The version strings are compared as text, character by character.
    return FileExists(program) && GetFileVersionString(program, "ProductVersion") >= "5.96";
}

} // namespace

void TOrvSetup::RegisterRenewFileType() {
    if (RegisteredToCurrentSetup())
        return;
    SetDefault(".rnw", kRenewClass);
    for (char digit = '1'; digit <= '9'; ++digit)
        SetDefault(std::string(".rn") + digit, kRenewClass);
    const std::string description = RuntimeText(145, "Файл обновления программ ОРВ");
    SetDefault(kRenewClass, description);
    // InstallDir ends with a backslash, so the program name is joined without a separator.
    const std::string setup = InstallDir + "setup.exe";
    SetDefault(std::string(kRenewClass) + "\\DefaultIcon", setup + ",1");
    // RegisteredToCurrentSetup later reads this value back, splitting it at its last blank.
    SetDefault(kOpenCommandKey, setup + " \"%1\"");

    TDocumentType type{"application/x-orv-renew", description, {"*.rnw"}, setup};
    for (char digit = '1'; digit <= '9'; ++digit)
        type.Globs.push_back(std::string("*.rn") + digit);
    RegisterDocumentType(type);
}

} // namespace orv
