/*
 * Groups program-list items by archive name. Archives hold pointers to items owned by the program
 * list, so those items must outlive this list.
 */
#include "installer/engine/distr/DIArchiveList.h"

#include <algorithm>

namespace orv {

void TDIArchiveList::Add(TProgramLstFileItem& item) {
    // The name keeps the first item's spelling; for example, it stays "Data.zip" even when later
    // items say "data.zip".
    auto [place, added] = Items.try_emplace(item.Arc());
    if (added) {
        place->second.Name = item.Arc();
        place->second.Dir = item.Dir();
    }
    place->second.Items.push_back(&item);
}

bool TDIArchiveList::Contains(const TProgramLstFileItem& item) const {
    const auto place = Items.find(item.Arc());
    // Membership goes by the item's address, not by its file name.
    return place != Items.end() && std::find(place->second.Items.begin(), place->second.Items.end(),
                                             &item) != place->second.Items.end();
}

} // namespace orv
