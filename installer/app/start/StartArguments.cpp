/*
 * Reads the argument list into a TStartupState one argument at a time. An argument holding '=' is
 * split at its first '=' into a key and an unescaped value; any other argument is a switch, which
 * may be wrapped in quotes or brackets. Names are compared with SameText, and unknown ones are
 * ignored. Path values typed as host paths become Windows paths, and the drive keys reach the
 * mapper only when one is given, so a later argument overwrites a field an earlier one set.
 */
#include "installer/app/start/StartArguments.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextReplace.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

namespace orv {

namespace {

// A switch written as "/AUTO", '/AUTO', <AUTO> or [AUTO] is the plain one.
std::string_view SwitchName(std::string_view argument) {
    // An empty argument is passed on as it is and matches no switch in ReadSwitch.
    if (argument.empty())
        return argument;
    const char first = argument.front();
    if (first != '"' && first != '\'' && first != '<' && first != '[')
        return argument;
    // The closing character is not checked, so "[/AUTO]" and "'/AUTO'" both give /AUTO; a single
    // wrapping character alone gives an empty name, which matches nothing.
    return argument.size() < 2 ? std::string_view() : argument.substr(1, argument.size() - 2);
}

// A decimal integer of 32 bits, with an optional sign.
std::optional<int> DecimalInteger(std::string_view text) {
    // std::from_chars does not accept a leading '+', so it is removed first: "+12" reads as 12.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    // Reading into long long lets a value just past the 32-bit range fail the range check below
    // instead of failing as an overflow of int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters such as "12a", and values outside int all give nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Paths on the command line are Windows paths; a host path a user typed
// ("/home/me/distr") names the same file through drive Z:.
std::string PathValue(std::string value) {
    return IsHostAbsolutePath(value) ? FullWindowsPath(value) : value;
}

void ReadSwitch(std::string_view name, TStartupState& state) {
    // A later operation switch replaces an earlier one; "/CD" and "/FDD" both select installation.
    static constexpr std::array<std::pair<std::string_view, TSetupOperation>, 8> operations{{
        {"/CHECK", opCheck},
        {"/CD", opInstall},
        {"/FDD", opInstall},
        {"/DISTR", opBuildDistr},
        {"/W", opStation},
        {"/STATION", opStation},
        {"/DELETE", opUninstall},
        {"/UNINSTALL", opUninstall},
    }};
    // An operation switch returns at once; each remaining switch only sets its flag and never
    // clears one.
    for (const auto& [text, operation] : operations) {
        if (SameText(name, text)) {
            state.Operation = operation;
            return;
        }
    }
    if (SameText(name, "/HIDE")) {
        state.Hidden = true;
        state.TopMost = true;
    } else if (SameText(name, "/AUTO")) {
        state.AutoMode = true;
    } else if (SameText(name, "/BACKUPFILES")) {
        state.BackupFiles = true;
    } else if (SameText(name, "/GUE")) {
        state.GrantUsersAccess = true;
    } else if (SameText(name, "/ORVRENEWSERVICE")) {
        state.ServiceInUse = true;
    } else if (SameText(name, "/ORVSERVICE")) {
        state.StartedByService = true;
    } else if (SameText(name, "/IGNOREERRORS")) {
        state.IgnoreErrors = true;
    }
}

void ReadValue(std::string_view key, std::string value, TStartupState& state,
               const TStartupDriveMapper& mapper) {
    // A key not listed here is ignored together with its value.
    if (SameText(key, "/LANGUAGE")) {
        state.LanguageId = std::move(value);
    } else if (SameText(key, "/LOG")) {
        state.LogFileName = PathValue(std::move(value));
    } else if (SameText(key, "/RNW")) {
        // "/RNW" sets both the operation and its argument; a "/TARGETDIR" or "/DIR" after it
        // overwrites the argument.
        state.Operation = opUpdate;
        state.OperationArgument = PathValue(std::move(value));
    } else if (SameText(key, "/STARTUP")) {
        // The trailing backslash is added here so that StartDir always ends in a delimiter, as
        // TStartupState expects.
        state.StartDir = IncludeTrailingBackslash(PathValue(std::move(value)));
    } else if (SameText(key, "/STARTUP_NET") || SameText(key, "/STARTUP_MAP")) {
        // Without a mapper these keys leave the start directory as it is, so the first read of the
        // command line touches no drive.
        if (!mapper)
            return;
        const bool network = SameText(key, "/STARTUP_NET");
        // The network value is passed as typed, while the substitution path goes through
        // PathValue. The mapper receives the start directory read so far, so only a "/STARTUP"
        // earlier on the command line is seen by it.
        state.StartDir = mapper(network ? EStartupDrive::Network : EStartupDrive::Substitution,
                                state.StartDir, network ? value : PathValue(std::move(value)));
    } else if (SameText(key, "/TARGETDIR") || SameText(key, "/DIR")) {
        state.OperationArgument = PathValue(std::move(value));
    } else if (SameText(key, "/TARGETGROUP")) {
        state.TargetGroup = std::move(value);
    } else if (SameText(key, "/SESSION")) {
        // A value that is not a number still sets Session (to -1), so giving "/SESSION" at all
        // marks the start as non-interactive.
        state.Session = DecimalInteger(value).value_or(-1);
    } else if (SameText(key, "/PROGRESSINFO")) {
        // An unreadable value gives 0, meaning no progress window.
        state.ProgressWindow = static_cast<std::uint32_t>(DecimalInteger(value).value_or(0));
    }
}

} // namespace

std::string UnescapeArgumentValue(std::string_view value) {
    std::string result(value);
    // The search starts at index 1, so a UNC name whose only doubled backslash is at its start
    // comes back unchanged; a value such as C: followed by two backslashes and Dir becomes C:\Dir.
    if (value.find("\\\\", 1) == std::string_view::npos)
        return result;
    // Quotes are removed before the backslashes are halved.
    ReplaceAll(result, "\"", "");
    ReplaceAll(result, "\\\\", "\\");
    return result;
}

void ReadStartArguments(std::span<const std::string> arguments, TStartupState& state,
                        const TStartupDriveMapper& mapper) {
    for (const std::string& argument : arguments) {
        // Only the first '=' splits, so a value may itself contain '='.
        const std::size_t equal = argument.find('=');
        if (equal == std::string::npos) {
            ReadSwitch(SwitchName(argument), state);
        } else {
            ReadValue(std::string_view(argument).substr(0, equal),
                      UnescapeArgumentValue(std::string_view(argument).substr(equal + 1)), state,
                      mapper);
        }
    }
}

} // namespace orv
