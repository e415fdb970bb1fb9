#pragma once

#include "installer/app/start/StartWindow.h"

#include <memory>

// The main window as orvsetup's start uses it: made when a user can see
// windows, given the runner and what the start found, shown (or kept hidden),
// and handing itself the start message once on the screen. It is a top-level
// window of the user's programs under its class name and caption, so that a
// close request (from another program ending this one) closes it as the
// "Выход" button does.
namespace orv {

class TMainForm;
class TMessageWindowNotifier;

class TMainFormStart final : public TStartWindow {
public:
    TMainFormStart();
    ~TMainFormStart() override;

    TRunnerFrontEnd& FrontEnd() override;
    std::optional<std::string> ChooseLanguage() override;
    void ApplyLanguage() override;
    void Started(TOrvSetupStart& start) override;
    void PostStartMessage() override;
    void Exec() override;

    TMainForm& Form() { return *Window; }

private:
    void HandleStartMessage();
    // Registers the window under its caption, again whenever it changes.
    void RegisterWindow();

    std::unique_ptr<TMainForm> Window;
    std::unique_ptr<TMessageWindowNotifier> Registered;
    TOrvSetupStart* Start = nullptr;
};

} // namespace orv
