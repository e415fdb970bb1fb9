#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace orv {

// Owns one host file descriptor and closes it.
class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : Fd(fd) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.Fd, -1));
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() { Reset(); }

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    void Reset(int fd = -1) {
        if (Fd >= 0) {
            ::close(Fd);
        }
        Fd = fd;
    }

private:
    int Fd = -1;
};

// Opens a host file (close-on-exec, never as the controlling terminal) without
// ever waiting: a pipe, socket or device found under a file's name is refused
// with EACCES, as Windows refuses a directory, so that nothing planted where a
// program reads or writes can stop it. The descriptor, or -1 with errno set.
int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0);

// Everything the descriptor yields up to its end (a file's content, a pipe's
// output once its writers closed it). Raises EWinError for a read failure.
std::string ReadToEnd(int fd);

// Writes all of `data`, however many writes it takes. Raises EWinError for a
// write failure.
void WriteAll(int fd, std::string_view data);

} // namespace orv
