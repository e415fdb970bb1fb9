/*
 * Finds the running executable through /proc/self/exe; read_symlink with an error code yields an
 * empty path on failure.
 */
#include "platform/system/ModuleFile.h"

#include "platform/machine/PathMapping.h"

namespace orv {

std::string ModuleFileName() {
    return WindowsPathOfHost(ModuleHostFile());
}

std::filesystem::path ModuleHostFile() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

} // namespace orv
