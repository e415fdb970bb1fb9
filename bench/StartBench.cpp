// From process start to the first painted main window (offscreen): orvauto's
// start beside a minimal Qt Widgets program, run alternately in the same run.
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A probe that has not painted or ended by then is stuck: the run fails
// rather than waiting for ever.
constexpr int kDeadlineMs = 30000;

// Waits for the probe's one byte on `fd`; false on its end or the deadline.
bool AwaitPaint(int fd) {
    pollfd ready{fd, POLLIN, 0};
    char painted = 0;
    return poll(&ready, 1, kDeadlineMs) == 1 && read(fd, &painted, 1) == 1;
}

// Waits for the probe to end; kills it at the deadline. True when it ended
// with code 0.
bool AwaitExit(pid_t pid) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds from the probe's start to its first painted window, or -1.
double RunProbe(const char* mode) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    const char* argv[] = {ORV_START_PROBE, mode, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, ORV_START_PROBE, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        close(channel[0]);
        return -1;
    }
    const bool painted = AwaitPaint(channel[0]);
    const auto end = std::chrono::steady_clock::now();
    close(channel[0]);
    if (!painted)
        kill(pid, SIGKILL);
    if (!AwaitExit(pid) || !painted)
        return -1;
    return std::chrono::duration<double>(end - start).count();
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
            state.SkipWithError("a probe failed, or did not paint within the deadline");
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
