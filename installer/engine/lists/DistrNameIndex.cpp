/*
 * Indexes the list's items by distribution name in two layers: First takes the first item of each
 * name, and Second the next one when First already holds that name.
 */
#include "installer/engine/lists/DistrNameIndex.h"

#include "installer/engine/lists/ProgramLstFile.h"

namespace orv {

TDistrNameIndex::TDistrNameIndex(TProgramLstFile& list) {
    First.Reserve(list.Count());
    for (std::size_t i = 0; i < list.Count(); ++i) {
        TProgramLstFileItem& item = list.Item(i);
        const std::string name = item.UncheckedDistrName();
        if (!First.Insert(name, item))
            Second.Insert(name, item);
    }
}

const TProgramLstFileItem* TDistrNameIndex::FindOther(const TProgramLstFileItem& item) const {
    const std::string name = item.UncheckedDistrName();
    const TProgramLstFileItem* first = First.Find(name);
    // With items A, B and C of one name, FindOther(A) gives B, while FindOther(B) and FindOther(C)
    // both give A.
    return first != &item ? first : Second.Find(name);
}

} // namespace orv
