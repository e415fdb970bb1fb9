#pragma once

#include "installer/engine/lists/ProgramLstFileItem.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A working list of items owned by a list file, kept sorted by RelPath
// without case; equal paths are all kept, a new one before the ones already
// there, as the class library's sorted string lists accepted duplicates.
namespace orv {

class TProgramLstFileItems {
public:
    void Add(TProgramLstFileItem& item);
    void Clear();
    std::size_t Count() const { return Sorted.size() + Added.size(); }
    TProgramLstFileItem& Item(std::size_t index) const;
    // The index of the first item of that path, or Count() when there is none.
    std::size_t IndexOf(std::string_view relPath) const;

private:
    // The path is kept as it was when the item was added: the list's order
    // stays sound when an item's folder changes later.
    struct TEntry {
        std::string Key;
        TProgramLstFileItem* Item;
    };
    // Items are added in bulk (a whole list at a time), so they are sorted
    // in once on the next read instead of one insertion each, which would
    // cost the square of the list's length.
    void SortInAdded() const;

    mutable std::vector<TEntry> Sorted;
    mutable std::vector<TEntry> Added; // in the order of adding
};

} // namespace orv
