/*
 * Emulates windows that receive posted messages across processes, using a private per-user
 * directory of Unix-domain sockets. Registering picks a random handle, publishes a description
 * (process id, class, title, one line each) as <handle>.info, and listens on <handle>.sock.
 * Senders connect, write one encoded message and close; the owner accepts and decodes each
 * connection. Registered messages travel with their name, and their number is recomputed from it
 * on arrival. An entry whose program has died is removed when a connection to it is refused or
 * when its recorded process no longer exists.
 */
#include "platform/windows/WindowMessages.h"

#include "platform/system/WinError.h"
#include "platform/text/Fnv1a.h"
#include "platform/text/LittleEndian.h"
#include "platform/text/TextCase.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr std::uint32_t kMagic = 0x4D56524F; // "ORVM"
// Magic, message, wParam, lParam and name length sit at offsets 0, 4, 8, 16 and 24, 28 bytes in
// all; the name follows.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 4;
// Bounds both a registered name and the bytes Receive reads from one connection.
constexpr std::size_t kLongestName = 255;
// How long Receive waits for each further chunk of a connection.
constexpr int kReadTimeoutMs = 1000;

// A directory that only the user may enter: created when missing, refused when
// it belongs to somebody else or is open to others.
bool EnsurePrivateDir(const std::string& path) {
    // EEXIST is tolerated because the existing entry is checked below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link in the directory's place fails S_ISDIR; the
    // mode must also give group and others no bits.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

std::optional<std::string> WindowsDir() {
    std::string base;
    // XDG_RUNTIME_DIR is used only when it is an absolute path; otherwise the directory is named
    // after the effective user id.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime == '/') {
        base = std::string(runtime) + "/orv";
    } else {
        base = "/tmp/orv-" + std::to_string(::geteuid());
    }
    const std::string windows = base + "/windows";
    // Both levels are created and checked on every call, so a directory removed in the meantime
    // comes back.
    if (!EnsurePrivateDir(base) || !EnsurePrivateDir(windows)) {
        return std::nullopt;
    }
    return windows;
}

std::string SocketPath(const std::string& dir, TWindowHandle handle) {
    return dir + "/" + std::to_string(handle) + ".sock";
}

std::string InfoPath(const std::string& dir, TWindowHandle handle) {
    return dir + "/" + std::to_string(handle) + ".info";
}

// The path must leave room for its terminating zero, which the copy includes.
bool FillAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string Encode(const TWindowMessage& message) {
    std::string bytes;
    AppendLittleEndian(bytes, kMagic, 4);
    AppendLittleEndian(bytes, message.Message, 4);
    AppendLittleEndian(bytes, static_cast<std::uint64_t>(message.WParam), 8);
    AppendLittleEndian(bytes, static_cast<std::uint64_t>(message.LParam), 8);
    // The length goes in four bytes; Decode refuses any name longer than 255.
    AppendLittleEndian(bytes, message.Name.size(), 4);
    bytes += message.Name;
    return bytes;
}

// A message from another program is checked before anything of it is used; a
// registered message's number is taken from its name, not from the sender.
std::optional<TWindowMessage> Decode(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || LittleEndianNumber(bytes.substr(0, 4)) != kMagic) {
        return std::nullopt;
    }
    const std::uint64_t nameLength = LittleEndianNumber(bytes.substr(24, 4));
    // The size must match exactly, so a short name or trailing bytes both fail.
    if (nameLength > kLongestName || bytes.size() != kHeaderSize + nameLength) {
        return std::nullopt;
    }
    TWindowMessage message;
    message.Message = static_cast<std::uint32_t>(LittleEndianNumber(bytes.substr(4, 4)));
    // Encode's cast to unsigned is undone here, so negative values come back unchanged.
    message.WParam = static_cast<std::int64_t>(LittleEndianNumber(bytes.substr(8, 8)));
    message.LParam = static_cast<std::int64_t>(LittleEndianNumber(bytes.substr(16, 8)));
    message.Name = std::string(bytes.substr(kHeaderSize));
    // A non-empty name overrides the sent number. Without a name, a number in the registered range
    // from 0xC000 means nothing and is refused.
    if (!message.Name.empty()) {
        message.Message = RegisterWindowMessage(message.Name);
    } else if (message.Message >= 0xC000) {
        return std::nullopt;
    }
    return message;
}

std::optional<TWindowInfo> ReadInfo(const std::string& path, TWindowHandle handle) {
    std::ifstream file(path);
    std::string pid;
    TWindowInfo info;
    // Reads three lines, as Register writes them: process id, class name, title.
    if (!std::getline(file, pid) || !std::getline(file, info.ClassName) ||
        !std::getline(file, info.Title)) {
        return std::nullopt;
    }
    const auto result = std::from_chars(pid.data(), pid.data() + pid.size(), info.Pid);
    // The process id must be positive, since EnumerateWindows probes it with kill, where zero or a
    // negative value would address process groups.
    if (result.ec != std::errc() || info.Pid <= 0) {
        return std::nullopt;
    }
    info.Handle = handle;
    return info;
}

