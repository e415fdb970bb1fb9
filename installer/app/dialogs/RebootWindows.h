#pragma once

#include <string>

// The texts of the question whether to restart Windows after an operation
// that replaced files in use.
namespace orv {

inline constexpr const char* kRebootWindowsSection = "TRebootWindowsDialog";

struct TRebootWindowsTexts {
    std::string Caption;
    std::string Text;
    std::string Continue;
    std::string Cancel;
};

TRebootWindowsTexts RebootWindowsTexts();

} // namespace orv
