#pragma once

#include "installer/engine/lists/ProgramLstFile.h"
#include "installer/engine/renew/RenewCmdItem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The commands of an update file's renew.cmd, read against the new program
// list (RenewList) and the installed one (ProgramList), with the update's
// versions. Commands write only below TempDir.
namespace orv {

class TRenewCmdFile {
public:
    TRenewCmdFile(TZipFile& archive, std::string installDir, TProgramLstFile& renewList,
                  const TProgramLstFile& programList);

    // Reads renew.cmd (code page 1251), one command per line in file order.
    // Lines with too few tokens, other commands and paths the new list does
    // not hold are passed over, as is a "Renew" of a file that is not
    // installed. The "Version" line sets the versions and RenewList's
    // Version. A list item whose paths would leave their folders raises.
    void Load(std::string_view bytes);

    TZipFile& Archive;
    const std::string TempDir;
    const std::string InstallDir;
    TProgramLstFile& RenewList;
    const TProgramLstFile& ProgramList;

    bool HasVersion = false;
    std::string FromVersion;
    std::string ToVersion;
    std::vector<std::unique_ptr<TRenewCmdItem>> Items;

private:
    void AddCommand(const std::vector<std::string>& tokens);
    // The installed file a patch starts from.
    std::string OldFilePath(const TProgramLstFileItem& oldItem) const;
};

} // namespace orv
