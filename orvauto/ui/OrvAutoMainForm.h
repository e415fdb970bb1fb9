#pragma once

#include "foundation/ui/FormStyleController.h"
#include "orvauto/about/AboutInfo.h"

#include <QSystemTrayIcon>
#include <QWidget>
#include <memory>

class QLabel;
class QMenu;

// The calculator's main window: no system border, the header picture with
// the title and the portal links, the frame, the colour controller, and the
// tray icon through which the window is hidden and shown again. Closing only
// hides it (or, on a desktop without a tray, minimises it) until
// "Выгрузить ОРВ Авто" sets the exit flag.
namespace orv {

class TOrvAutoFrame;
class TMessageWindowNotifier;

class TOrvAutoMainForm : public QWidget {
public:
    // `trayAvailable`: the desktop shows tray icons.
    explicit TOrvAutoMainForm(bool trayAvailable);
    ~TOrvAutoMainForm() override;

    // "/HIDE": only the tray icon is shown (minimised without a tray).
    void StartHidden();
    // "Открыть ОРВ Авто", a double click on the icon, a second start.
    void ShowFromTray();
    // "Выгрузить ОРВ Авто": the exit flag, then closing ends the program.
    void Unload();
    // "О программе...".
    void ShowAbout();

    TOrvAutoFrame* Frame() const { return CalcFrame; }
    TFormStyleController* Style() const { return StyleController; }
    QSystemTrayIcon* Tray() const { return TrayIcon; }
    QMenu* TrayMenu() const { return Menu.get(); }
    bool TrayAvailable() const { return HasTray; }
    // The balloon shown when the window was last hidden (for tests).
    const QString& LastBalloon() const { return Balloon; }
    QString VersionText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildHeader();
    void ColorChanged();
    void StartMove();

    bool HasTray;
    bool ExitFlag = false;
    TAboutInfo Info;
    QWidget* Header = nullptr;
    TOrvAutoFrame* CalcFrame = nullptr;
    TFormStyleController* StyleController = nullptr;
    std::unique_ptr<QMenu> Menu;
    QSystemTrayIcon* TrayIcon = nullptr;
    std::unique_ptr<TMessageWindowNotifier> ApplicationWindow;
    QString Balloon;
};

} // namespace orv
