// Installing the distribution of 200 MB through orvsetup's main window (off
// screen: the install button pressed, the engine run by the operation runner
// with the window drawing its rows and progress and pumping its events) beside
// the same install with the engine alone, both on tmpfs (/dev/shm),
// alternating in each iteration. The counters give the seconds of each and
// their ratio (window / engine), in wall-clock time and in the CPU time of the
// thread that runs both (which a loaded machine disturbs less).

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
#include <time.h>

namespace orv::bench {
namespace {

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct TTimes {
    double Wall = 0;
    double Cpu = 0;
};

TTimes InstallThroughEngine() {
    const double cpu = ThreadCpuSeconds();
    const double wall = InstallOurs();
    return {wall, ThreadCpuSeconds() - cpu};
}

// The window made and shown first, then the clock runs from the press of
// "Установить" to the end of the run (a successful install closes the window).
TTimes InstallThroughWindow() {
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
    const double cpu = ThreadCpuSeconds();
    form.findChild<QPushButton*>("btnInstall")->click();
    const TTimes times{SecondsSince(start), ThreadCpuSeconds() - cpu};
    if (runner.ErrorCount() != 0 || form.isVisible())
        throw std::runtime_error("the install through the window failed");
    return times;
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

    TTimes window, engine;
    bool windowFirst = true;
    for (auto _ : state) {
        fs::remove_all(distr.Target());
        const TTimes first = windowFirst ? InstallThroughWindow() : InstallThroughEngine();
        fs::remove_all(distr.Target());
        const TTimes second = windowFirst ? InstallThroughEngine() : InstallThroughWindow();
        const TTimes& windowRun = windowFirst ? first : second;
        const TTimes& engineRun = windowFirst ? second : first;
        window.Wall += windowRun.Wall;
        window.Cpu += windowRun.Cpu;
        engine.Wall += engineRun.Wall;
        engine.Cpu += engineRun.Cpu;
        state.SetIterationTime(windowRun.Wall);
        windowFirst = !windowFirst;
    }
    fs::remove_all(distr.Target());
    MessageBoxServices() = {};
    const double n = static_cast<double>(state.iterations());
    state.counters["window_s"] = window.Wall / n;
    state.counters["engine_s"] = engine.Wall / n;
    state.counters["ratio"] = window.Wall / engine.Wall;
    state.counters["window_cpu_s"] = window.Cpu / n;
    state.counters["engine_cpu_s"] = engine.Cpu / n;
    state.counters["cpu_ratio"] = window.Cpu / engine.Cpu;
}
BENCHMARK(BM_InstallThroughWindowBesideEngine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

} // namespace
} // namespace orv::bench
