#pragma once

#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The shared part of named events, mutexes and file mappings: one shared
// memory file per object, named after the Windows name and the emulated
// machine. Every holder keeps a shared lock on the file, so an object whose
// holders all died counts as gone, as a Windows object does once its last
// handle is closed.
namespace orv {

enum class EObjectKind : std::uint32_t { Event = 1, Mutex = 2, FileMapping = 3 };

enum class EObjectAccess {
    CurrentUser,   // only processes of the creating user may open it
    AllLocalUsers, // every user of the machine may open it (a null access list)
};

struct TObjectRequest {
    std::string_view Name; // Windows name, with "Global\" or "Local\" or without
    EObjectKind Kind = EObjectKind::Event;
    std::size_t Size = 0; // payload bytes, for a new object
    bool Create = false;  // open-or-create; otherwise only open
    bool Writable = true;
    EObjectAccess Access = EObjectAccess::CurrentUser;
};

class TKernelObject {
public:
    // On failure `error` holds the Windows error code (2 when an object to be
    // opened does not exist, 6 when the name belongs to another kind, 5 when
    // access is denied). `existed` tells whether an object was opened.
    // `initialise` prepares the payload of a new object before any other
    // process can open it; false fails the creation.
    static std::optional<TKernelObject> Open(const TObjectRequest& request, int& error,
                                             bool& existed,
                                             const std::function<bool(void*)>& initialise = {});

    TKernelObject(TKernelObject&& other) noexcept;
    TKernelObject& operator=(TKernelObject&&) = delete;
    TKernelObject(const TKernelObject&) = delete;
    ~TKernelObject();

    // The payload, aligned for any shared structure; zero-filled when new.
    void* Payload() const;
    std::size_t PayloadSize() const { return Size; }

    // The host shared-memory name a Windows name maps to (tests and the
    // documentation of the mapping use it).
    static std::string HostName(std::string_view windowsName);

private:
    TKernelObject(TFileDescriptor fd, std::string path, std::string root, void* view,
                  std::size_t viewSize, std::size_t size)
        : Fd(std::move(fd)), Path(std::move(path)), Root(std::move(root)), View(view),
          ViewSize(viewSize), Size(size) {}

    TFileDescriptor Fd;
    std::string Path;
    std::string Root; // the emulated machine's root, which holds the lock file
    void* View = nullptr;
    std::size_t ViewSize = 0;
    std::size_t Size = 0;
};

} // namespace orv
