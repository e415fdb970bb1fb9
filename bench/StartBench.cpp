// From process start to the first painted main window (offscreen): orvauto's
// start beside a minimal Qt Widgets program, run alternately in the same run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double RunProbe(const char* mode) {
    const char* argv[] = {ORV_START_PROBE, mode, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, ORV_START_PROBE, nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration starts both programs, so a slow moment of the machine hits
// both; each is reported as its own counter, with the ratio.
void StartToFirstPaint(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char root[] = "/dev/shm/orv-start-XXXXXX";
    if (mkdtemp(root) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    setenv("ORV_ROOT", root, 1);
    double minimal = 0, orvauto = 0;
    for (auto _ : state) {
        const double a = RunProbe("minimal");
        const double b = RunProbe("orvauto");
        if (a < 0 || b < 0) {
            state.SkipWithError("a probe failed");
            break;
        }
        minimal += a;
        orvauto += b;
        state.SetIterationTime(a + b);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["minimal_ms"] = 1000 * minimal / n;
    state.counters["orvauto_ms"] = 1000 * orvauto / n;
    state.counters["ratio"] = minimal > 0 ? orvauto / minimal : 0;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(StartToFirstPaint)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
