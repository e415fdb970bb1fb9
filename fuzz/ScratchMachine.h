#pragma once

#include "platform/machine/EmulatedRoot.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Targets that read or write files work in an emulated machine of the
// process's own, made on first use with an empty drive C: and removed at exit,
// so a fuzzer never touches the user's machine.
namespace orv::fuzz {

struct TScratchMachine {
    TScratchMachine() {
        namespace fs = std::filesystem;
        // In memory where the host has it: every settings write syncs its file.
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "orv-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        Dir = pattern;
        ::setenv("ORV_ROOT", pattern.c_str(), 1);
        orv::EmulatedRoot();
        for (const auto& entry : fs::directory_iterator(Dir / "drive_c"))
            fs::remove_all(entry.path());
    }
    ~TScratchMachine() {
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::filesystem::path Dir;
};

// The host folder of drive C: of the scratch machine.
inline std::filesystem::path ScratchDriveC() {
    static const TScratchMachine machine;
    return machine.Dir / "drive_c";
}

} // namespace orv::fuzz
