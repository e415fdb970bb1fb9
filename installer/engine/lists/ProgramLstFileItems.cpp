/*
 * Keeps a list of item pointers in case-blind path order, with each path copied at the moment of
 * adding. New entries wait in Added and are merged into Sorted only when Item or IndexOf reads the
 * list, so a bulk Add costs one sort. Both vectors are mutable so that these const readers can do
 * the merge. Count needs no merge because it adds the two sizes.
 */
#include "installer/engine/lists/ProgramLstFileItems.h"

#include "platform/text/TextCase.h"

#include <algorithm>
#include <iterator>

namespace orv {

namespace {

// A single comparator serves stable_sort, merge and lower_bound. Key accepts either an entry or a
// bare path, so IndexOf can search with a string_view without building an entry.
struct TKeyLess {
    template <typename A, typename B> bool operator()(const A& a, const B& b) const {
        return CompareText(Key(a), Key(b)) < 0;
    }
    template <typename E> static std::string_view Key(const E& entry) { return entry.Key; }
    static std::string_view Key(std::string_view key) { return key; }
};

} // namespace

void TProgramLstFileItems::Add(TProgramLstFileItem& item) {
    Added.push_back({item.RelPath(), &item});
}

void TProgramLstFileItems::Clear() {
    Sorted.clear();
    Added.clear();
}

void TProgramLstFileItems::SortInAdded() const {
    if (Added.empty())
        return;
    // Among equal paths the later one goes first: reversed, then a stable
    // sort, then a merge that puts the added ones before the sorted ones.
    std::reverse(Added.begin(), Added.end());
    std::stable_sort(Added.begin(), Added.end(), TKeyLess{});
    std::vector<TEntry> merged;
    merged.reserve(Sorted.size() + Added.size());
    std::merge(std::make_move_iterator(Added.begin()), std::make_move_iterator(Added.end()),
               std::make_move_iterator(Sorted.begin()), std::make_move_iterator(Sorted.end()),
               std::back_inserter(merged), TKeyLess{});
    // The entries of Added have been moved out by this point, so Added must be cleared before
    // anything reads it again.
    Sorted = std::move(merged);
    Added.clear();
}

TProgramLstFileItem& TProgramLstFileItems::Item(std::size_t index) const {
    SortInAdded();
    // The index counts in the merged order. Any later Add can shift it.
    return *Sorted[index].Item;
}

std::size_t TProgramLstFileItems::IndexOf(std::string_view relPath) const {
    SortInAdded();
    // lower_bound finds the first entry not below relPath. SameText then rejects the case where
    // that entry is the next path rather than an equal one. Added is empty after SortInAdded, so
    // the Sorted.size() returned here equals Count().
    const auto found = std::lower_bound(Sorted.begin(), Sorted.end(), relPath, TKeyLess{});
    if (found == Sorted.end() || !SameText(found->Key, relPath))
        return Sorted.size();
    return static_cast<std::size_t>(found - Sorted.begin());
}

} // namespace orv
