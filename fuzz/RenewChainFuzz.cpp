#include "FuzzCheck.h"
#include "installer/engine/backup/FileList.h"
#include "installer/engine/backup/RenewChain.h"
#include "installer/engine/backup/VersionCode.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The backup archives of an installation are found by their names in a
// folder anyone may put files into. The input is the version to go back to,
// the installed version, then a listing: a name and a size as a listing
// writes them on each line. A chain, when one is found, leads link by link
// from the one version to the other; sizes that read are never negative and
// plain digits read as their number.
namespace {

std::string_view NextLine(std::string_view& input) {
    const std::size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return line;
}

void CheckSize(std::string_view text) {
    const auto size = orv::ParseFileSize(text);
    if (!size)
        return;
    orv::fuzz::Require(*size >= 0, "a size is never negative");
    std::int64_t plain = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), plain);
    if (error == std::errc() && end == text.data() + text.size())
        orv::fuzz::Require(*size == plain, "plain digits read as their number");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view from = NextLine(input);
    const std::string_view current = NextLine(input);
    orv::TFileList listing;
    while (!input.empty()) {
        const std::string_view line = NextLine(input);
        const std::size_t blank = line.rfind(' ');
        const std::string_view name = line.substr(0, blank);
        const std::string_view sizeText =
            blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        CheckSize(sizeText);
        listing[std::string(name)] = orv::TFileItem{orv::ParseFileSize(sizeText).value_or(0)};
    }
    const auto chain = orv::FindRestoreChain(from, current, listing);
    if (!chain)
        return 0;
    orv::fuzz::Require(chain->Count() > 0, "a chain has a link");
    orv::fuzz::Require(chain->FromVersion() == orv::VersionComparisonForm(from) &&
                           chain->ToVersion() == orv::VersionComparisonForm(current),
                       "a chain leads from the one version to the other");
    std::string reached = chain->FromVersion();
    for (const auto& [name, item] : chain->Names()) {
        const auto versions = orv::ReadBackupName(name);
        orv::fuzz::Require(versions && versions->From == reached && listing.contains(name),
                           "every link is an archive of the listing that starts where the last "
                           "one ended");
        reached = versions->To;
    }
    orv::fuzz::Require(reached == chain->ToVersion(), "the last link ends at the version");
    return 0;
}
