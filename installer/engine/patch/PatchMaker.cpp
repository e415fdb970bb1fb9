/*
 * MakePatch builds a patch that ApplyPatch reverses. It checks the sizes and the mode, then fills
 * the header with both lengths and CRCs. For the packed modes it then pairs the two files'
 * streams. Source and target are swapped, and the blocks FindPatchBlocks finds are subtracted from
 * the target to form the diff. The body is the section list (packed modes only), the block list
 * and the diff, stored after the header either as it is or as raw Deflate behind its size.
 */
#include "installer/engine/patch/PatchMaker.h"

#include "foundation/core/Crc_32.h"
#include "foundation/core/StreamHelper.h"
#include "foundation/core/Zlib.h"
#include "installer/engine/patch/BookStreamHelper.h"
#include "installer/engine/patch/PackedStreams.h"
#include "installer/engine/patch/PatchBlockList.h"
#include "installer/engine/patch/PatchCopies.h"
#include "installer/engine/patch/PatchDiffer.h"
#include "installer/engine/patch/PatchHeader.h"
#include "installer/engine/patch/PatchSwap.h"
#include "installer/engine/patch/diPatchProgram.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

namespace orv {

namespace {

// What ApplyPatch accepts: the file lengths are int32, the expanded data limited.
constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max();
// The same bound PatchFileData applies by default, so anything built here within it also expands
// there.
constexpr std::size_t kExpansionLimit = kPatchDataLimit;

// The diff data and the sections of a packed file pair.
struct TPackedPair {
    // Built with the sections and the swap byte, so that kept streams read as filler exactly as
    // ApplyPatch sees them.
    std::string Expanded; // the old file as the sources see it
    std::string Target;   // the new file expanded, kept streams left out
    std::vector<TPatchBlock> Sections;
    // Set only in mode 2, when the new file's own header says its streams are LZMA.
    bool Lzma = false;
};

// Read and decompression failures become one message naming the old or new file; any other
// exception passes through unchanged.
TExpandedFile Expand(std::string_view file, int mode, std::string_view which) {
    try {
        return ExpandPackedFile(file, mode, {}, 0, kExpansionLimit);
    } catch (const EReadError&) {
    } catch (const EDecompressionError&) {
    }
    throw EOrvError("the " + std::string(which) + " file does not have the streams of mode " +
                    std::to_string(mode));
}

// Old streams are indexed by their packed bytes. A new stream with identical packed bytes becomes
// a section pointing at the old stream's raw position, and its content stays out of Target. Any
// other stream must pack again to the same bytes, because ApplyPatch rebuilds it by packing.
// Example: a new expansion "AAxxBB" whose stream "xx" is kept gives Target "AABB" and a section
// with Destination 2.
TPackedPair PairPackedFiles(std::string_view oldFile, std::string_view newFile, int mode,
                            std::uint8_t swap) {
    const TExpandedFile oldStreams = Expand(oldFile, mode, "old");
    const TExpandedFile newStreams = Expand(newFile, mode, "new");
    TPackedPair pair;
    pair.Lzma = mode == kPatchBookStream && ReadBookHeader(newFile).Lzma;
    std::unordered_map<std::string_view, std::size_t> oldRaw;
    for (const TPackedStream& stream : oldStreams.Streams)
        oldRaw.emplace(oldFile.substr(stream.RawPosition, stream.RawLength), stream.RawPosition);

    std::size_t expandedPos = 0; // in the new file's full expansion
    for (const TPackedStream& stream : newStreams.Streams) {
        // Copies the unpacked bytes between the previous stream's end and this stream.
        pair.Target.append(newStreams.Data, expandedPos, stream.ExpandedPosition - expandedPos);
        expandedPos = stream.ExpandedPosition + stream.ExpandedLength;
        const std::string_view raw = newFile.substr(stream.RawPosition, stream.RawLength);
        const std::string_view content =
            std::string_view(newStreams.Data)
                .substr(stream.ExpandedPosition, stream.ExpandedLength);
        TPatchBlock section;
        // Where the stream's content starts in Target; for a kept stream, where it would have
        // stood.
        section.Destination = pair.Target.size();
        const auto kept = oldRaw.find(raw);
        if (kept != oldRaw.end()) {
            section.Source = static_cast<std::uint32_t>(kept->second);
            section.OldLength = static_cast<std::uint32_t>(raw.size());
        } else {
            if (PackStream(content, mode, pair.Lzma) != raw)
                throw EOrvError("the stream at " + std::to_string(stream.RawPosition) +
                                " of the new file does not pack again to the same bytes; "
                                "use mode 0");
            section.Length = static_cast<std::uint32_t>(content.size());
            pair.Target.append(content);
        }
        pair.Sections.push_back(section);
    }
    // The bytes after the last stream.
    pair.Target.append(newStreams.Data, expandedPos);
    // Kept streams stand as filler of the swap byte, as ApplyPatch expands them.
    pair.Expanded = ExpandPackedFile(oldFile, mode, pair.Sections, swap, kExpansionLimit).Data;
    return pair;
}

} // namespace

// max_element returns the first maximum, so ties go to the lowest byte value; an empty file gives
// 0.
std::uint8_t ChooseSwapByte(std::string_view newFile) {
    std::array<std::size_t, 256> counts{};
    for (const char c : newFile)
        ++counts[static_cast<unsigned char>(c)];
    return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) -
                                     counts.begin());
}

