#include "installer/engine/patch/PatchDiffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace orv {

namespace {

// A fingerprint covers kWindow bytes; the old file is indexed every kStep
// bytes, so any common run of kWindow + kStep - 1 bytes is found.
constexpr std::size_t kWindow = 16;
constexpr std::size_t kStep = 8;
// Shorter blocks cost more in the block list than they save in the diff data.
constexpr std::size_t kMinBlock = 24;
// At a differing byte a block goes on when half of the next kLookAhead bytes match.
constexpr std::size_t kLookAhead = 32;
constexpr std::size_t kLookAheadMatches = kLookAhead / 2;

// MatchLength reads the first differing byte from the lowest set bits.
static_assert(std::endian::native == std::endian::little);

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
                    blocks.push_back({static_cast<std::uint32_t>(from), start,
                                      static_cast<std::uint32_t>(end - start), 0});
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

    // The old position whose window equals the new one at `pos`: the
    // continuation of the last block first, so that a changed stretch longer
    // than the look-ahead does not lose the alignment, then the index.
    std::optional<std::size_t> Candidate(std::size_t pos, std::int64_t delta,
                                         std::uint64_t hash) const {
        const std::int64_t aligned = static_cast<std::int64_t>(pos) + delta;
        if (aligned >= 0 && WindowMatches(static_cast<std::size_t>(aligned), pos))
            return static_cast<std::size_t>(aligned);
        const std::uint32_t slot = Table[Slot(hash)];
        if (slot != 0 && WindowMatches(slot - 1, pos))
            return slot - 1;
        return std::nullopt;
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
