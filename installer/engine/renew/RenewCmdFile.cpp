/*
 * TRenewCmdFile reads renew.cmd into command items. Load splits the text into lines and tokenizes
 * each one. AddCommand then matches each line's path against RenewList, and for Change and Renew
 * also against ProgramList. Items point into RenewList, so both lists must outlive them.
 */
#include "installer/engine/renew/RenewCmdFile.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/renew/RenewCmdTokens.h"
#include "installer/engine/renew/ZipFile.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

namespace orv {

TRenewCmdFile::TRenewCmdFile(TZipFile& archive, std::string installDir, TProgramLstFile& renewList,
                             const TProgramLstFile& programList)
    : Archive(archive), TempDir(IncludeTrailingBackslash(archive.TempDir())),
      InstallDir(IncludeTrailingBackslash(installDir)), RenewList(renewList),
      ProgramList(programList) {}

void TRenewCmdFile::Load(std::string_view bytes) {
    const std::string text = Cp1251ToUtf8(bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line needs no newline; a trailing carriage return is a blank to the tokenizer
        // and is dropped.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        AddCommand(RenewCmdTokens(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
}

std::string TRenewCmdFile::OldFilePath(const TProgramLstFileItem& oldItem) const {
    // Files flagged this way are patched from their copy in the DISTR folder, not from the
    // installed target.
    if (oldItem.HasFlag(kCheckDistrCopyFlags))
        return InstallDir + "DISTR\\" + oldItem.DistrName();
    return oldItem.TargetFor(InstallDir);
}

void TRenewCmdFile::AddCommand(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2)
        return;
    const std::string& command = tokens[0];
    if (SameText(command, "Version")) {
        if (tokens.size() < 3)
            return;
        HasVersion = true;
        FromVersion = tokens[1];
        ToVersion = tokens[2];
        RenewList.Version = ToVersion;
        return;
    }
    const bool copy = SameText(command, "Copy");
    const bool change = SameText(command, "Change");
    const bool renew = SameText(command, "Renew");
    if (!copy && !change && !renew)
        return;
    if (renew && tokens.size() < 3)
        return;
    // Renew is "Renew member path"; Copy and Change take the path as tokens[1], and Copy uses it
    // as its member name.
    const std::string& relPath = renew ? tokens[2] : tokens[1];
    TProgramLstFileItem* item = RenewList.FindByRelPath(relPath);
    if (item == nullptr)
        return;
    if (copy) {
        Items.push_back(std::make_unique<TCopyRenewCmdItem>(relPath, std::string(),
                                                            TempDir + item->DistrName(), *item));
        return;
    }
    const TProgramLstFileItem* oldItem = ProgramList.FindByRelPath(relPath);
    // Set for both Change and Renew, and null when the file is not installed.
    item->OldItem = oldItem;
    if (change) {
        Items.push_back(
            std::make_unique<TChangeCmdItem>(std::string(), std::string(), std::string(), *item));
        return;
    }
    if (oldItem == nullptr)
        return;
    Items.push_back(std::make_unique<TPatchRenewCmdItem>(tokens[1], OldFilePath(*oldItem),
                                                         TempDir + item->DistrName(), *item));
}

} // namespace orv