std::string MakePatch(std::string_view oldFile, std::string_view newFile,
                      const TPatchOptions& options) {
    // The header stores both lengths as int32.
    if (oldFile.size() > kLargestFile || newFile.size() > kLargestFile)
        throw EOrvError("files of 2 GiB and more cannot be patched");
    // Only modes 0 to 2 are made; ApplyPatch refuses mode 3 anyway.
    if (options.Mode && *options.Mode > kPatchBookStream)
        throw EOrvError("mode " + std::to_string(*options.Mode) + " cannot be made");
    // Without Deflate marks mode 1 expands the old file to itself, and its
    // sections can copy the old file's unchanged stretches.
    const bool copies = !options.Mode && NextDeflateMark(oldFile, 0) == oldFile.size();
    const std::uint8_t mode = options.Mode.value_or(copies ? kPatchDeflateMarks : kPatchPlain);

    TPatchHeader header;
    header.OldName = options.OldName;
    header.NewName = options.NewName;
    header.OldLength = static_cast<std::int32_t>(oldFile.size());
    header.OldCrc = Crc32(oldFile);
    header.NewLength = static_cast<std::int32_t>(newFile.size());
    header.NewCrc = Crc32(newFile);
    header.NewDate = options.NewDate;
    header.Compressed = options.Compress;
    header.Mode = mode;
    header.Swap = options.Swap;

    std::string source;
    std::string target;
    std::vector<TPatchBlock> sections;
    // In the copies case mode 1 expands the old file to itself, so both files are diffed as they
    // are.
    if (mode == kPatchPlain || copies) {
        source = oldFile;
        target = newFile;
    } else {
        TPackedPair pair = PairPackedFiles(oldFile, newFile, mode, options.Swap);
        source = std::move(pair.Expanded);
        target = std::move(pair.Target);
        sections = std::move(pair.Sections);
        // ApplyPatch rebuilds LZMA streams only when Version is at least kPatchVersionLzma.
        header.Version = pair.Lzma ? kPatchVersionLzma : 257;
    }
    // Both sides are swapped alike; ApplyPatch swaps the expanded old file and then swaps the
    // result back.
    SwapPatchBytes(source, options.Swap);
    SwapPatchBytes(target, options.Swap);

    // Each block's bytes become target minus source modulo 256, and AddSources adds them back.
    // Example: target 0x05 over source 0x07 gives 0xFE, and 0xFE + 0x07 wraps to 0x05. Bytes
    // outside all blocks stay literal.
    std::vector<TPatchBlock> blocks = FindPatchBlocks(source, target);
    std::string diff = target;
    for (const TPatchBlock& block : blocks) {
        auto* to = reinterpret_cast<unsigned char*>(diff.data() + block.Destination);
        const auto* from = reinterpret_cast<const unsigned char*>(source.data() + *block.Source);
        for (std::uint32_t i = 0; i < block.Length; ++i)
            to[i] = static_cast<unsigned char>(to[i] - from[i]);
    }
    if (copies) {
        // CutOutCopies replaces the sections, the blocks and the diff together, so all three stay
        // consistent.
        TCopyLayout layout = CutOutCopies(target, diff, blocks);
        sections = std::move(layout.Sections);
        blocks = std::move(layout.Blocks);
        diff = std::move(layout.Diff);
    }

    TStreamWriter body;
    // ReadBody expects a section list exactly for modes 1 and 2, which are the only non-plain
    // modes made here.
    if (mode != kPatchPlain)
        WritePatchBlockList(body, sections, true);
    WritePatchBlockList(body, blocks, false);
    body.WriteBytes(diff);
    // Checked before writing, since ApplyPatch would refuse a larger body.
    if (body.Data().size() > kExpansionLimit)
        throw EOrvError("the patch body is larger than ApplyPatch accepts");

    TStreamWriter patch;
    WritePatchHeader(patch, header);
    if (options.Compress) {
        // ReadBody reads this uncompressed size and checks it against PatchBodyLimit before
        // inflating.
        patch.WriteInt32(static_cast<std::int32_t>(body.Data().size()));
        patch.WriteBytes(RawDeflate(body.Data(), 9));
    } else {
        patch.WriteBytes(body.Data());
    }
    return patch.Release();
}

} // namespace orv
