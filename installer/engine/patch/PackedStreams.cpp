/*
 * Expands a packed file into one buffer and packs it back. ExpandPackedFile copies plain bytes and
 * expands each compressed stream, either after each "DS" deflate mark or block by block in the
 * book container, and records every stream's raw and expanded place. A stream at the Source of a
 * section is not expanded but stands in the output as Length filler bytes. BuildPackedFile
 * reverses this: between sections it copies the expanded bytes, and for each section it copies
 * old-file bytes or packs the expanded bytes again. Both keep the output within limit.
 */
#include "installer/engine/patch/PackedStreams.h"

#include "foundation/core/Zlib.h"
#include "installer/engine/patch/BookStreamHelper.h"
#include "installer/engine/patch/PatchErrors.h"
#include "installer/engine/patch/PatchHeader.h"

#include <algorithm>
#include <unordered_map>

namespace orv {

namespace {

// "D" "S", then 08 00 and 8 bytes whose meaning does not matter here.
constexpr std::size_t kMarkerLength = 12;

class TExpander {
public:
    TExpander(std::string_view file, const std::vector<TPatchBlock>& sections, std::uint8_t filler,
              std::size_t limit)
        : File(file), Filler(static_cast<char>(filler)), Limit(limit) {
        // Kept streams are looked up by their position in the file. If two sections share a
        // Source, emplace keeps the first.
        for (const TPatchBlock& section : sections)
            if (section.Source)
                KeptStreams.emplace(*section.Source, &section);
    }

    // substr shortens a count that runs past the end of the file.
    void Copy(std::size_t pos, std::size_t count) { Append(File.substr(pos, count)); }

    // The stream at `pos`, expanded by `expand` (which returns the data and
    // the input it took) unless a section keeps it; returns its raw length.
    template <typename Expand> std::size_t Stream(std::size_t pos, std::size_t end, Expand expand) {
        // Starts with the raw position and the output's current length. The two lengths are filled
        // in below.
        TPackedStream stream{pos, 0, Out.Data.size(), 0};
        const auto kept = KeptStreams.find(pos);
        if (kept != KeptStreams.end()) {
            const TPatchBlock& section = *kept->second;
            // An empty stream would leave the reading position where it is.
            if (section.OldLength == 0 || section.OldLength > end - pos)
                throw EPatchDamaged();
            Reserve(section.Length);
            // The filler counts against the limit like expanded data.
            Out.Data.append(section.Length, Filler);
            stream.RawLength = section.OldLength;
        } else {
            // The expander is given only the room left under the limit, so it can stop early.
            auto [data, consumed] = expand(File.substr(pos, end - pos), Limit - Out.Data.size());
            Append(data);
            stream.RawLength = consumed;
        }
        // The expanded length is measured from the output itself, so it covers filler and expanded
        // data alike.
        stream.ExpandedLength = Out.Data.size() - stream.ExpandedPosition;
        Out.Streams.push_back(stream);
        return stream.RawLength;
    }

    TExpandedFile Release() { return std::move(Out); }

private:
    void Reserve(std::size_t count) {
        // The check is written as a subtraction to avoid overflow. Limit never falls below the
        // output's size, because every append passes through here.
        if (count > Limit - Out.Data.size())
            throw EDecompressionError("the expanded file is larger than " + std::to_string(Limit) +
                                      " bytes");
    }
    void Append(std::string_view bytes) {
        Reserve(bytes.size());
        Out.Data.append(bytes);
    }

