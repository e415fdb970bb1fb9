#pragma once

#include "installer/engine/lists/ProgramLstFileItem.h"

#include <string>

// One command of renew.cmd: what it takes from the update file (the member),
// the installed file it starts from (patches), where it writes (below the
// engine's temporary directory) and the new list's item it stands for.
namespace orv {

class TZipFile;

class TRenewCmdItem {
public:
    TRenewCmdItem(std::string memberName, std::string oldPath, std::string targetPath,
                  TProgramLstFileItem& item)
        : MemberName(std::move(memberName)), OldPath(std::move(oldPath)),
          TargetPath(std::move(targetPath)), Item(item) {}
    virtual ~TRenewCmdItem() = default;
    TRenewCmdItem(const TRenewCmdItem&) = delete;
    TRenewCmdItem& operator=(const TRenewCmdItem&) = delete;

    // True when the item has a new file to install.
    virtual bool Execute(TZipFile& archive) = 0;

    const std::string MemberName;
    const std::string OldPath;
    const std::string TargetPath;
    TProgramLstFileItem& Item;
};

// "Copy": the member is the whole new file.
class TCopyRenewCmdItem : public TRenewCmdItem {
public:
    using TRenewCmdItem::TRenewCmdItem;
    bool Execute(TZipFile& archive) override;
};

// "Renew": the member is a patch that turns the installed file into the new
// one; false when the installed file already is the new one.
class TPatchRenewCmdItem : public TRenewCmdItem {
public:
    using TRenewCmdItem::TRenewCmdItem;
    bool Execute(TZipFile& archive) override;
};

// "Change": the file stays, only its list entry changed.
class TChangeCmdItem : public TRenewCmdItem {
public:
    using TRenewCmdItem::TRenewCmdItem;
    bool Execute(TZipFile& archive) override;
};

} // namespace orv
