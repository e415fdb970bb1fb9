#include "platform/files/FileDescriptor.h"

#include "platform/system/WinError.h"

#include <cerrno>

namespace orv {

std::string ReadToEnd(int fd) {
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseHostError(errno);
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            RaiseHostError(put < 0 ? errno : EIO);
        data.remove_prefix(static_cast<std::size_t>(put));
    }
}

} // namespace orv