    std::string_view File;
    char Filler;
    std::size_t Limit;
    std::unordered_map<std::uint64_t, const TPatchBlock*> KeptStreams;
    TExpandedFile Out;
};

// Copies the bytes before each mark and the 12-byte marker, then expands the deflate stream after
// it. Scanning resumes where that stream's raw bytes end.
void ExpandDeflateMarks(std::string_view file, TExpander& expander) {
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t marker = NextDeflateMark(file, pos);
        expander.Copy(pos, marker - pos);
        // When no mark is left, the rest of the file has just been copied.
        if (marker == file.size())
            break;
        expander.Copy(marker, kMarkerLength);
        pos = marker + kMarkerLength;
        pos += expander.Stream(pos, file.size(), [](std::string_view raw, std::size_t limit) {
            TInflatedPrefix inflated = RawInflatePrefix(raw, limit);
            return std::pair{std::move(inflated.Data), inflated.Consumed};
        });
    }
}

// Copies the header, expands blocks up to the 4 closing bytes, and then copies those bytes.
void ExpandBookStream(std::string_view file, TExpander& expander) {
    const TBookHeader header = ReadBookHeader(file);
    expander.Copy(0, header.Size);
    // ReadBookHeader has already made sure the file holds the header and these 4 bytes, so this
    // subtraction cannot wrap.
    const std::size_t end = file.size() - 4;
    std::size_t pos = header.Size;
    while (pos < end) {
        pos += expander.Stream(pos, end, [&header](std::string_view raw, std::size_t limit) {
            TBookBlock block = ReadBookBlock(raw, header.Lzma, limit);
            return std::pair{std::move(block.Data), block.RawLength};
        });
    }
    expander.Copy(end, 4);
}

} // namespace

std::size_t NextDeflateMark(std::string_view file, std::size_t pos) {
    static constexpr std::string_view kMarkerStart("DS\x08\x00", 4);
    // Reading goes two bytes at a time from `pos`: a marker counts only at an
    // even distance from it.
    for (std::size_t from = pos;;) {
        const std::size_t found = file.find(kMarkerStart, from);
        // A match too close to the end to hold the full 12 bytes counts as no mark.
        if (found == std::string_view::npos || found + kMarkerLength > file.size())
            return file.size();
        if ((found - pos) % 2 == 0)
            return found;
        // For example, with pos 0 a match at 3 is skipped, and searching resumes at 4.
        from = found + 1;
    }
}

TExpandedFile ExpandPackedFile(std::string_view file, int mode,
                               const std::vector<TPatchBlock>& sections, std::uint8_t filler,
                               std::size_t limit) {
    TExpander expander(file, sections, filler, limit);
    // Any mode other than kPatchDeflateMarks is read as the book container.
    if (mode == kPatchDeflateMarks)
        ExpandDeflateMarks(file, expander);
    else
        ExpandBookStream(file, expander);
    return expander.Release();
}

std::string PackStream(std::string_view data, int mode, bool lzma) {
    // The packed form matches what ExpandPackedFile expands for the same mode.
    return mode == kPatchDeflateMarks ? RawDeflate(data, 9) : BookBlock(data, lzma);
}

std::optional<std::string> BuildPackedFile(std::string_view expanded, std::string_view oldFile,
                                           int mode, const std::vector<TPatchBlock>& sections,
                                           bool lzma, std::size_t limit) {
    std::string out;
    // A right result has the stated length and is mostly made of the diff
    // data and the old file: reserving the smaller spares growing it.
    out.reserve(std::min(limit, expanded.size() + oldFile.size()));
    // Going past the limit makes the function return nullopt rather than throw.
    const auto append = [&out, limit](std::string_view bytes) {
        if (bytes.size() > limit - out.size())
            return false;
        out.append(bytes);
        return true;
    };
    std::uint64_t pos = 0;
    for (const TPatchBlock& section : sections) {
        // Each section's range must lie inside the expanded data. Sections are walked in the given
        // order.
        if (section.Destination + section.Length > expanded.size())
            throw EPatchDamaged();
        if (!append(expanded.substr(pos, section.Destination - pos)))
            return std::nullopt;
        if (section.Source) {
            // Source is widened to 64 bits before the addition, so the bound check cannot wrap.
            if (std::uint64_t{*section.Source} + section.OldLength > oldFile.size())
                throw EPatchDamaged();
            if (!append(oldFile.substr(*section.Source, section.OldLength)))
                return std::nullopt;
        } else if (!append(PackStream(expanded.substr(section.Destination, section.Length), mode,
                                      lzma))) {
            return std::nullopt;
        }
        // The next gap starts where this section's expanded range ends.
        pos = section.Destination + section.Length;
    }
    // The bytes after the last section are copied as they are.
    if (!append(expanded.substr(pos)))
        return std::nullopt;
    return out;
}

} // namespace orv
