// orvpatch beside bsdiff/bspatch on one pair of 50 MB files that differ in 1 %
// of their bytes, scattered: making, patch size and applying, each tool run as
// a process on tmpfs, the two interleaved in every iteration.
//
//   build/bench/bench_PatchBench
//
// The counters give seconds per run for each tool, the ratios orvpatch / bsdiff
// and the patch sizes. bsdiff and bspatch come from Debian's package bsdiff.

#include "BenchSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 50u << 20;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Real machine code and data: the host's shared libraries, end to end.
std::string OldFile() {
    std::vector<fs::path> libraries;
    for (const auto& entry : fs::directory_iterator("/usr/lib/x86_64-linux-gnu"))
        if (entry.is_regular_file() && entry.path().string().find(".so") != std::string::npos)
            libraries.push_back(entry.path());
    std::sort(libraries.begin(), libraries.end());
    std::string out;
    for (std::size_t i = 0; out.size() < kFileSize && !libraries.empty(); ++i)
        out += ReadFile(libraries[i % libraries.size()]);
    out.resize(kFileSize);
    return out;
}

// 1 % of the bytes changed in runs of 1 to 200 at random places: most runs
// overwritten, some inserted, some deleted.
std::string NewFile(const std::string& old) {
    std::mt19937 random(2024);
    struct TEdit {
        std::size_t Pos;
        std::size_t Length;
        int Kind; // 0 overwrite, 1 insert, 2 delete
    };
    std::vector<TEdit> edits;
    for (std::size_t changed = 0; changed < old.size() / 100;) {
        const std::size_t length = 1 + random() % 200;
        const int roll = static_cast<int>(random() % 100);
        edits.push_back({random() % (old.size() - 400), length, roll < 70 ? 0 : roll < 85 ? 1 : 2});
        changed += length;
    }
    std::sort(edits.begin(), edits.end(),
              [](const TEdit& a, const TEdit& b) { return a.Pos < b.Pos; });
    std::string out;
    out.reserve(old.size() + old.size() / 100);
    std::size_t pos = 0;
    for (const TEdit& edit : edits) {
        if (edit.Pos < pos)
            continue;
        out.append(old, pos, edit.Pos - pos);
        pos = edit.Pos;
        if (edit.Kind != 2)
            for (std::size_t i = 0; i < edit.Length; ++i)
                out += static_cast<char>(random());
        if (edit.Kind != 1)
            pos += edit.Length;
    }
    out.append(old, pos);
    return out;
}

struct TFixture {
    fs::path Dir;
    fs::path Old, New, OrvPatch, BsPatch;

    TFixture() {
        std::string pattern = "/dev/shm/orv-patch-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no tmpfs at /dev/shm");
        Dir = pattern;
        // The emulated machine of orvpatch stays in the bench's own folder.
        setenv("ORV_ROOT", (Dir / "root").c_str(), 1);
        Old = Dir / "old.bin";
        New = Dir / "new.bin";
        OrvPatch = Dir / "new.rdf";
        BsPatch = Dir / "new.bsdiff";
        const std::string old = OldFile();
        WriteFile(Old, old);
        WriteFile(New, NewFile(old));
    }
    ~TFixture() {
        std::error_code ignored;
        fs::remove_all(Dir, ignored);
    }
};

TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void Make(benchmark::State& state) {
    TFixture& f = Fixture();
    double orv = 0;
    double bs = 0;
    for (auto _ : state) {
        orv += orv::bench::RunProgram(
            {ORV_PATCH_TOOL, "make", f.Old, f.New, f.OrvPatch, "--compress"});
        bs += orv::bench::RunProgram({"bsdiff", f.Old, f.New, f.BsPatch});
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["orvpatch_s"] = orv / n;
    state.counters["bsdiff_s"] = bs / n;
    state.counters["time_ratio"] = orv / bs;
    const double orvSize = static_cast<double>(fs::file_size(f.OrvPatch));
    const double bsSize = static_cast<double>(fs::file_size(f.BsPatch));
    state.counters["orvpatch_bytes"] = orvSize;
    state.counters["bsdiff_bytes"] = bsSize;
    state.counters["size_ratio"] = orvSize / bsSize;
}
BENCHMARK(Make)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Apply(benchmark::State& state) {
    TFixture& f = Fixture();
    if (!fs::exists(f.OrvPatch) || !fs::exists(f.BsPatch))
        Make(state);
    const fs::path orvOut = f.Dir / "orv.out";
    const fs::path bsOut = f.Dir / "bs.out";
    double orv = 0;
    double bs = 0;
    for (auto _ : state) {
        orv += orv::bench::RunProgram({ORV_PATCH_TOOL, "apply", f.Old, f.OrvPatch, orvOut});
        bs += orv::bench::RunProgram({"bspatch", f.Old, bsOut, f.BsPatch});
    }
    if (ReadFile(orvOut) != ReadFile(f.New) || ReadFile(bsOut) != ReadFile(f.New))
        state.SkipWithError("a tool wrote a wrong file");
    const double n = static_cast<double>(state.iterations());
    state.counters["orvpatch_s"] = orv / n;
    state.counters["bspatch_s"] = bs / n;
    state.counters["time_ratio"] = orv / bs;
}
BENCHMARK(Apply)->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
