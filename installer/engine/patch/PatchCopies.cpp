/*
 * Rewrites a patch's blocks so that long unchanged stretches become copy sections. TCutter takes
 * the blocks in destination order, and `Placed` only moves forward. New-file bytes between blocks
 * go to the output diff as they are. Inside a block, each run of at least kMinCopy zero diff bytes
 * becomes a section that takes no diff bytes, and the stretches around it pass through Piece.
 * Destinations in the result are positions in the output Diff, not in the new file.
 */
#include "installer/engine/patch/PatchCopies.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orv {

namespace {

// A shorter stretch costs less as zeros in the diff data than as a section
// and the block it splits.
constexpr std::size_t kMinCopy = 1024;
// A piece of a block left between copies stays a block only when its diff
// data holds this many more zeros than the new bytes themselves would.
constexpr std::size_t kMinBlockGain = 16;

// memcpy reads the eight bytes without any alignment requirement.
bool IsZeroWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word == 0;
}

// Skips zeros eight bytes at a time, then byte by byte for the tail, and returns the first
// non-zero position or the end.
std::size_t ZeroRunEnd(std::string_view bytes, std::size_t pos) {
    while (pos + 8 <= bytes.size() && IsZeroWord(bytes.data() + pos))
        pos += 8;
    while (pos < bytes.size() && bytes[pos] == 0)
        ++pos;
    return pos;
}

class TCutter {
public:
    // Every input byte is appended at most once and sections append none, so the output never
    // outgrows the target.
    TCutter(std::string_view target, std::string_view diff) : Target(target), Diff(diff) {
        Out.Diff.reserve(target.size());
    }

    void Block(const TPatchBlock& block) {
        // Bytes outside every block have no old bytes taken from them, so their diff equals the
        // new bytes.
        Out.Diff.append(Target.substr(Placed, block.Destination - Placed));
        const std::size_t end = block.Destination + block.Length;
        std::size_t piece = block.Destination;
        std::size_t pos = block.Destination;
        while (pos < end) {
            if (Diff[pos] != 0) {
                ++pos;
                continue;
            }
            // Cutting the view at `end` keeps a zero run inside this block, whose diff alone is
            // relative to old bytes.
            const std::size_t zeros = ZeroRunEnd(Diff.substr(0, end), pos);
            // In a block starting at 1000, a zero run from 2000 to 5000 is 3000 long, which is at
            // least 1024. Piece flushes 1000 to 2000, a section with source Source + 1000 and
            // OldLength 3000 is added, and the next piece starts at 5000.
            if (zeros - pos >= kMinCopy) {
                Piece(block, piece, pos);
                TPatchBlock copy;
                copy.Source = static_cast<std::uint32_t>(*block.Source + (pos - block.Destination));
                // Length stays 0: the section sits at the current output position without taking
                // any diff bytes.
                copy.Destination = Out.Diff.size();
                copy.OldLength = static_cast<std::uint32_t>(zeros - pos);
                Out.Sections.push_back(copy);
                piece = zeros;
            }
            // A short run stays inside the current piece and is skipped rather than scanned again.
            pos = zeros;
        }
        Piece(block, piece, end);
        Placed = end;
    }

    // Called once after every block, this appends the tail after the last block and moves the
    // result out.
    TCopyLayout Finish() {
        Out.Diff.append(Target.substr(Placed));
        return std::move(Out);
    }

private:
    void Piece(const TPatchBlock& block, std::size_t from, std::size_t to) {
        if (from == to)
            return;
        const std::string_view diff = Diff.substr(from, to - from);
        const std::string_view target = Target.substr(from, to - from);
        // A 100-byte piece whose target holds 60 zeros stays a block only with at least 76 zeros
        // in its diff. Otherwise the plain new bytes go in, with no entry.
        if (static_cast<std::size_t>(std::count(diff.begin(), diff.end(), '\0')) <
            static_cast<std::size_t>(std::count(target.begin(), target.end(), '\0')) +
                kMinBlockGain) {
            Out.Diff.append(target);
            return;
        }
        TPatchBlock kept;
        // The piece's source is shifted by its offset inside the original block.
        kept.Source = static_cast<std::uint32_t>(*block.Source + (from - block.Destination));
        kept.Destination = Out.Diff.size();
        kept.Length = static_cast<std::uint32_t>(to - from);
        Out.Blocks.push_back(kept);
        Out.Diff.append(diff);
    }

    std::string_view Target;
    std::string_view Diff;
    std::size_t Placed = 0; // bytes of the new file before this are in Out
    TCopyLayout Out;
};

} // namespace

TCopyLayout CutOutCopies(std::string_view target, std::string_view diff,
                         const std::vector<TPatchBlock>& blocks) {
    TCutter cutter(target, diff);
    for (const TPatchBlock& block : blocks)
        cutter.Block(block);
    return cutter.Finish();
}

} // namespace orv
