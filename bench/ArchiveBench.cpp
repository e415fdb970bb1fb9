// The archive hot paths beside the tools they replace: our CRC-32 beside
// zlib's crc32 over the same 100 MB buffer, and extracting an archive of
// 100 MB of files beside the unzip program on the same archive, both into
// tmpfs (/dev/shm), alternating in each iteration. The counters give the
// seconds of each and their ratio (ours / unzip).

#include "foundation/core/Crc_32.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/archives/ZipWriter.h"
#include "platform/machine/EmulatedRoot.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <zlib.h>

extern char** environ;

namespace orv {
namespace {

namespace fs = std::filesystem;

// 100 MiB, that is 100 << 20 = 104,857,600 bytes; the CRC benchmarks hash all of it, and the
// archive splits it into kFiles members of 10,485,760 bytes each.
constexpr std::size_t kBufferSize = 100u << 20;
constexpr int kFiles = 10;

// Half random bytes (stored about as they are), half text (deflated well).
std::string SampleBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // Each 32-bit draw fills four bytes, lowest byte first; the inner bound stops exactly at size
    // / 2 even when that is not a multiple of four.
    for (std::size_t i = 0; i < size / 2; i += 4) {
        const std::uint32_t word = random();
        for (std::size_t k = 0; k < 4 && i + k < size / 2; ++k)
            bytes[i + k] = static_cast<char>(word >> (8 * k));
    }
    static const std::string kWords[] = {"ОРВ ",   "setup ", "программа ", "файл ",
                                         "12345 ", "\r\n",   "archive ",   "Дистрибутив "};
    // The second half is filled with whole words drawn at random, so it repeats and compresses.
    std::size_t pos = size / 2;
    while (pos < size) {
        // The modulus must stay equal to the eight entries of kWords.
        const std::string& word = kWords[random() % 8];
        // The last word is cut to fit: with 3 bytes left and "setup " drawn, only "set" is
        // written, and pos lands exactly on size.
        const std::size_t n = std::min(word.size(), size - pos);
        bytes.replace(pos, n, word, 0, n);
        pos += n;
    }
    return bytes;
}

const std::string& Buffer() {
    // A function-local static is built once, on first use, so generating 100 MiB is never timed
    // and both CRC benchmarks hash the same seed-1 bytes.
    static const std::string buffer = SampleBytes(kBufferSize, 1);
    return buffer;
}

void BM_Crc32Ours(benchmark::State& state) {
    const std::string& buffer = Buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32(buffer));
    // Lets the library report throughput: iterations times 104,857,600 bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_Crc32Ours)->Unit(benchmark::kMillisecond);

void BM_Crc32Zlib(benchmark::State& state) {
    const std::string& buffer = Buffer();
    // crc32(0, nullptr, 0) yields zlib's initial value; the size fits in uInt, so the whole buffer
    // goes in one call.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(crc32(0, nullptr, 0),
                                       reinterpret_cast<const Bytef*>(buffer.data()),
                                       static_cast<uInt>(buffer.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_Crc32Zlib)->Unit(benchmark::kMillisecond);

// A machine in tmpfs with the archive C:\bench.zip of kFiles files.
class TArchiveSetup {
public:
    TArchiveSetup() {
        std::string pattern = "/dev/shm/orv-bench-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place; without the directory nothing can run, so failure
        // aborts.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        ::setenv("ORV_ROOT", (Dir / "root").c_str(), 1);
        EmulatedRoot();
        const fs::path source = Dir / "root/drive_c/source";
        fs::create_directories(source);
        TZipWriter writer("C:\\bench.zip");
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "file" + std::to_string(i) + ".bin";
            // Seeds 100 + i make every member differ from the others and from the seed-1 CRC
            // buffer.
            std::ofstream(source / name, std::ios::binary)
                << SampleBytes(kBufferSize / kFiles, 100 + i);
            writer.AddFile("C:\\source\\" + name, name);
            Members.push_back(name);
        }
        // The archive is closed before its sources are removed, leaving only C:\bench.zip behind.
        writer.Close();
        fs::remove_all(source);
    }
    ~TArchiveSetup() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(Dir, ignored);
    }
    fs::path HostArchive() const { return Dir / "root/drive_c/bench.zip"; }
    fs::path HostOut() const { return Dir / "root/drive_c/out"; }

    fs::path Dir;
    // Member names in the order they were added; ExtractOurs extracts them one by one by name.
    std::vector<std::string> Members;
};

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ExtractOurs(const TArchiveSetup& setup) {
    const auto start = std::chrono::steady_clock::now();
    TZipArchive archive("C:\\bench.zip");
    for (const std::string& member : setup.Members)
        archive.Extract(member, "C:\\out");
    return Seconds(start);
}

double ExtractUnzip(const TArchiveSetup& setup) {
    const std::string archive = setup.HostArchive().string();
    const std::string out = setup.HostOut().string();
    // argv points into args, so args must stay alive until posix_spawnp has returned.
    std::vector<char*> argv;
    // unzip's -qq silences output, -o overwrites without asking, and -d names the output folder.
    std::string args[] = {"unzip", "-qq", "-o", archive, "-d", out};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The clock starts after argv is built, so only the child process is timed.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "unzip", nullptr, nullptr, argv.data(), environ) != 0)
        std::abort();
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds = Seconds(start);
    // The time is taken before the exit status is checked; a start failure or a nonzero exit
    // aborts the run.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return seconds;
}

void BM_ExtractBesideUnzip(benchmark::State& state) {
    // Static, so the archive is built once and not timed.
    static const TArchiveSetup setup;
    double ours = 0, unzip = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        // The output is removed before each extraction, so neither tool finds files left by the
        // other.
        fs::remove_all(setup.HostOut());
        const double first = oursFirst ? ExtractOurs(setup) : ExtractUnzip(setup);
        fs::remove_all(setup.HostOut());
        const double second = oursFirst ? ExtractUnzip(setup) : ExtractOurs(setup);
        (oursFirst ? ours : unzip) += first;
        (oursFirst ? unzip : ours) += second;
        // The reported iteration time is always our extraction; unzip shows only in the counters.
        state.SetIterationTime(oursFirst ? first : second);
        oursFirst = !oursFirst;
    }
    fs::remove_all(setup.HostOut());
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["unzip_s"] = unzip / n;
    // Taken from the totals: 2.0 s ours against 4.0 s for unzip over the run gives 0.5.
    state.counters["ratio"] = ours / unzip;
    state.counters["archive_MB"] = static_cast<double>(fs::file_size(setup.HostArchive())) / 1e6;
}
// UseManualTime makes the library use SetIterationTime instead of its own clock.
BENCHMARK(BM_ExtractBesideUnzip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
} // namespace orv
