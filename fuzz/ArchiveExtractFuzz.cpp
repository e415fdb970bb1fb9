/*
 * Reads any bytes as an in-memory zip archive, tries to extract every member into C:\out, then
 * walks the scratch drive to check what the extraction left. Errors from opening the archive or
 * from any one member are swallowed, so only a broken property aborts. C:\out is removed after
 * each input, and each input is checked against the state its own extraction leaves.
 */
#include "FuzzCheck.h"
#include "ScratchMachine.h"
#include "foundation/core/Errors.h"
#include "installer/engine/archives/MemberPath.h"
#include "installer/engine/archives/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// Extracting every member of an archive that came from outside: whatever
// the archive holds, nothing may be written outside the extraction folder,
// and no part file may stay behind.
namespace {

namespace fs = std::filesystem;

// Each entry is made relative to the scratch C: root, so its first component is the top-level
// folder it lies in.
bool OnlyBelowOut() {
    for (const auto& entry : fs::recursive_directory_iterator(orv::fuzz::ScratchDriveC())) {
        const fs::path relative = fs::relative(entry.path(), orv::fuzz::ScratchDriveC());
        if (*relative.begin() != "out")
            return false;
        if (entry.path().filename().string().ends_with(".part~"))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Called for its effect alone, before the archive is opened or anything is extracted.
    orv::fuzz::ScratchDriveC();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        orv::TZipArchive archive(std::make_unique<orv::TMemoryArchiveInput>(std::move(bytes)),
                                 "fuzz.zip");
        for (const std::string& name : archive.MemberNames()) {
            // A name that gives no relative path skips this check but is still extracted below.
            if (const auto path = orv::MemberRelPath(name)) {
                orv::fuzz::Require(path->RelPath.find(':') == std::string::npos &&
                                       path->RelPath.front() != '\\',
                                   "a member path stays relative");
            }
            // Caught per member, so one bad member does not stop the remaining ones from being
            // tried.
            try {
                archive.Extract(name, "C:\\out");
            } catch (const orv::EOrvError&) {
            }
        }
    } catch (const orv::EOrvError&) {
    }
    orv::fuzz::Require(OnlyBelowOut(), "nothing written outside the extraction folder");
    // Clearing the folder keeps one input's files from being seen when the next input is checked.
    fs::remove_all(orv::fuzz::ScratchDriveC() / "out");
    return 0;
}