// Removes both files of an entry; the results are ignored, so a file already gone is no concern.
void Forget(const std::string& dir, TWindowHandle handle) {
    ::unlink(SocketPath(dir, handle).c_str());
    ::unlink(InfoPath(dir, handle).c_str());
}

// Refused is kept apart because it alone means the owner is gone and the entry can be dropped.
enum class EDelivery { Delivered, Refused, Failed };

EDelivery Deliver(const std::string& dir, TWindowHandle handle, const TWindowMessage& message) {
    sockaddr_un address{};
    if (!FillAddress(SocketPath(dir, handle), address)) {
        return EDelivery::Failed;
    }
    // The socket is non-blocking, so connect does not wait on a busy listener; any connect error
    // other than ECONNREFUSED counts as Failed and keeps the entry.
    TFileDescriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.Valid()) {
        return EDelivery::Failed;
    }
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Nobody listens on a socket whose program died.
        return errno == ECONNREFUSED ? EDelivery::Refused : EDelivery::Failed;
    }
    const std::string bytes = Encode(message);
    // The whole message must go out in one send; MSG_NOSIGNAL stops a closed peer from raising
    // SIGPIPE.
    return ::send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                   static_cast<ssize_t>(bytes.size())
               ? EDelivery::Delivered
               : EDelivery::Failed;
}

// Sends one message to one handle, and drops the entry when nobody listens on it.
bool Post(TWindowHandle window, const TWindowMessage& message) {
    const auto dir = WindowsDir();
    if (!dir) {
        return false;
    }
    const EDelivery result = Deliver(*dir, window, message);
    if (result == EDelivery::Refused) {
        Forget(*dir, window);
    }
    return result == EDelivery::Delivered;
}

bool ValidRegisteredName(std::string_view name) {
    // These are the same bounds Decode applies, so any name that passes here can be decoded by the
    // receiver.
    return !name.empty() && name.size() <= kLongestName;
}

} // namespace

// The number depends only on the upper-cased name, so every process derives the same one, between
// 0xC000 and 0xFFFF. Two names can fold to one number, which is why the name travels with the
// message.
std::uint32_t RegisterWindowMessage(std::string_view name) {
    // The hash of the upper-cased name, folded into the registered range.
    return 0xC000u + static_cast<std::uint32_t>(Fnv1a(UpperCase(name)) % 0x4000u);
}

// Reserves a fresh handle and starts listening on it. error receives kErrorAccessDenied when the
// directory or the description cannot be written, the mapped errno when the socket fails, and
// kErrorAlreadyExists after 16 attempts whose handles were all taken.
std::optional<TMessageWindow> TMessageWindow::Register(std::string_view className,
                                                       std::string_view title, int& error) {
    const auto dir = WindowsDir();
    if (!dir) {
        error = kErrorAccessDenied;
        return std::nullopt;
    }
    std::random_device random;
    // Handles start at 0x10000 and stay within the positive 32-bit range.
    std::uniform_int_distribution<TWindowHandle> pick(0x10000, 0x7FFFFFFF);
    // One line each: a line break inside a title would end the description early.
    const auto oneLine = [](std::string_view text) {
        std::string line(text);
        for (char& ch : line) {
            ch = ch == '\n' || ch == '\r' ? ' ' : ch;
        }
        return line;
    };
    std::ostringstream content;
    // Built once; every attempt writes the same content under a new handle.
    content << ::getpid() << '\n' << oneLine(className) << '\n' << oneLine(title) << '\n';
    for (int attempt = 0; attempt < 16; ++attempt) {
        const TWindowHandle handle = pick(random);
        // The description appears whole or not at all: written aside, then linked.
        const std::string scratch = *dir + "/." + std::to_string(handle) + ".new";
        {
            std::ofstream file(scratch, std::ios::trunc);
            file << content.str();
            if (!file.flush()) {
                error = kErrorAccessDenied;
                return std::nullopt;
            }
        }
        // link fails when the .info name already exists, so two programs drawing the same handle
        // cannot both reserve it; the scratch file is removed either way.
        const bool reserved = ::link(scratch.c_str(), InfoPath(*dir, handle).c_str()) == 0;
        ::unlink(scratch.c_str());
        if (!reserved) {
            continue;
        }
        sockaddr_un address{};
        TFileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        ::unlink(SocketPath(*dir, handle).c_str());
        // A socket file left by an earlier owner of the handle is unlinked before this, as bind
        // refuses an existing path. Any failure here gives back the reservation.
        if (!FillAddress(SocketPath(*dir, handle), address) || !listener.Valid() ||
            ::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
                0 ||
            ::listen(listener.Get(), SOMAXCONN) != 0) {
            error = WinErrorFromErrno(errno);
            Forget(*dir, handle);
            return std::nullopt;
        }
        error = kErrorSuccess;
        // The directory is kept so the destructor can remove the entry.
        return TMessageWindow(handle, std::move(listener), *dir);
    }
    error = kErrorAlreadyExists;
    return std::nullopt;
}

