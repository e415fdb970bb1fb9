#include "platform/objects/KernelObject.h"

#include "platform/files/FileDescriptor.h"

#include "platform/machine/EmulatedRoot.h"
#include "platform/system/WinError.h"
#include "platform/text/Fnv1a.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr std::uint32_t kMagic = 0x4F56524F; // "ORVO"
constexpr std::size_t kPayloadOffset = 64;
constexpr std::string_view kSharedMemoryDir = "/dev/shm/";

struct THeader {
    std::uint32_t Magic;
    std::uint32_t Kind;
    std::uint64_t Size;
};

std::string Hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string MachinePrefix() {
    std::string prefix = "orv.";
    prefix += Hex64(Fnv1a(EmulatedRootDir().string()));
    prefix += '.';
    return prefix;
}

// Windows object names are case-sensitive and may hold any character.
std::string EncodeName(std::string_view name) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_') {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 15];
        }
    }
    constexpr std::size_t kLongest = 160;
    if (encoded.size() > kLongest) {
        encoded = encoded.substr(0, 100) + "~" + Hex64(Fnv1a(name));
    }
    return encoded;
}

// Opening, creating and closing are serialised per machine, so that a holder
// never appears or disappears while another process decides whether an object
// is alive.
// The lock file lives in the machine's root, so it goes with the machine; the
// objects themselves are named after the root, so that two machines (two
// roots, as every test has its own) never see each other's objects.
class TNamespaceLock {
public:
    // Closing an object never brings back a machine that was removed meanwhile.
    TNamespaceLock(const std::string& root, bool createRoot) {
        if (createRoot) {
            // The machine may hold private settings: a root made here is the user's alone.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(root).parent_path(), ignored);
            ::mkdir(root.c_str(), 0700);
        }
        const std::string path = root + "/.kernel-objects.lock";
        Fd.Reset(::open(path.c_str(), O_RDWR | (createRoot ? O_CREAT : 0) | O_CLOEXEC | O_NOFOLLOW,
                        0666));
        if (!Fd.Valid()) {
            Fd.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        } else {
            ::fchmod(Fd.Get(), 0666);
        }
        while (Fd.Valid() && ::flock(Fd.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    bool Held() const { return Fd.Valid(); }

private:
    TFileDescriptor Fd;
};

bool IsGlobalName(std::string_view windowsName) {
    return windowsName.starts_with("Global\\");
}

// Another holder keeps a shared lock; without one the exclusive lock is ours.
bool IsAlive(int fd) {
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0;
}

} // namespace

std::string TKernelObject::HostName(std::string_view windowsName) {
    std::string space;
    if (IsGlobalName(windowsName)) {
        windowsName.remove_prefix(7);
        space = "g.";
    } else {
        if (windowsName.starts_with("Local\\")) {
            windowsName.remove_prefix(6);
        }
        space = 'u';
        space += std::to_string(::geteuid());
        space += '.';
    }
    return MachinePrefix() + space + EncodeName(windowsName);
}

std::optional<TKernelObject> TKernelObject::Open(const TObjectRequest& request, int& error,
                                                 bool& existed,
                                                 const std::function<bool(void*)>& initialise) {
    existed = false;
    if (request.Name.empty() || (request.Create && !request.Writable)) {
        error = kErrorInvalidParameter;
        return std::nullopt;
    }
    const std::string root = EmulatedRootDir().string();
    TNamespaceLock lock(root, true);
    if (!lock.Held()) {
        error = kErrorAccessDenied;
        return std::nullopt;
    }
    const std::string path = std::string(kSharedMemoryDir) + HostName(request.Name);
    const int openFlags = (request.Writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW;
    // A pipe planted under the name must not stop us at the open.
    TFileDescriptor fd(OpenRegularFile(path, openFlags));
    if (fd.Valid() && !IsAlive(fd.Get())) {
        // Left by processes that died: gone, as far as Windows would tell.
        fd.Reset();
        if (::unlink(path.c_str()) != 0) {
            error = WinErrorFromErrno(errno);
            return std::nullopt;
        }
    } else if (!fd.Valid() && errno != ENOENT) {
        error = WinErrorFromErrno(errno);
        return std::nullopt;
    }

    std::size_t size = request.Size;
    if (fd.Valid()) {
        if (::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) {
            error = WinErrorFromErrno(errno);
            return std::nullopt;
        }
        THeader header{};
        struct stat info {};
        // The size in the header is whoever made the file's word: it must fit
        // the file's real length, compared without an addition that could wrap.
        if (::pread(fd.Get(), &header, sizeof header, 0) != sizeof header ||
            header.Magic != kMagic || ::fstat(fd.Get(), &info) != 0 ||
            static_cast<std::uint64_t>(info.st_size) < kPayloadOffset ||
            header.Size > static_cast<std::uint64_t>(info.st_size) - kPayloadOffset) {
            error = kErrorInvalidHandle;
            return std::nullopt;
        }
        // Only we create objects under our local names; anybody may create files in
        // the shared memory folder, so one of another user there is planted.
        if (!IsGlobalName(request.Name) && info.st_uid != ::geteuid()) {
            error = kErrorAccessDenied;
            return std::nullopt;
        }
        // A name of another kind, or a structure that is not ours, is no object to use.
        if (header.Kind != static_cast<std::uint32_t>(request.Kind) ||
            (request.Kind != EObjectKind::FileMapping && header.Size < request.Size)) {
            error = kErrorInvalidHandle;
            return std::nullopt;
        }
        size = static_cast<std::size_t>(header.Size);
        existed = true;
    } else {
        if (!request.Create) {
            error = kErrorFileNotFound;
            return std::nullopt;
        }
        const mode_t mode = request.Access == EObjectAccess::AllLocalUsers ? 0666 : 0600;
        fd.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
        if (!fd.Valid()) {
            error = WinErrorFromErrno(errno);
            return std::nullopt;
        }
        ::fchmod(fd.Get(), mode);
        const THeader header{kMagic, static_cast<std::uint32_t>(request.Kind), size};
        if (::ftruncate(fd.Get(), static_cast<off_t>(kPayloadOffset + size)) != 0 ||
            ::pwrite(fd.Get(), &header, sizeof header, 0) != sizeof header ||
            ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) {
            error = WinErrorFromErrno(errno);
            ::unlink(path.c_str());
            return std::nullopt;
        }
    }

    const std::size_t viewSize = kPayloadOffset + size;
    void* view = ::mmap(nullptr, viewSize, request.Writable ? PROT_READ | PROT_WRITE : PROT_READ,
                        MAP_SHARED, fd.Get(), 0);
    if (view == MAP_FAILED) {
        error = WinErrorFromErrno(errno);
        if (!existed) {
            ::unlink(path.c_str());
        }
        return std::nullopt;
    }
    if (!existed && initialise && !initialise(static_cast<char*>(view) + kPayloadOffset)) {
        ::munmap(view, viewSize);
        ::unlink(path.c_str());
        error = kErrorNotEnoughMemory;
        return std::nullopt;
    }
    error = kErrorSuccess;
    return TKernelObject(std::move(fd), path, root, view, viewSize, size);
}

TKernelObject::TKernelObject(TKernelObject&& other) noexcept
    : Fd(std::move(other.Fd)), Path(std::move(other.Path)), Root(std::move(other.Root)),
      View(std::exchange(other.View, nullptr)), ViewSize(other.ViewSize), Size(other.Size) {}

TKernelObject::~TKernelObject() {
    if (!Fd.Valid()) {
        return;
    }
    TNamespaceLock lock(Root, false);
    ::munmap(View, ViewSize);
    // The last holder takes the object with it.
    if (!IsAlive(Fd.Get())) {
        ::unlink(Path.c_str());
    }
}

void* TKernelObject::Payload() const {
    return static_cast<char*>(View) + kPayloadOffset;
}

} // namespace orv
