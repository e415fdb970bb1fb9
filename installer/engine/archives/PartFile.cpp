/*
 * Creates a part file beside its target and renames it over the target on Commit; if Commit never
 * happens, the destructor deletes the part.
 */
#include "installer/engine/archives/PartFile.h"

#include "platform/files/FileOperations.h"
#include "platform/system/WinError.h"

namespace orv {

TPartFile::TPartFile(std::string_view target, std::uint32_t permissions)
    : Target(target), Part(CreateWinFileBeside(target, permissions)) {}

TPartFile::~TPartFile() {
    if (Committed)
        return;
    try {
        DeleteFile(Part.Path);
    } catch (const EWinError&) {
    }
}

void TPartFile::Commit() {
    MoveFile(Part.Path, Target, true);
    // Set only after the move succeeds, so a failed move still lets the destructor delete the
    // part.
    Committed = true;
}

} // namespace orv
