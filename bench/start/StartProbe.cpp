// The two programs bench_StartBench starts: "minimal", a Qt Widgets program
// with one empty window, and "orvauto", the calculator's start as orvauto
// makes it (its run with settings and temporary folder, the application, the
// main window with the frame initialised). Each writes one byte to standard
// output once its window has painted itself, then ends: the calculator the
// way its user ends it ("Выгрузить ОРВ Авто"), since its window refuses a
// plain quit and hides to the tray instead.
#include "foundation/run/ProgramRun.h"
#include "orvauto/ui/OrvAutoMainForm.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

// Tells the benchmark when the watched window has painted itself once. The
// report is queued, so it runs after the whole paint pass of the window.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(std::function<void()> end) : End(std::move(end)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !Painted) {
            Painted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const char painted = 'p';
                    if (write(STDOUT_FILENO, &painted, 1) != 1)
                        QCoreApplication::exit(1);
                    End();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> End;
    bool Painted = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "minimal") == 0) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(704, 723);
        TFirstPaint paint([] { QCoreApplication::quit(); });
        window.installEventFilter(&paint);
        window.show();
        return application.exec();
    }
    orv::TProgramRun run(orv::ESettingsChoice::Auto);
    QApplication application(argc, argv);
    orv::TOrvAutoMainForm form(false);
    TFirstPaint paint([&form] { form.Unload(); });
    form.installEventFilter(&paint);
    form.show();
    return application.exec();
}
