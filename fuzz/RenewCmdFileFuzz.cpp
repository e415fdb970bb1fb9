#include "foundation/core/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "installer/engine/renew/RenewCmdFile.h"
#include "installer/engine/renew/ZipFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// renew.cmd and the two lists it is read against come inside an update file
// from outside. The input is the new list, a zero byte, the installed list, a
// zero byte and renew.cmd. Reading either fails with a message or gives
// commands whose files all lie below the temporary directory.
namespace {

constexpr std::string_view kTempDir = "C:\\temp\\RN\\";

// An archive with no members: only the end record.
std::unique_ptr<orv::TZipFile> EmptyUpdateFile() {
    std::string end("PK\x05\x06", 4);
    end.append(18, '\0');
    return std::make_unique<orv::TZipFile>(std::make_unique<orv::TMemoryArchiveInput>(end), "u.rnw",
                                           std::string(kTempDir));
}

// A component of only dots and blanks other than "." climbs out on Windows.
bool StaysBelow(std::string_view target) {
    if (!target.starts_with(kTempDir))
        return false;
    std::string_view rest = target.substr(kTempDir.size());
    while (!rest.empty()) {
        const std::size_t end = rest.find('\\');
        const std::string_view part = rest.substr(0, end);
        if (part != "." && !part.empty() && part.find_first_not_of(". ") == std::string_view::npos)
            return false;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return true;
}

std::string_view NextPart(std::string_view& bytes) {
    const std::size_t end = bytes.find('\0');
    const std::string_view part = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const std::unique_ptr<orv::TZipFile> zip = EmptyUpdateFile();
    orv::TProgramLstFile renewList;
    renewList.LoadFromBytes(NextPart(bytes));
    orv::TProgramLstFile programList;
    programList.LoadFromBytes(NextPart(bytes));
    orv::TRenewCmdFile commands(*zip, "C:\\Orv", renewList, programList);
    try {
        commands.Load(bytes);
    } catch (const orv::EOrvError&) {
        return 0;
    }
    for (const auto& item : commands.Items) {
        orv::fuzz::Require(item->TargetPath.empty() || StaysBelow(item->TargetPath),
                           "commands write below the temporary directory");
    }
    return 0;
}
