#pragma once

#include "installer/engine/archives/ZipArchive.h"

#include <cstddef>
#include <string>
#include <string_view>

// An update file opened for its commands: members are taken out into the
// engine's temporary directory and nowhere else, each with its CRC-32 checked
// against the archive's directory.
namespace orv {

class TZipFile : public TZipArchive {
public:
    TZipFile(std::string_view path, std::string tempDir);
    TZipFile(std::unique_ptr<TArchiveInput> input, std::string name, std::string tempDir);

    const std::string& TempDir() const { return BaseDir; }

    // Each raises message 226 for a member that is missing, 69 for one whose
    // CRC-32 is wrong, the others as TZipArchive raises them.

    // Extracts the member to TempDir + its stored path and returns the path.
    std::string ExtractMember(std::string_view memberName);
    // Extracts the member to `target`, which the caller has placed below TempDir.
    void ExtractMemberTo(std::string_view memberName, const std::string& target);
    // The member's bytes, at most `limit` of them.
    std::string ReadMember(std::string_view memberName, std::size_t limit);
    // The member's first bytes, at most `count` of them; its CRC-32 is not checked.
    std::string ReadMemberPrefix(std::string_view memberName, std::size_t count);
    // The size the member declares.
    std::uint64_t MemberSize(std::string_view memberName);

private:
    void RequireMember(std::string_view memberName) const;
    template <typename Action> auto Checked(std::string_view memberName, Action&& action);

    std::string BaseDir;
};

} // namespace orv
