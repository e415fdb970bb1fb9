#pragma once

#include "platform/files/ShareLock.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace orv {

// The creation dispositions of CreateFile.
enum class TCreation {
    CreateNew,        // fails when the file exists
    CreateAlways,     // creates or empties
    OpenExisting,     // fails when the file is missing
    OpenAlways,       // opens or creates
    TruncateExisting, // empties an existing file
};

// An open file as CreateFile gave it: access (TFileAccess bits), share mode
// (TFileShare bits) honoured by every process of the family, and creation.
// Raises EWinError as CreateFile failed: file or path not found, file exists,
// access denied (a directory, or writing a read-only file), sharing violation
// (a conflicting open, or a running program opened for writing). A file the
// call creates gets the Unix permission bits `permissions` less the umask.
class TWinFile {
public:
    TWinFile(std::string_view path, unsigned access, unsigned share, TCreation creation,
             std::uint32_t permissions = 0666);
    TWinFile(TWinFile&& other) noexcept;
    TWinFile& operator=(TWinFile&& other) noexcept;
    TWinFile(const TWinFile&) = delete;
    TWinFile& operator=(const TWinFile&) = delete;
    ~TWinFile();

    // Up to `count` bytes; fewer only at the end of the file.
    std::size_t Read(char* buffer, std::size_t count);
    std::string ReadAll();
    void Write(std::string_view data);
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position.
    std::uint64_t Seek(std::int64_t offset, int origin = SEEK_SET);
    std::uint64_t Size() const;
    void SetSize(std::uint64_t size);
    // Forces the written data to the disk.
    void Flush();

private:
    int Fd = -1;
    TShareLock Share;
};

} // namespace orv
