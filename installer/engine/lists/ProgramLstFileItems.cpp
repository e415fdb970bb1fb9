#include "installer/engine/lists/ProgramLstFileItems.h"

#include "platform/text/TextCase.h"

#include <algorithm>

namespace orv {

namespace {

auto LowerBound(const std::vector<TProgramLstFileItem*>& items, std::string_view relPath) {
    return std::lower_bound(items.begin(), items.end(), relPath,
                            [](const TProgramLstFileItem* item, std::string_view path) {
                                return CompareText(item->RelPath(), path) < 0;
                            });
}

} // namespace

void TProgramLstFileItems::Add(TProgramLstFileItem& item) {
    Items.insert(LowerBound(Items, item.RelPath()), &item);
}

std::size_t TProgramLstFileItems::IndexOf(std::string_view relPath) const {
    const auto found = LowerBound(Items, relPath);
    if (found == Items.end() || !SameText((*found)->RelPath(), relPath))
        return Items.size();
    return static_cast<std::size_t>(found - Items.begin());
}

} // namespace orv
