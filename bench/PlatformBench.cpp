// Speed of the two hot paths of the emulated Windows world: resolving a
// Windows path to a host file without case, and reading a key of a large ini
// file. Each benchmark works in a machine of its own below the temporary
// directory.

#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/text/CodePage1251.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

// A fresh ORV_ROOT for the life of the object.
class TBenchRoot {
public:
    TBenchRoot() {
        std::string pattern = (fs::temp_directory_path() / "orv-bench-XXXXXX").native();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        ::setenv("ORV_ROOT", Dir.c_str(), 1);
        EmulatedRoot();
    }
    TBenchRoot(const TBenchRoot&) = delete;
    TBenchRoot& operator=(const TBenchRoot&) = delete;
    ~TBenchRoot() {
        std::error_code ignored;
        fs::remove_all(Dir, ignored);
    }
    fs::path Dir;
};

// C:\Level1\Level2\Level3\Level4\Directory\<name>: six components, the last
// one among 10,000 entries.
class TLookupTree {
public:
    TLookupTree() {
        fs::path dir =
            Root.Dir / "drive_c" / "Level1" / "Level2" / "Level3" / "Level4" / "Directory";
        fs::create_directories(dir);
        for (int i = 0; i < 10'000; ++i)
            std::ofstream(dir / ("Entry" + std::to_string(i) + ".dat"));
    }
    TBenchRoot Root;
};

void LookupPath(benchmark::State& state, const char* path) {
    const TLookupTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(HostPath(path));
}

BENCHMARK_CAPTURE(LookupPath, ExactName,
                  "C:\\Level1\\Level2\\Level3\\Level4\\Directory\\Entry7777.dat")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LookupPath, OtherCase,
                  "c:\\LEVEL1\\level2\\LEVEL3\\level4\\DIRECTORY\\ENTRY7777.DAT")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LookupPath, NewName,
                  "C:\\Level1\\Level2\\Level3\\Level4\\Directory\\NoSuchEntry.dat")
    ->Unit(benchmark::kMicrosecond);

void ReadIniKey(benchmark::State& state) {
    const TBenchRoot root;
    std::string text;
    for (int section = 0; section < 1'000; ++section) {
        text += "[Раздел" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 5; ++key)
            text += "Ключ" + std::to_string(key) + "=значение " + std::to_string(section) + "\r\n";
        text += "\r\n";
    }
    std::ofstream(root.Dir / "drive_c" / "windows" / "big.ini", std::ios::binary)
        << Utf8ToCp1251(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetProfileString("big.ini", "раздел999", "КЛЮЧ4", ""));
}

BENCHMARK(ReadIniKey)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orv
