#pragma once

// The whole run of orvauto: the display, the common-controls check, the
// single instance, the application and its main window, "/HIDE", and the
// message loop. Returns the exit code.
namespace orv {

int RunOrvAuto(int argc, char** argv);

// What orvauto says on standard error when it has no display to open its
// window on.
inline constexpr const char* kNoDisplayText =
    "orvauto: нет дисплея (не заданы DISPLAY и WAYLAND_DISPLAY), окно программы показать негде.";

} // namespace orv
