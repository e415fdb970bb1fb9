#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

// Writes a distribution or backup archive: members compressed with Deflate at
// the highest level, then the checksum comment set on the finished archive.
namespace orv {

// A file the library reads or writes through the platform (in the source).
struct TZipFileSource;

class TZipWriter {
public:
    // Nothing is written to `target` (a Windows path) before Close.
    explicit TZipWriter(std::string_view target);
    // Without Close the archive is dropped and `target` left as it was.
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;

    // The file at `sourcePath` (a Windows path) as the member `memberName`
    // ("\" between folders is stored as "/"). The file is read when the
    // archive is closed: a caller that needs the bytes it has now (a backup of
    // a file about to be replaced) adds a copy.
    void AddFile(std::string_view sourcePath, std::string_view memberName);

    // Writes the archive beside the target, sets its comment to the checksum
    // and renames it over the target. Raises EOrvError with the reason.
    void Close();

private:
    [[noreturn]] void Fail(std::string_view reason) const;

    std::string Target;
    // The first failure of a file of ours, with the file's name.
    std::string SourceFailure;
    std::unique_ptr<TZipFileSource> Archive;
    std::vector<std::unique_ptr<TZipFileSource>> Members;
    zip* Zip = nullptr;
    bool Empty = true;
};

// Sets the comment of the archive at `path`, which must have none, to the
// checksum of its bytes up to the central directory.
void SetChecksumComment(std::string_view path);

} // namespace orv
