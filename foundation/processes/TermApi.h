#pragma once

#include "platform/processes/Terminal.h"
#include "platform/windows/MessageBoxRequest.h"

#include <optional>

// Sessions, and the way a message box reaches a user who has no windows: the
// terminal the program was started from, where Windows delivered a session
// message instead.
namespace orv {

// The caller's login session; 0 when the system cannot tell. (Whether it is a
// remote session, and whether a user can see windows at all, the platform's
// Sessions.h tells.)
int CurrentSessionId();
// The session a message for the user goes to: the session override when set,
// else the caller's session when a user can see its windows, else -1.
int ConsoleSessionId();

// Asks the question on the terminal: caption, text, the numbered buttons;
// the answer is a button's number, its text or its access key, and an empty
// line takes the default button. None when the terminal closes first or
// nobody gives a valid answer after several tries.
std::optional<int> AskOnTerminal(const TTerminal& terminal, const TMessageBoxRequest& request);
// Writes a message (caption and text) to the terminal without waiting.
void ShowOnTerminal(const TTerminal& terminal, const TMessageBoxRequest& request);

} // namespace orv
