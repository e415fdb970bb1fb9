#pragma once

#include "installer/engine/lists/ProgramLstFileItem.h"

#include <cstddef>
#include <string_view>
#include <vector>

// A working list of items owned by a list file, kept sorted by RelPath
// without case; equal paths are all kept, a new one before the ones already
// there, as the class library's sorted string lists accepted duplicates.
namespace orv {

class TProgramLstFileItems {
public:
    void Add(TProgramLstFileItem& item);
    void Clear() { Items.clear(); }
    std::size_t Count() const { return Items.size(); }
    TProgramLstFileItem& Item(std::size_t index) const { return *Items[index]; }
    // The index of the first item of that path, or Count() when there is none.
    std::size_t IndexOf(std::string_view relPath) const;

private:
    std::vector<TProgramLstFileItem*> Items;
};

} // namespace orv
