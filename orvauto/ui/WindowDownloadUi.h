#pragma once

#include "foundation/ui/StatusFrm.h"
#include "orvauto/rates/CoursesDownload.h"

#include <QPointer>

// The rates download as the calculator's window shows it: questions and the
// closing message in message boxes, the status window with its stop button,
// and the window's events handled while the transfer runs.
namespace orv {

class TWindowDownloadUi : public TCoursesDownloadUi {
public:
    explicit TWindowDownloadUi(QWidget* owner) : Owner(owner) {}
    ~TWindowDownloadUi() override;

    bool AskYesNo(std::string_view question) override;
    void ShowStatus(std::string_view text) override;
    void HideStatus() override;
    bool StopRequested() override;
    void ShowInformation(std::string_view text) override;

    TStatusFrm* Status() const { return StatusWindow.data(); }

private:
    QWidget* Owner;
    QPointer<TStatusFrm> StatusWindow;
    bool Stopped = false;
};

} // namespace orv
