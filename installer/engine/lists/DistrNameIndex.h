#pragma once

#include "installer/engine/lists/RelPathIndex.h"

// The items of a list by distribution name, compared without case, built once
// for a pass over the whole list: the deletion of the files of "D" items asks
// for each whether another item still needs its distribution copy, and a scan
// of the list for each would cost the square of the list's length.
namespace orv {

class TProgramLstFile;
class TProgramLstFileItem;

class TDistrNameIndex {
public:
    // The list is not changed; the index keeps references to its items, so
    // it is used while the list and the items' names stay as they are.
    explicit TDistrNameIndex(TProgramLstFile& list);

    // Another item with the same distribution name as `item`: the first of
    // that name in list order that is not `item`; nothing when there is none.
    const TProgramLstFileItem* FindOther(const TProgramLstFileItem& item) const;

private:
    TRelPathIndex First;  // the first item of each name
    TRelPathIndex Second; // the second item of a name, when there is one
};

} // namespace orv
