#include "foundation/core/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/machine/WindowsPath.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool Below(const std::string& path, std::string_view folder) {
    const orv::TWindowsPathParts inner = orv::SplitFullPath(orv::NormalWindowsPath(path, ""));
    const orv::TWindowsPathParts outer = orv::SplitFullPath(orv::NormalWindowsPath(folder, ""));
    return orv::SameText(inner.Root, outer.Root) &&
           inner.Components.size() > outer.Components.size() &&
           std::equal(
               outer.Components.begin(), outer.Components.end(), inner.Components.begin(),
               [](const std::string& a, const std::string& b) { return orv::SameText(a, b); });
}

} // namespace

// Program lists come with distributions. Any bytes read as a list; every item
// is found again by its path; a target or a distribution name, when one is
// given at all, stays inside its folder; the total of the lengths holds each
// of them; the list can be written back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orv::TProgramLstFile list;
    list.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::int64_t total = list.TotalLength();
    for (std::size_t i = 0; i < std::min<std::size_t>(list.Count(), 64); ++i) {
        const orv::TProgramLstFileItem& item = list.Item(i);
        orv::fuzz::Require(item.ItemLength() <= total, "the total holds every length");
        orv::fuzz::Require(item.Values().size() <= orv::TProgramLstFileItem::kMaxPairs,
                           "a line holds a bounded number of pairs");
        const orv::TProgramLstFileItem* found = list.FindByRelPath(item.RelPath());
        orv::fuzz::Require(found != nullptr && orv::SameText(found->RelPath(), item.RelPath()),
                           "every item is found by its path");
        try {
            orv::fuzz::Require(Below("C:\\DISTR\\" + item.DistrName(), "C:\\DISTR"),
                               "a distribution name stays in the distribution");
        } catch (const orv::EOrvError&) {
        }
        // Targets in system folders need the emulated machine; the others do not.
        if (item.HasSpecialDir() || item.HasFlag("L"))
            continue;
        try {
            orv::fuzz::Require(Below(item.TargetFor("C:\\ORV\\AUTO\\"), "C:\\ORV"),
                               "a target stays beside the installation");
        } catch (const orv::EOrvError&) {
        }
    }
    const std::string text =
        list.Text(orv::kDistributionKeys, {}, "1.0", "P", orv::kDistributionWidths);
    orv::fuzz::Require(!text.empty(), "a list is written");
    return 0;
}
