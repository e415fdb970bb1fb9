#pragma once

#include <cstdint>

// What the terminal-services session functions of Windows told the programs.
namespace orv {

// The caller's login session (the kernel's audit session), 0 when the system
// keeps none.
std::uint32_t LoginSessionId();

// The program runs in a remote login (over SSH), the counterpart of a
// terminal-services session.
bool IsRemoteSession();

// A user can see the program's windows: a display is named (DISPLAY or
// WAYLAND_DISPLAY) and Qt is not told to draw off screen.
bool DisplayAvailable();

} // namespace orv
