#pragma once

#include "foundation/localisation/DialogConsts.h"
#include "platform/windows/MessageBoxRequest.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The programs' process-wide flags, the facts about the (emulated) Windows
// they run on, and their message boxes: the same everywhere, with the
// language's button texts, and never waiting for a user who is not there.
namespace orv {

// One set per program, written at start (and at termination) by the main thread.
struct TProcessFlags {
    bool Interactive = true;
    int SessionOverride = -1; // "/SESSION" of orvsetup
    bool RaiseDirectoryErrors = false;
    bool PlainMessageBoxes = false;
};
TProcessFlags& ProcessFlags();

struct TWindowsFacts {
    bool NtFamily = true;
    bool Windows2000OrLater = true;
    bool XpOrLater = true;
    bool VistaOrLater = true;
    bool Windows7 = false;
    bool Windows8 = false;
    bool CommonControls580 = true;
    bool Wow64 = false;
    bool Wow64SystemDirectoryKnown = false;
};
// From the Windows version of the emulated machine.
TWindowsFacts WindowsFacts();

// What a program plugs in at start; an empty member takes the default.
struct TMessageBoxServices {
    // Shows a box in a window and returns the button pressed (programs with
    // windows install the Qt box); without it boxes go to the terminal or log.
    std::function<int(const TMessageBoxRequest&)> Present;
    // Where unattended messages and answers are written; default: standard error.
    std::function<void(const std::string&)> Log;
};
TMessageBoxServices& MessageBoxServices();

enum class EMessageKind { Error = 0, Information = 1, Warning = 2 };

// An OK box with the kind's icon and caption (unless one is given).
void ShowMessageBox(EMessageKind kind, std::string_view text,
                    std::optional<std::string_view> caption = std::nullopt, bool centre = true);
// A box with the buttons of `buttons` (the Windows flag values, e.g. 35 for
// Yes/No/Cancel) and their icon, the question icon when they name none;
// returns the identifier of the answer.
int AskQuestion(std::string_view text, std::uint32_t buttons,
                std::optional<std::string_view> caption = std::nullopt, bool centre = true);
bool AskYesNo(std::string_view text, std::optional<std::string_view> caption = std::nullopt,
              bool centre = true);

// The box ShowMessageBox and AskQuestion show, with the language's button
// texts, for a host that changes or shows it itself.
TMessageBoxRequest BuildMessageBoxRequest(std::string_view text, std::uint32_t flags,
                                          std::string caption, EMessageBoxIcon icon,
                                          bool centre = true);
// Shows a box as ShowMessageBox (`question` false) and AskQuestion do: in a
// window for a user who has them; otherwise on the terminal; otherwise the
// box and the safest answer go to the log.
int PresentMessageBox(const TMessageBoxRequest& request, bool question);

// The user may act for the whole machine (an administrator): here, root.
bool IsUserAdmin();

// Restarts the machine with the command of the setting "RebootCommand" in
// HKLM\Software\ORV\Platform (such as "systemctl reboot", the system's
// reboot service). Without the setting, or when the command fails (a user
// without the right), false with the reason in `errorText`.
bool RebootWindows(std::string* errorText = nullptr);

} // namespace orv
