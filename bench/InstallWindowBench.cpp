// Installing the distribution of 200 MB through orvsetup's main window (off
// screen: the install button pressed, the engine run by the operation runner
// with the window drawing its rows and progress and pumping its events) beside
// the same install with the engine alone, both on tmpfs (/dev/shm),
// alternating in each iteration. The counters give the seconds of each and
// their ratio (window / engine).

#include "InstallDistribution.h"
#include "foundation/processes/WinTools.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/app/ui/mainform/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace orv::bench {
namespace {

// The window made and shown first, then the clock runs from the press of
// "Установить" to the end of the run (a successful install closes the window).
double InstallThroughWindow() {
    TMainForm form;
    TRunnerOptions options;
    options.StartDir = "C:\\distr\\";
    TOperationRunner runner(options, form);
    runner.CreateEngine("");
    form.AttachRunner(runner);
    form.Model().SetStartDirectory(options.StartDir);
    form.ShowMode();
    form.show();
    QApplication::processEvents();
    form.DriveBox()->setEditText("C:");
    auto* directory = form.findChild<QLineEdit*>("edtInstallDirectory");
    directory->setText("\\target");
    emit directory->textEdited(directory->text());

    const auto start = std::chrono::steady_clock::now();
    form.findChild<QPushButton*>("btnInstall")->click();
    const double seconds = SecondsSince(start);
    if (runner.ErrorCount() != 0 || form.isVisible())
        throw std::runtime_error("the install through the window failed");
    return seconds;
}

void BM_InstallThroughWindowBesideEngine(benchmark::State& state) {
    static const TDistribution distr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // The result box is answered at once, as a user who has seen it.
    ProcessFlags().Interactive = true;
    MessageBoxServices().Present = [](const TMessageBoxRequest&) { return id::Ok; };

    double window = 0, engine = 0;
    bool windowFirst = true;
    for (auto _ : state) {
        fs::remove_all(distr.Target());
        const double first = windowFirst ? InstallThroughWindow() : InstallOurs();
        fs::remove_all(distr.Target());
        const double second = windowFirst ? InstallOurs() : InstallThroughWindow();
        (windowFirst ? window : engine) += first;
        (windowFirst ? engine : window) += second;
        state.SetIterationTime(windowFirst ? first : second);
        windowFirst = !windowFirst;
    }
    fs::remove_all(distr.Target());
    MessageBoxServices() = {};
    const double n = static_cast<double>(state.iterations());
    state.counters["window_s"] = window / n;
    state.counters["engine_s"] = engine / n;
    state.counters["ratio"] = window / engine;
}
BENCHMARK(BM_InstallThroughWindowBesideEngine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
} // namespace orv::bench
