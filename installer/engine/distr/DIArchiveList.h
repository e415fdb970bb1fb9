#pragma once

#include "installer/engine/lists/ProgramLstFileItem.h"
#include "platform/text/TextCase.h"

#include <map>
#include <string>
#include <vector>

// The archives a distribution is packed into, as the program list names them
// in its Arc values.
namespace orv {

// One archive: its name (with ".zip"), the Dir of the first item that named
// it, and its items in program-list order.
struct TDIArchive {
    std::string Name;
    std::string Dir;
    std::vector<TProgramLstFileItem*> Items;
};

// Keyed by archive name without regard to case, so "Data.zip" and "data.zip"
// are one archive; iterated in name order.
class TDIArchiveList {
public:
    // The item goes into the archive its Arc names, made on first use.
    void Add(TProgramLstFileItem& item);
    void Clear() { Items.clear(); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    std::size_t Count() const { return Items.size(); }
    bool Contains(const TProgramLstFileItem& item) const;

private:
    std::map<std::string, TDIArchive, TextLess> Items;
};

} // namespace orv
