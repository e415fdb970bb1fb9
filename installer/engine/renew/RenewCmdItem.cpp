#include "installer/engine/renew/RenewCmdItem.h"

#include "installer/engine/patch/PatchErrors.h"
#include "installer/engine/patch/PatchLimits.h"
#include "installer/engine/patch/diPatchProgram.h"
#include "installer/engine/renew/ZipFile.h"

namespace orv {

namespace {

// The patch member, refused before it is read when it declares more bytes
// than its header can need.
std::string ReadPatch(TZipFile& archive, std::string_view memberName) {
    const std::size_t limit =
        PatchSizeLimit(archive.ReadMemberPrefix(memberName, kPatchHeaderLimit), kPatchDataLimit);
    if (archive.MemberSize(memberName) > limit)
        throw EPatchDamaged();
    return archive.ReadMember(memberName, limit);
}

} // namespace

bool TCopyRenewCmdItem::Execute(TZipFile& archive) {
    archive.ExtractMemberTo(MemberName, TargetPath);
    return true;
}

bool TPatchRenewCmdItem::Execute(TZipFile& archive) {
    const std::string patch = ReadPatch(archive, MemberName);
    return ApplyPatch(OldPath, TargetPath, patch) == 0;
}

bool TChangeCmdItem::Execute(TZipFile&) {
    Item.Patched = true;
    return true;
}

} // namespace orv
