/*
 * A case-blind hash table from path to item, using open addressing with linear probing. Every
 * entered path is appended to the single string Paths, and a slot records its offset, size, full
 * hash and item. Insert doubles the table before it would become more than half full, so a probe
 * always reaches a free slot. Grow reinserts entries by their stored hash without rehashing them.
 */
#include "installer/engine/lists/RelPathIndex.h"

#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <bit>

namespace orv {

namespace {

// UpperChar, with the characters of most paths decided here.
char32_t Folded(char32_t ch) {
    // ASCII is folded here directly.
    if (ch < 0x80)
        return ch >= 'a' && ch <= 'z' ? ch - 0x20 : ch;
    // The Cyrillic capitals А to Я stay as they are. The small letters а to я move down by 0x20,
    // so 0x0430 becomes 0x0410. Any other character, ё among them, goes to UpperChar.
    if (ch >= 0x0410 && ch <= 0x042F)
        return ch;
    if (ch >= 0x0430 && ch <= 0x044F)
        return ch - 0x20;
    return UpperChar(ch);
}

// Equal for any two paths SameText finds equal: FNV-1a over the upper-cased
// characters, decoded as Utf8Next decodes them (two-byte ones here), then
// mixed so that the low bits choosing the slot depend on every character.
std::uint64_t FoldedHash(std::string_view text) {
    // The FNV-1a 64-bit offset basis. The multiplier below is the FNV 64-bit prime.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        char32_t ch = lead;
        if (lead < 0x80) {
            ++pos;
        } else if (lead >= 0xC2 && lead <= 0xDF && pos + 1 < text.size() &&
                   (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            // An inline decode of a two-byte sequence. For example, D0 B0 gives ((0xD0 & 0x1F) <<
            // 6) | (0xB0 & 0x3F) = 0x400 | 0x30 = 0x0430.
            ch = static_cast<char32_t>(((lead & 0x1F) << 6) |
                                       (static_cast<unsigned char>(text[pos + 1]) & 0x3F));
            pos += 2;
        } else {
            // Every other sequence goes to Utf8Next, which also moves pos forward. This keeps the
            // decoding the same as for the text SameText compares.
            ch = Utf8Next(text, pos);
        }
        hash = (hash ^ Folded(ch)) * 1099511628211ull;
    }
    // Folds the high half into the low bits and multiplies, because the slot is taken from the low
    // bits alone.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return hash ^ (hash >> 32);
}

constexpr std::size_t kFirstSlots = 16;

} // namespace

void TRelPathIndex::Reserve(std::size_t count) {
    // Keeps at most half the slots in use, with at least 16 slots and a power of two. For example,
    // 100 paths give 200, rounded up to 256.
    const std::size_t slots = std::bit_ceil(std::max(count * 2, kFirstSlots));
    if (slots > Slots.size())
        Grow(slots);
}

std::size_t TRelPathIndex::SlotOf(std::string_view relPath, std::uint64_t hash) const {
    const std::size_t mask = Slots.size() - 1;
    // Probing moves to the next slot, wrapping around with the mask. It ends because at least half
    // the slots are always free.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const TSlot& entry = Slots[slot];
        // The stored hash is compared first, so SameText runs only on a likely match.
        if (entry.Item == nullptr ||
            (entry.Hash == hash &&
             SameText(std::string_view(Paths).substr(entry.Offset, entry.Size), relPath)))
            return slot;
    }
}

bool TRelPathIndex::Insert(std::string_view relPath, TProgramLstFileItem& item) {
    // Grows before the entry would push use past half. For example, with 16 slots and 8 used, 9 ×
    // 2 = 18 > 16, so the table grows to 32.
    if ((Used + 1) * 2 > Slots.size())
        Grow(std::max(Slots.size() * 2, kFirstSlots));
    const std::uint64_t hash = FoldedHash(relPath);
    TSlot& slot = Slots[SlotOf(relPath, hash)];
    if (slot.Item != nullptr)
        return false;
    // The offset is Paths' length before the append, which is where the new path will start.
    slot = {hash, Paths.size(), relPath.size(), &item};
    Paths += relPath;
    ++Used;
    return true;
}

TProgramLstFileItem* TRelPathIndex::Find(std::string_view relPath) const {
    // With no entries there may be no slots at all. In that case Slots.size() - 1 would wrap, so
    // this check returns before any probing.
    if (Used == 0)
        return nullptr;
    return Slots[SlotOf(relPath, FoldedHash(relPath))].Item;
}

void TRelPathIndex::Clear() {
    // After Clear the next Insert starts again at 16 slots.
    Slots.clear();
    Used = 0;
    Paths.clear();
}

void TRelPathIndex::Grow(std::size_t slots) {
    // The new, empty vector is swapped in, and the old entries are placed again by their stored
    // hash. They need no equality test because they are already distinct.
    std::vector<TSlot> old(slots);
    old.swap(Slots);
    const std::size_t mask = Slots.size() - 1;
    for (const TSlot& entry : old) {
        if (entry.Item == nullptr)
            continue;
        std::size_t slot = entry.Hash & mask;
        while (Slots[slot].Item != nullptr)
            slot = (slot + 1) & mask;
        Slots[slot] = entry;
    }
}

} // namespace orv
