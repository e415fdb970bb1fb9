// The two programs bench_StartBench starts: "minimal", a Qt Widgets program
// with one empty window, and "orvauto", the calculator's start as orvauto
// makes it (its run with settings and temporary folder, the application, the
// main window with the frame initialised). Each ends at its window's first
// paint.
#include "foundation/run/ProgramRun.h"
#include "orvauto/ui/OrvAutoMainForm.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstring>

namespace {

// Ends the program when the watched window has painted itself once.
class TFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    TFirstPaint paint;
    if (std::strcmp(argv[1], "minimal") == 0) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(704, 723);
        window.installEventFilter(&paint);
        window.show();
        return application.exec();
    }
    orv::TProgramRun run(orv::ESettingsChoice::Auto);
    QApplication application(argc, argv);
    orv::TOrvAutoMainForm form(false);
    form.installEventFilter(&paint);
    form.show();
    return application.exec();
}
