#include "FuzzCheck.h"
#include "foundation/core/Errors.h"
#include "installer/engine/archives/MemberPath.h"
#include "installer/engine/archives/ZipArchive.h"
#include "platform/machine/EmulatedRoot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

// Extracting every member of an archive that came from outside: whatever
// the archive holds, nothing may be written outside the extraction folder,
// and no part file may stay behind.
namespace {

namespace fs = std::filesystem;

// A scratch machine of the process's own, made on first use and removed at
// exit.
struct TScratchMachine {
    TScratchMachine() {
        std::string pattern = (fs::temp_directory_path() / "orv-fuzz-XXXXXX").string();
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
        fs::remove_all(Dir, ignored);
    }
    fs::path Dir;
};

fs::path DriveC() {
    static const TScratchMachine machine;
    return machine.Dir / "drive_c";
}

bool OnlyBelowOut() {
    for (const auto& entry : fs::recursive_directory_iterator(DriveC())) {
        const fs::path relative = fs::relative(entry.path(), DriveC());
        if (*relative.begin() != "out")
            return false;
        if (entry.path().filename().string().ends_with(".part~"))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DriveC();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        orv::TZipArchive archive(std::make_unique<orv::TMemoryArchiveInput>(std::move(bytes)),
                                 "fuzz.zip");
        for (const std::string& name : archive.MemberNames()) {
            if (const auto path = orv::MemberRelPath(name)) {
                orv::fuzz::Require(path->RelPath.find(':') == std::string::npos &&
                                       path->RelPath.front() != '\\',
                                   "a member path stays relative");
            }
            try {
                archive.Extract(name, "C:\\out");
            } catch (const orv::EOrvError&) {
            }
        }
    } catch (const orv::EOrvError&) {
    }
    orv::fuzz::Require(OnlyBelowOut(), "nothing written outside the extraction folder");
    fs::remove_all(DriveC() / "out");
    return 0;
}
