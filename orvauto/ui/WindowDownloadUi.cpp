/*
 * Adapts the download's UI calls to Qt. The status window is created on the first ShowStatus with
 * Owner as its parent. Its stop button sets Stopped, and StopRequested polls that flag while
 * handling pending events.
 */
#include "orvauto/ui/WindowDownloadUi.h"

#include "foundation/processes/WinTools.h"

#include <QApplication>

namespace orv {

TWindowDownloadUi::~TWindowDownloadUi() {
    // The QPointer is null once the window has been destroyed with its parent, and deleting null
    // does nothing.
    delete StatusWindow.data();
}

bool TWindowDownloadUi::AskYesNo(std::string_view question) {
    return orv::AskYesNo(question);
}

void TWindowDownloadUi::ShowStatus(std::string_view text) {
    if (!StatusWindow)
        StatusWindow = new TStatusFrm(Owner);
    // Reset for each new status, so a stop pressed during an earlier status does not end the next
    // one.
    Stopped = false;
    StatusWindow->ShowStatus(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                             [this] { Stopped = true; });
}

void TWindowDownloadUi::HideStatus() {
    if (StatusWindow)
        StatusWindow->hide();
}

bool TWindowDownloadUi::StopRequested() {
    // The window stays responsive while the transfer runs; the stop button
    // is among the events handled here.
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Stopped only changes while processEvents delivers the click, so callers must keep polling.
    return Stopped;
}

void TWindowDownloadUi::ShowInformation(std::string_view text) {
    ShowMessageBox(EMessageKind::Information, text);
}

} // namespace orv
