// Reading a program list of 20,000 lines as the distribution builder writes
// them (goal: under 20 ms), from its bytes and from a file on disk.
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/CodePage1251.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kLines = 20000;

// Builds 20,000 lines, loads them, and writes them back through Text with the distribution keys
// and widths. The benchmarks therefore read bytes in the form Text produces, in code page 1251.
std::string ListBytes() {
    orv::TProgramLstFile list;
    std::string lines;
    for (int i = 0; i < kLines; ++i) {
        lines += "file" + std::to_string(i) +
                 ".dll St=v CRC=0A1B2C3D Len=" + std::to_string(1000 + i) + " Arc=data" +
                 std::to_string(i % 50) + ".zip Dir=Модули\\Часть" + std::to_string(i % 100);
        // Every tenth line gets a quoted caption, 2,000 lines in all.
        if (i % 10 == 0)
            lines += " Caption=\"Программа " + std::to_string(i) + "\"";
        lines += "\r\n";
    }
    list.LoadFromBytes(orv::Utf8ToCp1251(lines));
    return orv::Utf8ToCp1251(
        list.Text(orv::kDistributionKeys, {}, "", "", orv::kDistributionWidths));
}

void BM_ReadListFromBytes(benchmark::State& state) {
    // Built once outside the loop, so only LoadFromBytes is timed.
    const std::string bytes = ListBytes();
    for (auto _ : state) {
        orv::TProgramLstFile list;
        list.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(list.Count());
    }
    // Gives the report a throughput figure in bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadListFromBytes)->Unit(benchmark::kMillisecond);

void BM_ReadListFromFile(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(pattern) / "files.lst";
    std::ofstream(file, std::ios::binary) << ListBytes();
    // The list is opened through its Windows path, so each load also goes through the path
    // mapping.
    const std::string windowsPath = orv::FullWindowsPath(file.string());
    for (auto _ : state) {
        const orv::TProgramLstFile list(windowsPath);
        benchmark::DoNotOptimize(list.Count());
    }
    // Deletes the directory and the list file after the timed loop.
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_ReadListFromFile)->Unit(benchmark::kMillisecond);

} // namespace
