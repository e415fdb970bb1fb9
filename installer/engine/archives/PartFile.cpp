#include "installer/engine/archives/PartFile.h"

#include "platform/files/FileOperations.h"
#include "platform/system/WinError.h"

namespace orv {

std::string PartFileName(std::string_view target) {
    return std::string(target) + ".part~";
}

void DeletePartFile(const std::string& part) {
    try {
        DeleteFile(part);
    } catch (const EWinError&) {
    }
}

} // namespace orv
