#include "platform/files/FileBeside.h"

#include "platform/machine/PathMapping.h"
#include "platform/system/Guid.h"
#include "platform/system/WinError.h"
#include "platform/text/Fnv1a.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

namespace orv {

namespace {

constexpr std::string_view kSuffix = ".part~";
constexpr std::size_t kRandomDigits = 8;
constexpr std::size_t kCheckDigits = 8;
// The longest name the file systems take.
constexpr std::size_t kNameMax = 255;
// The byte the writer's lock covers: beyond the end of any real file, and
// apart from the share-mode records, so that neither disturbs the other.
constexpr off_t kWriterByte = 0x7FFFFFFE00000000;

std::string CheckDigits(std::string_view checked) {
    char text[kCheckDigits + 1];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(Fnv1a(checked) & 0xFFFFFFFFu));
    return text;
}

// The target's name, cut at the start of a character where the part's name
// would not fit otherwise.
std::string_view Stem(std::string_view name) {
    const std::size_t room = kNameMax - 2 - kRandomDigits - kCheckDigits - kSuffix.size();
    if (name.size() <= room)
        return name;
    std::size_t size = room;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80)
        --size;
    return name.substr(0, size);
}

std::string PartName(std::string_view targetName) {
    std::string checked(Stem(targetName));
    checked += '.';
    checked += NewGuidText().substr(0, kRandomDigits);
    return "." + checked + CheckDigits(checked) + std::string(kSuffix);
}

bool IsLowerHex(std::string_view text) {
    for (const char ch : text)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')))
            return false;
    return true;
}

struct flock WriterRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kWriterByte;
    range.l_len = 1;
    return range;
}

// Waits while a clean-up holds the file; a file system without locks lets
// the part go unheld, and then no clean-up can take it either.
void HoldAsWriter(int fd) {
    struct flock range = WriterRange(F_WRLCK);
    while (::fcntl(fd, F_OFD_SETLKW, &range) != 0 && errno == EINTR) {
    }
}

// Removes the part unless a writer holds it; the lock is kept until the name
// is gone, so that the file removed is the one found dead.
bool RemoveIfDead(const std::filesystem::path& path) {
    const TFileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return false;
    struct stat opened {};
    if (::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))
        return false;
    struct flock range = WriterRange(F_RDLCK);
    if (::fcntl(fd.Get(), F_OFD_SETLK, &range) != 0)
        return false;
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino)
        return false;
    return ::unlink(path.c_str()) == 0;
}

template <typename TIterator>
void CollectParts(const std::filesystem::path& dir, std::vector<std::filesystem::path>& parts) {
    std::error_code error;
    TIterator entry(dir, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && entry != TIterator(); entry.increment(error))
        if (IsFileBesideName(entry->path().filename().native()))
            parts.push_back(entry->path());
}

} // namespace

TFileBeside CreateFileBeside(const std::filesystem::path& target, std::uint32_t permissions) {
    while (true) {
        const std::filesystem::path path =
            target.parent_path() / PartName(target.filename().native());
        // The system takes the umask off.
        TFileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                  static_cast<mode_t>(permissions & 0777)));
        if (!fd.Valid()) {
            if (errno == EEXIST)
                continue;
            RaiseHostError(errno);
        }
        HoldAsWriter(fd.Get());
        // A clean-up between the open and the lock took the name: a new one.
        struct stat info {};
        if (::fstat(fd.Get(), &info) != 0 || info.st_nlink > 0)
            return {std::move(fd), path};
    }
}

TWinFileBeside CreateWinFileBeside(std::string_view target, std::uint32_t permissions) {
    const std::filesystem::path host = HostPath(target);
    TFileBeside part = [&] {
        try {
            return CreateFileBeside(host, permissions);
        } catch (const EWinError& error) {
            // Nothing is missing but the folder.
            if (error.Code == kErrorFileNotFound)
                throw EWinError(kErrorPathNotFound);
            throw;
        }
    }();
    const std::string full = FullWindowsPath(target);
    return {std::move(part.Fd),
            full.substr(0, full.rfind('\\') + 1) + part.Path.filename().string()};
}

bool IsFileBesideName(std::string_view name) {
    const std::size_t digits = kRandomDigits + kCheckDigits;
    if (name.size() < 3 + digits + kSuffix.size() || name.front() != '.' ||
        !name.ends_with(kSuffix))
        return false;
    const std::string_view body = name.substr(1, name.size() - 1 - kSuffix.size());
    const std::string_view checked = body.substr(0, body.size() - kCheckDigits);
    return checked[checked.size() - 1 - kRandomDigits] == '.' &&
           IsLowerHex(body.substr(body.size() - digits)) &&
           body.substr(body.size() - kCheckDigits) == CheckDigits(checked);
}

std::size_t RemoveDeadFilesBeside(const std::filesystem::path& dir, bool subfolders) {
    std::vector<std::filesystem::path> parts;
    if (subfolders)
        CollectParts<std::filesystem::recursive_directory_iterator>(dir, parts);
    else
        CollectParts<std::filesystem::directory_iterator>(dir, parts);
    std::size_t removed = 0;
    for (const std::filesystem::path& part : parts)
        removed += RemoveIfDead(part) ? 1 : 0;
    return removed;
}

std::size_t RemoveDeadWinFilesBeside(std::string_view dir, bool subfolders) {
    try {
        return RemoveDeadFilesBeside(HostPath(dir), subfolders);
    } catch (const EWinError&) {
        return 0;
    }
}

} // namespace orv
