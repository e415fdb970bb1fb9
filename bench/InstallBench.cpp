// Installing a distribution of 200 MB (four archives of 40 MB and 40 MB of
// loose files) with the engine, beside the unzip program extracting the same
// four archives into an empty folder, both on tmpfs (/dev/shm), alternating
// in each iteration. The counters give the seconds of each and their ratio
// (ours / unzip).

#include "InstallDistribution.h"

#include <benchmark/benchmark.h>
#include <string>

namespace orv::bench {
namespace {

double ExtractUnzip(const TDistribution& distr) {
    double seconds = 0;
    for (const std::string& archive : distr.Archives)
        seconds += RunProgram({"unzip", "-qq", "-o", archive, "-d", distr.Target().string()});
    return seconds;
}

void BM_InstallBesideUnzip(benchmark::State& state) {
    static const TDistribution distr;
    double ours = 0, unzip = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        fs::remove_all(distr.Target());
        const double first = oursFirst ? InstallOurs() : ExtractUnzip(distr);
        fs::remove_all(distr.Target());
        const double second = oursFirst ? ExtractUnzip(distr) : InstallOurs();
        (oursFirst ? ours : unzip) += first;
        (oursFirst ? unzip : ours) += second;
        state.SetIterationTime(oursFirst ? first : second);
        oursFirst = !oursFirst;
    }
    fs::remove_all(distr.Target());
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["unzip_s"] = unzip / n;
    state.counters["ratio"] = ours / unzip;
}
BENCHMARK(BM_InstallBesideUnzip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
} // namespace orv::bench
