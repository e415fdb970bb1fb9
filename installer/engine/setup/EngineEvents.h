#pragma once

#include <functional>
#include <string>

// The engine's callbacks to its host, shared by the engine object and the
// objects it hands them to.
namespace orv {

// Message kinds of OnMessage.
enum TMessageKind : int { kMessageError = 0, kMessageInformation = 1, kMessageWarning = 2 };

// Caption, text, the abort flag (set it to abort), percent (0..100, -1 keeps
// the bar) and extra text.
using TProgressEvent = std::function<void(const std::string& caption, const std::string& text,
                                          int& abort, int percent, const std::string& extra)>;
using TMessageEvent =
    std::function<void(int kind, const std::string& text, const std::string& extra)>;
// Caption, text and Windows message-box flags; returns the button pressed.
using TQuestionEvent =
    std::function<int(const std::string& caption, const std::string& text, unsigned flags)>;

} // namespace orv
