#pragma once

#include "installer/app/start/StartWindow.h"

#include <memory>

// The main window as orvsetup's start uses it: made when a user can see
// windows, given the runner and what the start found, shown (or kept hidden),
// and posting itself the start message once on the screen.
namespace orv {

class TMainForm;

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

    std::unique_ptr<TMainForm> Window;
    TOrvSetupStart* Start = nullptr;
};

} // namespace orv
