#pragma once

// The distribution of 200 MB the install benchmarks share (four archives of
// 40 MB and 40 MB of loose files) on tmpfs (/dev/shm), and its install with
// the engine alone.

#include "BenchMachine.h"
#include "BenchSupport.h"
#include "foundation/core/Crc_32.h"
#include "installer/engine/archives/ZipWriter.h"
#include "installer/engine/setup/OrvSetup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orv::bench {

namespace fs = std::filesystem;

constexpr int kArchives = 4;
constexpr int kFilesPerPart = 10;
constexpr std::size_t kFileSize = 4u << 20;

// The distribution in C:\distr of a scratch machine on tmpfs; installs go to
// C:\target.
class TDistribution {
public:
    TDistribution() {
        const fs::path distr = Machine.DriveC() / "distr";
        fs::create_directories(distr);
        std::string list;
        unsigned seed = 1;
        for (int part = 0; part <= kArchives; ++part) {
            const std::string arc = "part" + std::to_string(part);
            std::unique_ptr<TZipWriter> writer;
            if (part < kArchives)
                writer = std::make_unique<TZipWriter>("C:\\distr\\" + arc + ".zip");
            for (int i = 0; i < kFilesPerPart; ++i) {
                const std::string name = arc + "_" + std::to_string(i) + ".bin";
                const std::string bytes = CompressibleBytes(seed++, kFileSize);
                std::ofstream(distr / name, std::ios::binary) << bytes;
                list += name + " Len=" + std::to_string(bytes.size()) +
                        " CRC=" + Crc32Text(Crc32(bytes)) +
                        (writer ? " Arc=" + arc : std::string()) + "\r\n";
                if (writer)
                    writer->AddFile("C:\\distr\\" + name, name);
            }
            if (writer) {
                writer->Close();
                Archives.push_back((distr / (arc + ".zip")).string());
                for (int i = 0; i < kFilesPerPart; ++i)
                    fs::remove(distr / (arc + "_" + std::to_string(i) + ".bin"));
            }
        }
        std::ofstream(distr / "bench.lst", std::ios::binary) << list;
        std::ofstream(distr / "Setup.ini", std::ios::binary)
            << "[Products]\r\nProduct1=BENCH\r\n[BENCH]\r\nProductName1=Bench\r\n"
               "Version=1.00\r\nFilesLst=bench.lst\r\n";
    }
    fs::path Target() const { return Machine.DriveC() / "target"; }

    TBenchMachine Machine{"orv-install-bench"};
    std::vector<std::string> Archives;
};

// Installs the distribution with the engine alone, as orvengine does; the
// seconds it took.
inline double InstallOurs() {
    const auto start = std::chrono::steady_clock::now();
    TOrvSetup engine("C:\\distr");
    engine.Silent = true;
    engine.OnMessage = [](int, const std::string&, const std::string&) {};
    engine.ReadSetupDescription(false);
    engine.SetOperation(opInstall);
    engine.InstallProgram("C:\\target", "");
    return SecondsSince(start);
}

} // namespace orv::bench
