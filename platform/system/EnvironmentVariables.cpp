/*
 * Reads and sets the process's environment through the C library's getenv and setenv.
 */
#include "platform/system/EnvironmentVariables.h"

#include "platform/system/WinError.h"

#include <cerrno>
#include <cstdlib>

namespace orv {

std::optional<std::string> GetEnvironmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironmentVariable(std::string_view name, std::string_view value) {
    // A name that is empty or holds "=" or NUL, or a value with NUL, would be cut or misread as a
    // C string. It is refused before setenv; setenv's own failures become Windows codes.
    if (name.empty() || name.find('=') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || value.find('\0') != std::string_view::npos) {
        throw EWinError(kErrorInvalidParameter);
    }
    if (::setenv(std::string(name).c_str(), std::string(value).c_str(), 1) != 0) {
        RaiseHostError(errno);
    }
}

} // namespace orv
