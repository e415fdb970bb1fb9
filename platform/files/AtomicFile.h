#pragma once

#include "platform/files/FileBeside.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Small files that several of our processes read and change at once (registry
// hives, ini files, the drives file) are never written in place: the new
// content goes into a file beside, is flushed, and is renamed over the old
// one. A reader therefore always sees a whole file, old or new, and needs no
// lock; writers serialise on an exclusive lock so that no update is lost. The
// file beside is held as a live part until the rename (FileBeside), so that a
// writer killed half way leaves a part the next clean-up recognises.
namespace orv {

// Flushes a directory, so that a rename in it survives a crash.
void SyncDirectory(const std::filesystem::path& dir);

// The whole file, or nothing when it does not exist. Raises EWinError for
// any other failure.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes `content` beside `path`, flushes it and renames it over `path`. The
// old file's permissions and DOS attributes carry over to the new one, unless
// `permissions` are given (a file holding secrets gets 0600 whatever it had).
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content,
                           std::optional<unsigned> permissions = std::nullopt);

// Called with the current content (nothing when the file does not exist);
// returns the new content, or nothing to leave the file as it is.
using TFileChange = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

// Runs `change` while holding an exclusive lock and replaces the file
// atomically with its result before letting the next writer in. The lock is
// taken on `lockPath` when given (a file that is never replaced), otherwise on
// the file itself. A file whose owner write bit is clear is read-only: the
// update fails with "access denied" as it did on Windows. `permissions` as for
// ReplaceFileAtomically.
void UpdateFileLocked(const std::filesystem::path& path, const TFileChange& change,
                      const std::filesystem::path& lockPath = {},
                      std::optional<unsigned> permissions = std::nullopt);

} // namespace orv
