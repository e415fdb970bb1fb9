#pragma once

#include <string>
#include <string_view>

struct zip;

// Writes a distribution or backup archive: members compressed with Deflate at
// the highest level, then the checksum comment set on the finished archive.
namespace orv {

class TZipWriter {
public:
    // Nothing is written to `target` (a Windows path) before Close.
    explicit TZipWriter(std::string_view target);
    // Without Close the archive is dropped and `target` left as it was.
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // The file at `sourcePath` as the member `memberName` ("\" between folders
    // is stored as "/"). The file is read when the archive is closed.
    void AddFile(std::string_view sourcePath, std::string_view memberName);

    // Writes the archive beside the target, sets its comment to the checksum
    // and renames it over the target. Raises EOrvError with the reason.
    void Close();

private:
    [[noreturn]] void Fail(std::string_view reason) const;

    std::string Target;
    std::string Part;
    zip* Zip = nullptr;
    bool Empty = true;
};

// Sets the comment of the archive at `path`, which must have none, to the
// checksum of its bytes up to the central directory.
void SetChecksumComment(std::string_view path);

} // namespace orv
