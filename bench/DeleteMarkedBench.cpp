// Installing a version whose program list deletes files ("D" items): 2,000
// loose files beside 20,000 deleted ones, beside 2,000 and beside none, each
// over a folder that still holds the deleted files, on tmpfs (/dev/shm). The
// installs alternate in each iteration. The counters give the seconds of each
// install and the ratio of the time the deleted items add (20,000 against
// 2,000: about 10 when the work grows linearly with their number).
//
//   build/bench/bench_DeleteMarkedBench

#include "BenchMachine.h"
#include "BenchSupport.h"
#include "foundation/core/Crc_32.h"
#include "installer/engine/setup/OrvSetup.h"

#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr int kRealFiles = 2000;
constexpr std::array<int, 3> kDeleted = {0, 2000, 20000};

// One distribution per number of deleted items, C:\distr<N>, and the files
// of the older version they delete.
class TDistributions {
public:
    TDistributions() {
        for (const int deleted : kDeleted) {
            const fs::path distr = Machine.DriveC() / ("distr" + std::to_string(deleted));
            fs::create_directories(distr);
            std::string list;
            for (int i = 0; i < kRealFiles; ++i) {
                const std::string name = "file" + std::to_string(i) + ".txt";
                const std::string bytes = "the bytes of " + name;
                std::ofstream(distr / name, std::ios::binary) << bytes;
                list += name + " Len=" + std::to_string(bytes.size()) +
                        " CRC=" + Crc32Text(Crc32(bytes)) + "\r\n";
            }
            for (int i = 0; i < deleted; ++i)
                list += OldName(i) + " St=D Dir=Old\r\n";
            std::ofstream(distr / "bench.lst", std::ios::binary) << list;
            std::ofstream(distr / "Setup.ini", std::ios::binary)
                << "[Products]\r\nProduct1=BENCH\r\n[BENCH]\r\nProductName1=Bench\r\n"
                   "Version=2.00\r\nFilesLst=bench.lst\r\n";
        }
    }
    static std::string OldName(int i) { return "old" + std::to_string(i) + ".dll"; }

    // An empty C:\target but for the `deleted` files of the older version.
    void PrepareTarget(int deleted) const {
        fs::remove_all(Target());
        fs::create_directories(Target() / "Old");
        for (int i = 0; i < deleted; ++i)
            std::ofstream(Target() / "Old" / OldName(i), std::ios::binary) << "old";
    }
    fs::path Target() const { return Machine.DriveC() / "target"; }

    bench::TBenchMachine Machine{"orv-delete-bench"};
};

double Install(int deleted) {
    const auto start = std::chrono::steady_clock::now();
    TOrvSetup engine("C:\\distr" + std::to_string(deleted));
    engine.Silent = true;
    engine.OnMessage = [](int, const std::string&, const std::string&) {};
    engine.ReadSetupDescription(false);
    engine.SetOperation(opInstall);
    engine.InstallProgram("C:\\target", "");
    return bench::SecondsSince(start);
}

void BM_InstallDeletingFiles(benchmark::State& state) {
    static const TDistributions distributions;
    std::array<double, kDeleted.size()> seconds{};
    std::size_t first = 0;
    for (auto _ : state) {
        double total = 0;
        for (std::size_t k = 0; k < kDeleted.size(); ++k) {
            const std::size_t which = (first + k) % kDeleted.size();
            distributions.PrepareTarget(kDeleted[which]);
            const double time = Install(kDeleted[which]);
            if (fs::exists(distributions.Target() / "Old" / TDistributions::OldName(0))) {
                state.SkipWithError("a deleted file is still there");
                return;
            }
            seconds[which] += time;
            total += time;
        }
        state.SetIterationTime(total);
        first = (first + 1) % kDeleted.size();
    }
    fs::remove_all(distributions.Target());
    const double n = static_cast<double>(state.iterations());
    for (std::size_t k = 0; k < kDeleted.size(); ++k)
        state.counters["deleting_" + std::to_string(kDeleted[k]) + "_s"] = seconds[k] / n;
    state.counters["ratio"] = (seconds[2] - seconds[0]) / (seconds[1] - seconds[0]);
}
BENCHMARK(BM_InstallDeletingFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace orv
