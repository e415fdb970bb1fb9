#pragma once

// A scratch emulated machine on tmpfs (/dev/shm) for one benchmark: ORV_ROOT
// names it and the installer's run is open on it until it is removed.

#include "foundation/run/ProgramRun.h"
#include "platform/machine/EmulatedRoot.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace orv::bench {

class TBenchMachine {
public:
    explicit TBenchMachine(const std::string& name) {
        std::string pattern = "/dev/shm/" + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        Dir = pattern;
        ::setenv("ORV_ROOT", (Dir / "root").c_str(), 1);
        EmulatedRoot();
        Run = std::make_unique<TProgramRun>(ESettingsChoice::None, "C:\\setup\\orvsetup.exe");
    }
    ~TBenchMachine() {
        Run.reset();
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    TBenchMachine(const TBenchMachine&) = delete;
    TBenchMachine& operator=(const TBenchMachine&) = delete;

    // The host folder of drive C:.
    std::filesystem::path DriveC() const { return Dir / "root/drive_c"; }

private:
    std::filesystem::path Dir;
    std::unique_ptr<TProgramRun> Run;
};

} // namespace orv::bench
