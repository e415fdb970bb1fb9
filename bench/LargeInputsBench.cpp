// Files a user or another program can hand us, grown to tens of thousands of
// entries: the work must grow with their size, not with its square. Each
// benchmark reads text held in memory, so only the parsing is timed; the
// argument is the number of entries.

#include "platform/machine/DrivesFile.h"
#include "platform/registry/IniText.h"
#include "platform/registry/RegistryHive.h"

#include <benchmark/benchmark.h>
#include <string>

namespace orv {
namespace {

void IniSectionNames(benchmark::State& state) {
    std::string text;
    for (int section = 0; section < state.range(0); ++section)
        text += "[Section" + std::to_string(section) + "]\r\nKey=value\r\n";
    const TIniText ini(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.SectionNames());
    state.SetComplexityN(state.range(0));
}

void IniKeyNames(benchmark::State& state) {
    std::string text = "[Section]\r\n";
    for (int key = 0; key < state.range(0); ++key)
        text += "Key" + std::to_string(key) + "=value\r\n";
    const TIniText ini(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.KeyNames("section"));
    state.SetComplexityN(state.range(0));
}

void HiveValuesInOneKey(benchmark::State& state) {
    std::string text = "ORV REGISTRY 1\n[Software\\Many]\n";
    for (int value = 0; value < state.range(0); ++value)
        text += "\"Value" + std::to_string(value) + "\"=dword:0000000a\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseHive(text, "system.reg"));
    state.SetComplexityN(state.range(0));
}

void DrivesFileShares(benchmark::State& state) {
    std::string text = "[Drive C]\nType=fixed\nPath=drive_c\n[Shares]\n";
    for (int share = 0; share < state.range(0); ++share)
        text += "\\\\server\\share" + std::to_string(share) + "=/srv/share" +
                std::to_string(share) + "\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDrivesFile(text, "/root/drives.ini", "/root"));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(IniSectionNames)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(IniKeyNames)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(HiveValuesInOneKey)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(DrivesFileShares)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv
