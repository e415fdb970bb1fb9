#include "platform/files/FileDescriptor.h"

#include "platform/system/WinError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace orv {

int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode) {
    // Without O_NONBLOCK, opening a pipe waits for its other end.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        // A pipe opened for writing without a reader.
        if (errno == ENXIO)
            errno = EACCES;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (!(flags & O_NONBLOCK) && (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::string ReadToEnd(int fd) {
    // Reading straight into the result, sized by the file (and one byte more,
    // for the read that meets the end), spares growing it and copying every
    // byte twice. Pipes, files of no stated size and files that grew double it.
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    std::string content(sized ? static_cast<std::size_t>(info.st_size) + 1 : 65536, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size())
            content.resize(2 * content.size());
        const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            RaiseHostError(errno);
        }
        if (got == 0) {
            content.resize(filled);
            return content;
        }
        filled += static_cast<std::size_t>(got);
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
