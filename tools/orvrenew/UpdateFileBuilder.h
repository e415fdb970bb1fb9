#pragma once

#include "ProductVersion.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Makes the update file that brings an installation of one version to the
// next: the new description and program list, renew.cmd, and for every file
// whose content changed either the whole new file or a patch, whichever
// packs smaller.
namespace orv {

struct TRenewCommand {
    enum TKind { Copy, Renew, Change };
    TKind Kind;
    std::string RelPath;
    std::string Member;       // empty for Change
    std::uint64_t Length = 0; // the member's length
};

class TUpdateFileBuilder {
public:
    // `stagingDir` (a Windows path) holds the members until the archive is
    // written.
    TUpdateFileBuilder(TProductVersion& oldVersion, TProductVersion& newVersion,
                       std::string stagingDir);

    // Compares the lists and the files and prepares the members.
    void Prepare();
    // Writes the update file with its checksum comment; with a volume size,
    // cut into volumes ".rn1", ".rn2", ... instead (returns their count, else 0).
    int Write(std::string_view target, std::uint64_t volumeSize);

    const std::vector<TRenewCommand>& Commands() const { return CommandList; }
    // What an installation updated with the file keeps from the old version
    // although the new one differs, in words for the maker.
    const std::vector<std::string>& Notes() const { return NoteList; }
    // The text of renew.cmd (code page 1251, CR LF).
    std::string CommandText() const;

private:
    void AddChanged(const TProgramLstFileItem& item, const TProgramLstFileItem& oldItem);
    // Stages the bytes as the member `name`; names are unique without case.
    void AddMember(const std::string& name, std::string_view bytes);
    std::string Stage(std::string_view bytes);

    TProductVersion& Old;
    TProductVersion& New;
    std::string Staging;
    std::vector<TRenewCommand> CommandList;
    std::vector<std::string> NoteList;
    // Member names and their staged files, in archive order.
    std::vector<std::pair<std::string, std::string>> Members;
    int Staged = 0;
};

} // namespace orv