// The source's Id becomes 0 and its listener is moved away.
TMessageWindow::TMessageWindow(TMessageWindow&& other) noexcept
    : Id(std::exchange(other.Id, 0)), Listener(std::move(other.Listener)),
      Directory(std::move(other.Directory)) {}

TMessageWindow::~TMessageWindow() {
    // Only a window whose listener is valid removes the entry's files.
    if (Listener.Valid()) {
        Forget(Directory, Id);
    }
}

// Accepts pending connections until one decodes. The listener is non-blocking, so accept4 fails
// once no connection waits, and nothing is returned. A connection that does not decode is dropped
// and the next one is tried.
std::optional<TWindowMessage> TMessageWindow::Receive() {
    for (;;) {
        TFileDescriptor connection(::accept4(Listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!connection.Valid()) {
            return std::nullopt;
        }
        // The sender writes at once; one that does not is not waited for long.
        std::string bytes;
        char chunk[512];
        for (;;) {
            pollfd item{connection.Get(), POLLIN, 0};
            // A poll timeout or error ends the read with whatever has arrived, and Decode judges
            // it.
            if (::poll(&item, 1, kReadTimeoutMs) <= 0) {
                break;
            }
            const ssize_t count = ::read(connection.Get(), chunk, sizeof chunk);
            // The limit is checked before appending, so at most one chunk past 283 bytes is
            // gathered; Decode then refuses the message for its size.
            if (count <= 0 || bytes.size() > kHeaderSize + kLongestName) {
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(count));
        }
        if (auto message = Decode(bytes)) {
            return message;
        }
    }
}

// Waits up to timeoutMs for a connection, with poll's meaning of the value, then reads it. A
// connection that decodes to nothing can still give an empty result.
std::optional<TWindowMessage> TMessageWindow::WaitMessage(int timeoutMs) {
    pollfd item{Listener.Get(), POLLIN, 0};
    if (::poll(&item, 1, timeoutMs) <= 0) {
        return std::nullopt;
    }
    return Receive();
}

std::vector<TWindowInfo> EnumerateWindows() {
    std::vector<TWindowInfo> windows;
    const auto dir = WindowsDir();
    if (!dir) {
        return windows;
    }
    // closedir runs on every return.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir->c_str()), ::closedir);
    if (!listing) {
        return windows;
    }
    while (const dirent* item = ::readdir(listing.get())) {
        const std::string_view name = item->d_name;
        if (!name.ends_with(".info")) {
            continue;
        }
        TWindowHandle handle = 0;
        // The part before ".info" must be a number and nothing else, so "12x.info" is skipped.
        const auto parsed = std::from_chars(name.data(), name.data() + name.size() - 5, handle);
        if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() - 5) {
            continue;
        }
        auto info = ReadInfo(InfoPath(*dir, handle), handle);
        if (!info) {
            continue;
        }
        // kill with signal 0 only checks for the process. ESRCH means it is gone, while other
        // failures such as EPERM keep the entry.
        if (::kill(info->Pid, 0) != 0 && errno == ESRCH) {
            Forget(*dir, handle);
            continue;
        }
        windows.push_back(std::move(*info));
    }
    return windows;
}

// Returns the first match in directory order; the class is compared only when one is given.
std::optional<TWindowHandle> FindWindow(std::string_view className, std::string_view title) {
    for (const auto& window : EnumerateWindows()) {
        if (SameText(window.Title, title) &&
            (className.empty() || SameText(window.ClassName, className))) {
            return window.Handle;
        }
    }
    return std::nullopt;
}

// Sent with an empty name, which Decode takes as a plain number.
bool PostWindowMessage(TWindowHandle window, std::uint32_t message, std::int64_t wParam,
                       std::int64_t lParam) {
    // Registered numbers mean nothing without their name.
    return message < 0xC000 && Post(window, {message, wParam, lParam, {}});
}

// The name travels with the message so the receiver can recompute the number from it.
bool PostRegisteredMessage(TWindowHandle window, std::string_view name, std::int64_t wParam,
                           std::int64_t lParam) {
    return ValidRegisteredName(name) &&
           Post(window, {RegisterWindowMessage(name), wParam, lParam, std::string(name)});
}

// Sends to every live window, this program's own included, and returns how many accepted the
// message; a window that refuses is dropped.
int BroadcastRegisteredMessage(std::string_view name, std::int64_t wParam, std::int64_t lParam) {
    const auto dir = WindowsDir();
    if (!dir || !ValidRegisteredName(name)) {
        return 0;
    }
    const TWindowMessage message{RegisterWindowMessage(name), wParam, lParam, std::string(name)};
    int reached = 0;
    for (const auto& window : EnumerateWindows()) {
        const EDelivery result = Deliver(*dir, window.Handle, message);
        if (result == EDelivery::Refused) {
            Forget(*dir, window.Handle);
        }
        reached += result == EDelivery::Delivered ? 1 : 0;
    }
    return reached;
}

} // namespace orv
