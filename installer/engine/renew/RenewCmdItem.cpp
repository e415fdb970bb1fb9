#include "installer/engine/renew/RenewCmdItem.h"

#include "installer/engine/patch/diPatchProgram.h"
#include "installer/engine/renew/ZipFile.h"

namespace orv {

bool TCopyRenewCmdItem::Execute(TZipFile& archive) {
    archive.ExtractMemberTo(MemberName, TargetPath);
    return true;
}

bool TPatchRenewCmdItem::Execute(TZipFile& archive) {
    const std::string patch = archive.ReadMember(MemberName, kPatchDataLimit);
    return ApplyPatch(OldPath, TargetPath, patch) == 0;
}

bool TChangeCmdItem::Execute(TZipFile&) {
    Item.Patched = true;
    return true;
}

} // namespace orv
