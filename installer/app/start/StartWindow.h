#pragma once

#include "installer/app/runner/RunnerFrontEnd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The main window as the start of orvsetup uses it. The window's library
// fills in a factory; the start calls it only when a user can see windows,
// so a start without a display never needs one.
namespace orv {

class TOrvSetupStart;

class TStartWindow {
public:
    virtual ~TStartWindow() = default;

    // The runner draws its rows and progress in the window and asks through it.
    virtual TRunnerFrontEnd& FrontEnd() = 0;
    // The language list dialog, when the languages file lacks the user's
    // language: the chosen identifier, or nothing.
    virtual std::optional<std::string> ChooseLanguage() = 0;
    // The texts of the window in the language now current.
    virtual void ApplyLanguage() = 0;
    // The start-up succeeded: the window takes the engine's mode and what the
    // start found (help files, service, the check boxes), and shows itself
    // unless the start is hidden; once shown it posts itself the start
    // message and hands it to `start.HandleStartMessage`.
    virtual void Started(TOrvSetupStart& start) = 0;
    // The start message for a hidden window, handled at once.
    virtual void PostStartMessage() = 0;
    // Runs the message loop until the window closes.
    virtual void Exec() = 0;
};

// Creates the application and its main window.
using TStartWindowFactory = std::function<std::unique_ptr<TStartWindow>()>;

} // namespace orv
