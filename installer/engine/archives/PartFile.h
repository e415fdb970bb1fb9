#pragma once

#include "platform/files/FileBeside.h"

#include <cstdint>
#include <string>
#include <string_view>

// A file the engine writes (an extracted member, a joined file, a volume, an
// archive) is written as a part beside its target and renamed over it when
// complete, so the target is never seen half written. The part carries the
// family's one pattern for files beside and is held as live while this
// object lives, so that the part of a run killed half way is recognised as
// a leftover by the next operation (FileBeside).
namespace orv {

class TPartFile {
public:
    // Creates the empty part beside `target` (a Windows path) with the Unix
    // permission bits `permissions` less the umask. Raises EWinError as
    // creating a file does.
    explicit TPartFile(std::string_view target, std::uint32_t permissions = 0666);
    // A part that was not moved over its target is removed; one that cannot
    // be removed stays (the failure being reported matters more).
    ~TPartFile();
    TPartFile(const TPartFile&) = delete;
    TPartFile& operator=(const TPartFile&) = delete;

    // The part's Windows path, for the file functions that write it.
    const std::string& Path() const { return Part.Path; }
    // Renames the complete part over the target. Raises EWinError.
    void Commit();

private:
    std::string Target;
    TWinFileBeside Part;
    bool Committed = false;
};

} // namespace orv
