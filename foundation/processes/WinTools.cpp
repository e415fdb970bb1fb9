/*
 * Builds message boxes from Windows-style button flags, with the current language's button texts,
 * and routes each box to whoever can answer it. It goes to the installed Present service when the
 * process is interactive, otherwise to an attached terminal, and otherwise to the log, which gets
 * the safest answer. ProcessFlags and MessageBoxServices are function-local statics, created on
 * first use and shared by every caller in the process. The file also derives version facts, checks
 * for root, and restarts the machine through a command stored in the registry.
 */
#include "foundation/processes/WinTools.h"

#include "foundation/processes/ExecApi.h"
#include "foundation/processes/TermApi.h"
#include "platform/machine/Drives.h"
#include "platform/registry/Registry.h"
#include "platform/system/WinError.h"

#include <cstdio>
#include <unistd.h>

namespace orv {

namespace {

// The current language's texts (Russian until a language replaces them).
const TDialogTexts& CurrentTexts() {
    return DialogTexts();
}

// Writes to standard error only while no Log service is installed; a newline is added there.
void Log(const std::string& line) {
    const auto& services = MessageBoxServices();
    if (services.Log) {
        services.Log(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

// Any identifier not listed, id::Ok included, gets the OK text.
std::string ButtonText(const TDialogTexts& texts, int buttonId) {
    switch (buttonId) {
    case id::Cancel:
        return texts.Cancel;
    case id::Abort:
        return texts.Abort;
    case id::Retry:
        return texts.Retry;
    case id::Ignore:
        return texts.Ignore;
    case id::Yes:
        return texts.Yes;
    case id::No:
        return texts.No;
    default:
        return texts.OK;
    }
}

// Removes every '&', so an accelerator-marked label reads plainly in a log line.
std::string Unmarked(std::string text) {
    std::erase(text, '&');
    return text;
}

} // namespace

TMessageBoxRequest BuildMessageBoxRequest(std::string_view text, std::uint32_t flags,
                                          std::string caption, EMessageBoxIcon icon, bool centre) {
    const TDialogTexts& texts = CurrentTexts();
    TMessageBoxRequest request;
    request.Caption = std::move(caption);
    request.Text = std::string(text);
    request.Icon = icon;
    // Buttons keep the order ButtonIds gives for the flags, each with its label in the current
    // language.
    for (const int buttonId : ButtonIds(flags)) {
        request.Buttons.push_back({buttonId, ButtonText(texts, buttonId)});
    }
    request.DefaultId = DefaultButtonId(flags);
    request.EscapeId = EscapeButtonId(flags);
    request.SafestId = SafestButtonId(flags);
    request.TopMost = true;
    request.Centre = centre;
    // An owner window is used unless the process asked for plain boxes.
    request.UseOwner = !ProcessFlags().PlainMessageBoxes;
    return request;
}

int PresentMessageBox(const TMessageBoxRequest& request, bool question) {
    const auto& services = MessageBoxServices();
    // Both are needed: a non-interactive process never reaches Present, even when one is
    // installed.
    if (ProcessFlags().Interactive && services.Present) {
        return services.Present(request);
    }
    if (const auto terminal = AttachedTerminal()) {
        // A plain message needs no answer, so after showing it the result is id::Ok whatever
        // buttons the request has.
        if (!question) {
            ShowOnTerminal(*terminal, request);
            return id::Ok;
        }
        // When the terminal gives no answer, control falls through to the log below.
        if (const auto answer = AskOnTerminal(*terminal, request)) {
            return *answer;
        }
    }
    // Last resort. A question is logged with the label of the answer taken for it, as "Caption:
    // Text -> label", and that SafestId is returned; a plain message also returns SafestId.
    std::string line = request.Caption + ": " + request.Text;
    if (question) {
        line += " -> " + Unmarked(ButtonText(CurrentTexts(), request.SafestId));
    }
    Log(line);
    return request.SafestId;
}

TProcessFlags& ProcessFlags() {
    static TProcessFlags flags;
    return flags;
}

TMessageBoxServices& MessageBoxServices() {
    static TMessageBoxServices services;
    return services;
}

// For 6.1, Windows7 and VistaOrLater are true and Windows8 is false; 5.0 gives Windows2000OrLater
// but not XpOrLater. Fields not set here keep the struct's defaults.
TWindowsFacts WindowsFacts() {
    const TWindowsVersion version = WindowsVersion();
    TWindowsFacts facts;
    facts.Windows2000OrLater = version.Major > 4;
    facts.XpOrLater = version.Major > 5 || (version.Major == 5 && version.Minor >= 1);
    facts.VistaOrLater = version.Major > 5;
    facts.Windows7 = version.Major == 6 && version.Minor == 1;
    facts.Windows8 = version.Major == 6 && version.Minor == 2;
    return facts;
}

void ShowMessageBox(EMessageKind kind, std::string_view text,
                    std::optional<std::string_view> caption, bool centre) {
    const TDialogTexts& texts = CurrentTexts();
    std::string title;
    EMessageBoxIcon icon = EMessageBoxIcon::Error;
    switch (kind) {
    case EMessageKind::Error:
        title = texts.Error;
        break;
    case EMessageKind::Information:
        // The comma operator sets both title and icon in one statement; Error keeps the icon set
        // above.
        title = texts.Information, icon = EMessageBoxIcon::Information;
        break;
    case EMessageKind::Warning:
        title = texts.Warning, icon = EMessageBoxIcon::Warning;
        break;
    }
    PresentMessageBox(
        BuildMessageBoxRequest(text, mb::Ok, caption ? std::string(*caption) : title, icon, centre),
        false);
}

int AskQuestion(std::string_view text, std::uint32_t buttons,
                std::optional<std::string_view> caption, bool centre) {
    const std::string title = caption ? std::string(*caption) : CurrentTexts().Confirmation;
    // Icon bits in the flags win; with none, the question icon is shown.
    const EMessageBoxIcon icon =
        (buttons & mb::IconMask) != 0 ? IconOf(buttons) : EMessageBoxIcon::Question;
    return PresentMessageBox(BuildMessageBoxRequest(text, buttons, title, icon, centre), true);
}

bool AskYesNo(std::string_view text, std::optional<std::string_view> caption, bool centre) {
    return AskQuestion(text, mb::YesNo, caption, centre) == id::Yes;
}

// Administrator here means effective user id 0.
bool IsUserAdmin() {
    return ::geteuid() == 0;
}

bool RebootWindows(std::string* errorText) {
    std::string reason;
    try {
        const auto command =
            RegQueryValue(TRootKey::LocalMachine, kPlatformSettingsKey, "RebootCommand");
        // A missing, non-string or empty value turns reboot off instead of running anything.
        if (!command || !command->IsString() || command->Data.empty()) {
            reason = "Перезапуск компьютера отключен: не задан параметр RebootCommand в "
                     "HKLM\\Software\\ORV\\Platform.";
        } else {
            std::string output;
            int exitCode = -1;
            const int error = RunConsoleCapture(command->Data, output, exitCode);
            // Both are needed: error -1 means the command was run, and exit code 0 means it
            // succeeded. Otherwise the reason holds the system message for a launch error or the
            // captured output of a failing command.
            if (error == -1 && exitCode == 0) {
                return true;
            }
            reason = "Не удалось перезапустить компьютер: ";
            reason += error != -1 ? SysErrorMessage(error) : output;
        }
    } catch (const EWinError& failure) {
        reason = failure.what();
    }
    if (errorText != nullptr) {
        *errorText = reason;
    }
    return false;
}

} // namespace orv
