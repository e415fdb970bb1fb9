#include "installer/engine/patch/PatchDiffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string.h>

namespace orv {

namespace {

// A fingerprint covers kWindow bytes; the old file is indexed every kStep
// bytes, so any common run of kWindow + kStep - 1 bytes is found.
constexpr std::size_t kWindow = 12;
constexpr std::size_t kStep = 4;
// Shorter blocks cost more in the block list than they save in the diff data.
constexpr std::size_t kMinBlock = 16;
// At a differing byte a block goes on when 28 of the next 32 bytes match, as
// where addresses moved in machine code; an alignment that only meets the
// old bytes by chance (periodic tables, padding) ends, and the nearby search
// finds the right one.
constexpr std::size_t kLookAhead = 32;
constexpr std::size_t kLookAheadMatches = kLookAhead * 7 / 8;

// MatchLength reads the first differing byte from the lowest set bits.
static_assert(std::endian::native == std::endian::little);

// Inserted or deleted stretches up to this length keep the old alignment in sight.
constexpr std::int64_t kNearby = 512;
// Two blocks of one alignment this close become one.
constexpr std::size_t kMergeGap = 256;
// A candidate matching this far is taken without looking at others.
constexpr std::size_t kEnoughToChoose = 256;

constexpr std::uint64_t kBase = 0x100000001B3ull;

std::uint64_t Power(std::uint64_t base, std::size_t exponent) {
    std::uint64_t result = 1;
    for (std::size_t i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

const std::uint64_t kBaseTop = Power(kBase, kWindow - 1);

std::uint64_t Fingerprint(const unsigned char* bytes) {
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < kWindow; ++i)
        hash = hash * kBase + bytes[i];
    return hash;
}

std::uint64_t Load64(const unsigned char* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

class TDiffer {
public:
    TDiffer(std::string_view oldData, std::string_view newData)
        : Old(reinterpret_cast<const unsigned char*>(oldData.data())), OldSize(oldData.size()),
          New(reinterpret_cast<const unsigned char*>(newData.data())), NewSize(newData.size()) {
        IndexOld();
    }

    std::vector<TPatchBlock> Run() {
        std::vector<TPatchBlock> blocks;
        if (NewSize < kWindow || OldSize < kWindow)
            return blocks;
        std::size_t pos = 0;
        std::size_t covered = 0; // end of the last block in the new file
        std::int64_t delta = 0;  // old position minus new position of the last block
        std::uint64_t hash = Fingerprint(New);
        while (pos + kWindow <= NewSize) {
            const std::optional<std::size_t> source = Candidate(pos, delta, hash);
            if (source) {
                // Exact bytes before the window belong to the block too.
                std::size_t back = 0;
                while (pos - back > covered && *source - back > 0 &&
                       New[pos - back - 1] == Old[*source - back - 1])
                    ++back;
                const std::size_t start = pos - back;
                const std::size_t from = *source - back;
                const std::size_t end = start + MatchLength(from, start);
                if (end - start >= kMinBlock) {
                    const std::int64_t offset =
                        static_cast<std::int64_t>(from) - static_cast<std::int64_t>(start);
                    if (!blocks.empty() && offset == delta && start - covered <= kMergeGap) {
                        // The same alignment after a short changed stretch: the
                        // stretch costs as much inside the block as outside, the
                        // entry it would take is saved.
                        blocks.back().Length =
                            static_cast<std::uint32_t>(end - blocks.back().Destination);
                    } else {
                        blocks.push_back({static_cast<std::uint32_t>(from), start,
                                          static_cast<std::uint32_t>(end - start), 0});
                    }
                    covered = end;
                    delta = static_cast<std::int64_t>(from) - static_cast<std::int64_t>(start);
                    pos = end;
                    if (pos + kWindow <= NewSize)
                        hash = Fingerprint(New + pos);
                    continue;
                }
            }
            if (pos + kWindow < NewSize)
                hash = (hash - New[pos] * kBaseTop) * kBase + New[pos + kWindow];
            ++pos;
        }
        return blocks;
    }

private:
    void IndexOld() {
        const std::size_t entries = OldSize / kStep + 1;
        Bits = std::max<int>(10, std::bit_width(entries));
        Table.assign(std::size_t{1} << Bits, 0);
        for (std::size_t pos = 0; pos + kWindow <= OldSize; pos += kStep) {
            std::uint32_t& slot = Table[Slot(Fingerprint(Old + pos))];
            if (slot == 0) // the first place keeps runs of one byte from piling up
                slot = static_cast<std::uint32_t>(pos + 1);
        }
    }

    std::size_t Slot(std::uint64_t hash) const {
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
    }

    bool WindowMatches(std::size_t from, std::size_t pos) const {
        return from + kWindow <= OldSize && std::memcmp(Old + from, New + pos, kWindow) == 0;
    }

    // The old position whose window equals the new one at `pos` and whose
    // bytes go on matching longest, among: the alignment of the last block
    // (a changed stretch does not lose it), the nearest place within
    // kNearby of it (a stretch inserted or deleted), and the index.
    std::optional<std::size_t> Candidate(std::size_t pos, std::int64_t delta,
                                         std::uint64_t hash) const {
        std::optional<std::size_t> best;
        std::size_t bestLength = 0;
        const auto consider = [&](std::size_t from) {
            if (!WindowMatches(from, pos))
                return;
            const std::size_t length = ExactLength(from, pos, kEnoughToChoose);
            if (!best || length > bestLength) {
                best = from;
                bestLength = length;
            }
        };
        const std::int64_t aligned = static_cast<std::int64_t>(pos) + delta;
        if (aligned >= 0 && static_cast<std::size_t>(aligned) < OldSize)
            consider(static_cast<std::size_t>(aligned));
        if (bestLength >= kEnoughToChoose)
            return best;
        const std::int64_t nearFrom = std::max<std::int64_t>(0, aligned - kNearby);
        const std::int64_t nearTo =
            std::min<std::int64_t>(static_cast<std::int64_t>(OldSize), aligned + kNearby + kWindow);
        if (nearFrom + static_cast<std::int64_t>(kWindow) <= nearTo) {
            const void* found = memmem(Old + nearFrom, static_cast<std::size_t>(nearTo - nearFrom),
                                       New + pos, kWindow);
            if (found != nullptr)
                consider(static_cast<std::size_t>(static_cast<const unsigned char*>(found) - Old));
        }
        const std::uint32_t slot = Table[Slot(hash)];
        if (slot != 0)
            consider(slot - 1);
        return best;
    }

    // Equal bytes from `from` and `pos`, counted up to `limit`.
    std::size_t ExactLength(std::size_t from, std::size_t pos, std::size_t limit) const {
        limit = std::min({limit, OldSize - from, NewSize - pos});
        std::size_t i = 0;
        while (i + 8 <= limit) {
            const std::uint64_t diff = Load64(Old + from + i) ^ Load64(New + pos + i);
            if (diff != 0)
                return i + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
            i += 8;
        }
        while (i < limit && Old[from + i] == New[pos + i])
            ++i;
        return i;
    }

    // How far the old bytes from `from` serve the new ones from `pos`: on
    // through single differing bytes while the look-ahead mostly matches,
    // ending after the last equal byte.
    std::size_t MatchLength(std::size_t from, std::size_t pos) const {
        const std::size_t limit = std::min(OldSize - from, NewSize - pos);
        const unsigned char* a = Old + from;
        const unsigned char* b = New + pos;
        std::size_t i = 0;
        std::size_t lastEqual = 0;
        while (i < limit) {
            while (i + 8 <= limit) {
                const std::uint64_t diff = Load64(a + i) ^ Load64(b + i);
                if (diff != 0) {
                    i += static_cast<std::size_t>(std::countr_zero(diff)) / 8;
                    break;
                }
                i += 8;
            }
            while (i < limit && a[i] == b[i])
                ++i;
            lastEqual = i;
            if (i >= limit)
                break;
            std::size_t matches = 0;
            const std::size_t ahead = std::min(kLookAhead, limit - i - 1);
            for (std::size_t j = 1; j <= ahead; ++j)
                matches += a[i + j] == b[i + j] ? 1 : 0;
            if (matches < kLookAheadMatches)
                break;
            ++i;
        }
        return lastEqual;
    }

    const unsigned char* Old;
    std::size_t OldSize;
    const unsigned char* New;
    std::size_t NewSize;
    int Bits = 10;
    std::vector<std::uint32_t> Table;
};

} // namespace

std::vector<TPatchBlock> FindPatchBlocks(std::string_view oldData, std::string_view newData) {
    return TDiffer(oldData, newData).Run();
}

} // namespace orv
