/*
 * Answers session questions from this process's /proc entry and from environment variables; a
 * variable set to an empty string counts as unset.
 */
#include "platform/processes/Sessions.h"

#include "platform/processes/ProcessList.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace orv {

namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::uint32_t LoginSessionId() {
    const auto entry = ProcessEntry(::getpid());
    return entry ? entry->Session : 0;
}

bool IsRemoteSession() {
    return EnvironmentSet("SSH_CONNECTION") || EnvironmentSet("SSH_CLIENT") ||
           EnvironmentSet("SSH_TTY");
}

bool DisplayAvailable() {
    if (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        return false;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view name = platform != nullptr ? platform : "";
    // The offscreen and minimal Qt platforms show no windows; when QT_QPA_PLATFORM is unset, the
    // named display is used.
    return !name.starts_with("offscreen") && !name.starts_with("minimal");
}

} // namespace orv
