// Building a distribution of 200 MB (four archives of ten 5 MB files) from an
// installation with the engine, beside the zip program packing the same four
// folders at its highest level ("zip -9 -r"), both on tmpfs (/dev/shm),
// alternating which goes first in each iteration. The counters give the
// seconds of each and their ratio (ours / zip).
//
//   build/bench/bench_DistrBuildBench

#include "BenchMachine.h"
#include "BenchSupport.h"
#include "foundation/core/Crc_32.h"
#include "installer/engine/setup/OrvSetup.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr int kArchives = 4;
constexpr int kFilesPerArchive = 10;
constexpr std::size_t kFileSize = 5u << 20;

// An installation in C:\inst whose files lie in part0 to part3, each folder
// one archive of the distribution.
class TInstallation {
public:
    TInstallation() {
        std::string list;
        unsigned seed = 1;
        for (int part = 0; part < kArchives; ++part) {
            const std::string arc = "part" + std::to_string(part);
            fs::create_directories(Installed() / arc);
            for (int i = 0; i < kFilesPerArchive; ++i) {
                const std::string name = arc + "_" + std::to_string(i) + ".bin";
                const std::string bytes = bench::CompressibleBytes(seed++, kFileSize);
                std::ofstream(Installed() / arc / name, std::ios::binary) << bytes;
                list += name + " Len=" + std::to_string(bytes.size()) +
                        " CRC=" + Crc32Text(Crc32(bytes)) + " Dir=" + arc + " Arc=" + arc + "\r\n";
            }
        }
        std::ofstream(Installed() / "bench.lst", std::ios::binary) << list;
        std::ofstream(Installed() / "Setup.ini", std::ios::binary)
            << "[Products]\r\nProduct1=BENCH\r\n[BENCH]\r\nProductName1=Bench\r\n"
               "Version=1.00\r\nFilesLst=bench.lst\r\n";
        std::ofstream(Installed() / "InstCfg.ini", std::ios::binary) << "[BENCH]\r\n";
    }
    fs::path Installed() const { return Machine.DriveC() / "inst"; }
    fs::path Target() const { return Machine.DriveC() / "out"; }

    bench::TBenchMachine Machine{"orv-build-bench"};
};

double BuildOurs(const TInstallation& installation) {
    fs::remove_all(installation.Target());
    const auto start = std::chrono::steady_clock::now();
    TOrvSetup engine("C:\\inst");
    engine.Silent = true;
    engine.OnMessage = [](int, const std::string&, const std::string&) {};
    engine.SetOperation(opBuildDistr);
    engine.BuildDistribution("C:\\out\\");
    return bench::SecondsSince(start);
}

double PackZip(const TInstallation& installation) {
    fs::remove_all(installation.Target());
    fs::create_directories(installation.Target());
    double seconds = 0;
    for (int part = 0; part < kArchives; ++part) {
        const std::string arc = "part" + std::to_string(part);
        seconds += bench::RunProgram({"zip", "-9", "-r", "-q", "-j",
                                      (installation.Target() / (arc + ".zip")).string(),
                                      (installation.Installed() / arc).string()});
    }
    return seconds;
}

void BM_BuildBesideZip(benchmark::State& state) {
    static const TInstallation installation;
    double ours = 0;
    double zip = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        const double first = oursFirst ? BuildOurs(installation) : PackZip(installation);
        const double second = oursFirst ? PackZip(installation) : BuildOurs(installation);
        (oursFirst ? ours : zip) += first;
        (oursFirst ? zip : ours) += second;
        state.SetIterationTime(oursFirst ? first : second);
        oursFirst = !oursFirst;
    }
    fs::remove_all(installation.Target());
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["zip_s"] = zip / n;
    state.counters["ratio"] = ours / zip;
}
BENCHMARK(BM_BuildBesideZip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace orv
