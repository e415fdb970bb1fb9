#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The start of orvauto: the common-controls check, "/HIDE", and the signal a
// second start sends to the running instance before it ends.
namespace orv {

// The message the running instance's application window answers.
inline constexpr std::uint32_t kShowInstanceMessage = 0x0400 + 100; // WM_USER + 100
inline constexpr std::int64_t kShowInstanceWParam = 0x1234;
inline constexpr std::int64_t kShowInstanceLParam = 0x8765;
// The class the application window registers with.
inline constexpr std::string_view kApplicationClass = "TApplication";

// The common controls are at least "4.72" (compared part by part). Our own widgets
// stand in for them where the machine has no such library, and they are current.
bool CommonControlsCurrent(std::string_view version);

// The first parameter "/HIDE", without regard to case.
bool IsHideParameter(std::string_view parameter);

// Another instance of the program file runs: its window, found by the
// program's title, is told to show itself. True when the message went out.
bool SignalRunningInstance();

// "Версия " + the file version + " от " + the file's date (dd.mm.yyyy), for
// the frame's version group.
std::string ProgramVersionText(std::string_view programFileName);

// True for exactly the message a second start sends.
bool IsShowInstanceMessage(std::uint32_t message, std::int64_t wParam, std::int64_t lParam);

} // namespace orv
