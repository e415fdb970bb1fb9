#include "platform/system/ModuleFile.h"

#include "platform/machine/PathMapping.h"

#include <filesystem>

namespace orv {

std::string ModuleFileName() {
    return WindowsPathOfHost(std::filesystem::read_symlink("/proc/self/exe"));
}

} // namespace orv
