// Screenshots of the calculator's windows for a person to look at: the main
// window (physical and juridical person, a changed colour), the about dialog
// and the proxy dialog, grabbed from the X server the program runs on
// (scripts/orvauto-screenshots runs it under Xvfb at each scale).
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/text/DateTools.h"
#include "orvauto/rates/CoursesCache.h"
#include "orvauto/ui/OrvAboutDialog.h"
#include "orvauto/ui/OrvAutoFrame.h"
#include "orvauto/ui/OrvAutoMainForm.h"
#include "orvauto/ui/ProxyParamsDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QWindow>
#include <cstdio>

namespace {

// Handles events in 20 rounds with a 25 ms pause after each, about half a second in all, so that
// showing, raising and repainting finish before the grab.
void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(25);
    }
}

// Grabs the window's frame rectangle from the whole screen (window id 0), so the frame is
// included. It prints the file name and the size and returns whether the save worked.
bool Shoot(QWidget& window, const QString& file) {
    window.show();
    window.raise();
    window.activateWindow();
    Settle();
    const QPixmap shot = window.screen()->grabWindow(
        0, window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
        window.frameGeometry().height());
    const bool saved = shot.save(file);
    std::printf("%s %dx%d%s\n", qPrintable(file), shot.width(), shot.height(),
                saved ? "" : " (not saved)");
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    // Only an output folder is taken; any other argument count prints the usage and returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvauto_screens OUTPUT-FOLDER\n");
        return 2;
    }
    using namespace orv;
    // The run and its settings are set up before any window is built.
    TProgramRun run(ESettingsChoice::Auto, "C:\\ORV\\orvauto.exe");
    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const TFormatSettings format = TFormatSettings::FromEnvironment();
    ForceDirectories("C:\\ORV\\Courses");
    // A courses file dated today gives the form rates to show.
    WriteCoursesFile(CoursesFilePath("C:\\ORV\\Courses", Today()),
                     {{"EUR", "978", 1, 49.5L},
                      {"USD", "840", 1, 35.25L},
                      {"KZT", "398", 100, 19.5L},
                      {"BYR", "974", 10000, 36.0L}},
                     format);
    // A stored cost gives the form a value to calculate from in the shots.
    ProgIni()->WriteFloat("OrvAutoFrame", "Cost", 15000);

    // Each result is combined with &=, so one failed save makes the exit code 1 while the
    // remaining shots are still taken.
    bool ok = true;
    {
        TOrvAutoMainForm form(true);
        ok &= Shoot(form, out + "/main-physical.png");
        form.findChild<QAbstractButton*>("rbJuridicalPerson")->click();
        form.findChild<QAbstractButton*>("rbTruck")->click();
        ok &= Shoot(form, out + "/main-juridical.png");
        form.Style()->SetFormColor(RgbColor(52, 64, 96));
        form.Style()->SetFontColor(RgbColor(255, 255, 255));
        ok &= Shoot(form, out + "/main-colour.png");
        // The colours go back to none before the dialogs, so the dialogs are shot in the default
        // look.
        form.Style()->SetFormColor(kNoColor);
        form.Style()->SetFontColor(kNoColor);
        TOrvAboutDialog about(form.VersionText(), &form);
        ok &= Shoot(about, out + "/about.png");
        // The about dialog is hidden so that it does not cover the proxy shot.
        about.hide();
        TProxyParamsDialog proxy(&form);
        ok &= Shoot(proxy, out + "/proxy.png");
        // The form is unloaded before it leaves scope.
        form.Unload();
    }
    return ok ? 0 : 1;
}
