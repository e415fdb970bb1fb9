#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The items of a list file by a path of theirs (RelPath, or the distribution
// name), compared without case: the first item of a path is kept, a later one
// of an equal path is not entered. Paths are
// copied when entered, so an item changed afterwards is still found by the
// path it had. Entering and finding take constant time on average, with no
// allocation per item: a list holds tens of thousands.
namespace orv {

class TProgramLstFileItem;

class TRelPathIndex {
public:
    void Reserve(std::size_t count);
    // False, leaving the index as it was, when an equal path is already there.
    bool Insert(std::string_view relPath, TProgramLstFileItem& item);
    TProgramLstFileItem* Find(std::string_view relPath) const;
    void Clear();

private:
    struct TSlot {
        std::uint64_t Hash = 0;
        std::size_t Offset = 0; // of the path in Paths
        std::size_t Size = 0;
        TProgramLstFileItem* Item = nullptr; // nullptr: a free slot
    };
    // The slot holding an equal path, or the free slot where it belongs.
    std::size_t SlotOf(std::string_view relPath, std::uint64_t hash) const;
    void Grow(std::size_t slots);

    std::vector<TSlot> Slots; // open addressing; a power of two, at most half used
    std::size_t Used = 0;
    std::string Paths; // every entered path, one after the other
};

} // namespace orv
