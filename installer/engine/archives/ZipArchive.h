#pragma once

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveInput.h"
#include "installer/engine/archives/ZipEndRecord.h"
#include "platform/text/TextCase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;
struct zip_stat;

// An archive opened for extraction (the engine's unzipper). Opening reads the
// end record and checks the checksum comment; extraction writes members below
// a base folder and nowhere else.
namespace orv {

struct TZipSourceState;

// A member whose data does not give the CRC-32 of the directory; the text is
// the member-failure message.
class EMemberCrcError : public EOrvError {
public:
    using EOrvError::EOrvError;
};

class TZipArchive {
public:
    // The file at a Windows path. Raises "Неверная контрольная сумма файла" for
    // a wrong checksum, the damage for a damaged archive, and the system's
    // text and the path for a file that cannot be opened.
    explicit TZipArchive(std::string_view path);
    // Any input; `name` stands for it in messages.
    TZipArchive(std::unique_ptr<TArchiveInput> input, std::string name);
    ~TZipArchive();
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    const std::string& Name() const { return ArchiveName; }
    const TZipEndRecord& End() const { return EndRecord; }
    std::vector<std::string> MemberNames() const;

    // Extracts the member (its name compared without case; "\" and "/" alike)
    // to `baseDir` + its stored path, creating the folders, and returns the
    // path written. The file is written beside and renamed, so it is either
    // whole or not there. A member that would land outside `baseDir` (a ".."
    // component, an absolute path, a drive) or is a link, is refused; damaged
    // data, a member longer than it declares and one that cannot fit on the
    // disk fail. Every failure raises the member-failure message.
    std::string Extract(std::string_view memberName, std::string_view baseDir);
    // Extracts the member's bytes to the file `target` whatever its stored
    // path (a backup stores full paths); links and folders are refused, and
    // failures raise as for Extract.
    void ExtractAs(std::string_view memberName, const std::string& target);

    // The member's bytes; a member declaring more than `limit` fails.
    std::string Read(std::string_view memberName, std::size_t limit);
    // The member's first bytes, at most `count` of them. Its CRC-32 is not
    // checked, as the rest is not read.
    std::string ReadPrefix(std::string_view memberName, std::size_t count);
    // The size the member declares in the central directory.
    std::uint64_t Size(std::string_view memberName);

    // Whether the archive holds the member.
    bool Contains(std::string_view memberName) const;

    // Reads every member through, so that its data and CRC are checked;
    // failures raise as for Extract.
    void Test();

private:
    std::uint64_t Locate(std::string_view memberName) const;
    zip_stat Stat(std::uint64_t index) const;
    // Writes the member's data to `target` in `folder`, which exists.
    void WriteMember(std::uint64_t index, const zip_stat& stat, const std::string& folder,
                     const std::string& target);

    std::string ArchiveName;
    std::unique_ptr<TArchiveInput> Input;
    TZipEndRecord EndRecord;
    std::unique_ptr<TZipSourceState> Source;
    zip* Zip = nullptr;
    // Member names ("/" between folders) to their index; the first of equal names wins.
    std::map<std::string, std::uint64_t, TextLess> Index;
};

} // namespace orv
