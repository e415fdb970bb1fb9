/*
 * Checks that every member named in the central directory has a local header agreeing with its
 * directory entry, and that it lies wholly before the directory. It also checks that no two
 * members share bytes. ReadCentralDirectory parses the directory bytes, MemberExtent checks each
 * local header and computes the bytes its member spans, and DescriptorEnd finds the end of a
 * trailing data descriptor. CheckZipMemberExtents then sorts those spans and looks for overlaps.
 * Any EReadError raised along the way becomes the damaged-archive error carrying libzip's
 * "inconsistent" text.
 */
#include "installer/engine/archives/ZipMemberExtents.h"

#include "foundation/core/Errors.h"
#include "foundation/core/StreamHelper.h"
#include "installer/engine/archives/ZipErrorText.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>
#include <zip.h>

namespace orv {

namespace {

constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kDescriptorSignature = 0x08074B50;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::uint16_t kZip64Extra = 0x0001;
constexpr std::uint16_t kDescriptorFlag = 0x0008;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

// The values a header states of its member's data.
struct TMemberValues {
    std::uint32_t Crc = 0;
    std::uint64_t CompressedSize = 0;
    std::uint64_t Size = 0;

    // The defaulted equality compares all three values, giving the exact match DescriptorEnd
    // requires.
    bool operator==(const TMemberValues&) const = default;
};

struct TCentralEntry {
    TMemberValues Values;
    std::uint16_t Method = 0;
    std::uint64_t Offset = 0;
    // A view into the directory bytes, so that string must outlive the entries, as it does in
    // CheckZipMemberExtents.
    std::string_view Name;
};

// Bytes [Start, End) of the archive that one member takes.
struct TExtent {
    std::uint64_t Start = 0;
    std::uint64_t End = 0;
};

std::uint64_t ReadUInt64(TStreamReader& reader) {
    const std::uint64_t low = reader.ReadUInt32();
    return low | (std::uint64_t{reader.ReadUInt32()} << 32);
}

// The ZIP64 extra field among `extra`, if any: its data.
std::optional<std::string_view> Zip64Field(std::string_view extra) {
    TStreamReader reader(extra);
    // Fields are walked as id/length pairs; fewer than 4 leftover bytes end the walk, and a length
    // running past the end gives nullopt instead of a partial field.
    while (reader.Remaining() >= 4) {
        const std::uint16_t id = reader.ReadWord();
        const std::uint16_t length = reader.ReadWord();
        if (length > reader.Remaining())
            return std::nullopt;
        const std::string_view data = reader.ReadBytes(length);
        if (id == kZip64Extra)
            return data;
    }
    return std::nullopt;
}

// Replaces each value marked 0xFFFFFFFF by the next one of the ZIP64 field,
// in the order the application note gives: size, compressed size, offset.
void ApplyZip64(std::string_view extra, std::initializer_list<std::uint64_t*> values) {
    const std::optional<std::string_view> field = Zip64Field(extra);
    if (!field)
        return;
    TStreamReader reader(*field);
    // Only marked values consume an 8-byte slot. An entry whose only marked value is its offset
    // therefore takes the offset from the field's first 8 bytes. Without a ZIP64 field, marked
    // values stay 0xFFFFFFFF.
    for (std::uint64_t* value : values)
        if (*value == kZip64Marker)
            *value = ReadUInt64(reader);
}

[[noreturn]] void RaiseInconsistent(std::string_view archiveName) {
    RaiseDamagedArchive(archiveName, ZipErrorText(ZIP_ER_INCONS, 0));
}

std::vector<TCentralEntry> ReadCentralDirectory(std::string_view directory,
                                                const TZipEndRecord& end) {
    std::vector<TCentralEntry> entries;
    TStreamReader reader(directory);
    for (std::uint64_t i = 0; i < end.EntryCount; ++i) {
        // Each of EntryCount entries needs its 46 fixed bytes and its signature; a directory
        // holding fewer entries fails here.
        if (reader.Remaining() < kCentralSize || reader.ReadUInt32() != kCentralSignature)
            throw EReadError();
        TCentralEntry entry;
        // Skips the version fields and flags to reach the method at offset 10.
        reader.Seek(reader.Position() + 6);
        entry.Method = reader.ReadWord();
        // Skips the modification time and date.
        reader.Seek(reader.Position() + 4);
        entry.Values.Crc = reader.ReadUInt32();
        entry.Values.CompressedSize = reader.ReadUInt32();
        entry.Values.Size = reader.ReadUInt32();
        const std::uint16_t nameLength = reader.ReadWord();
        const std::uint16_t extraLength = reader.ReadWord();
        const std::uint16_t commentLength = reader.ReadWord();
        // Skips the disk number and both attribute fields to reach the local header offset at 42.
        reader.Seek(reader.Position() + 8);
        entry.Offset = reader.ReadUInt32();
        entry.Name = reader.ReadBytes(nameLength);
        ApplyZip64(reader.ReadBytes(extraLength),
                   {&entry.Values.Size, &entry.Values.CompressedSize, &entry.Offset});
        reader.ReadBytes(commentLength);
        entries.push_back(entry);
    }
    return entries;
}

// Reads `count` bytes at `offset`, which must end before `limit`.
std::string ReadBefore(TArchiveInput& input, std::uint64_t offset, std::uint64_t count,
                       std::uint64_t limit) {
    // The range may end exactly at limit; the subtraction form avoids overflow of offset + count.
    if (offset > limit || count > limit - offset)
        throw EReadError();
    return input.Read(offset, static_cast<std::size_t>(count));
}

// The end of the data descriptor that follows the data at `dataEnd`: with or
// without its signature, with 4- or 8-byte sizes (the wider first when the
// local header announced ZIP64), giving exactly the directory's values.
std::uint64_t DescriptorEnd(TArchiveInput& input, std::uint64_t dataEnd, std::uint64_t limit,
                            const TMemberValues& central, bool zip64) {
    // At most 24 bytes, the largest descriptor (4 + 4 + 16), clipped at limit.
    const std::string bytes = input.Read(
        std::min(dataEnd, limit),
        static_cast<std::size_t>(std::min<std::uint64_t>(24, limit - std::min(dataEnd, limit))));
    for (const bool signature : {true, false}) {
        for (const bool wide : {zip64, !zip64}) {
            // Candidate lengths are 24 or 16 bytes with the signature, and 20 or 12 without. A
            // signed 32-bit descriptor matching the directory ends the member at dataEnd + 16.
            const std::size_t length = (signature ? 4 : 0) + 4 + (wide ? 16 : 8);
            if (bytes.size() < length)
                continue;
            TStreamReader reader(bytes);
            if (signature && reader.ReadUInt32() != kDescriptorSignature)
                continue;
            TMemberValues found;
            found.Crc = reader.ReadUInt32();
            found.CompressedSize = wide ? ReadUInt64(reader) : reader.ReadUInt32();
            found.Size = wide ? ReadUInt64(reader) : reader.ReadUInt32();
            if (found == central)
                return dataEnd + length;
        }
    }
    throw EReadError();
}

// The bytes the member takes, once its local header agrees with `entry`.
TExtent MemberExtent(TArchiveInput& input, const TCentralEntry& entry, std::uint64_t limit) {
    const std::string header = ReadBefore(input, entry.Offset, kLocalSize, limit);
    TStreamReader reader(header);
    if (reader.ReadUInt32() != kLocalSignature)
        throw EReadError();
    // Discards the version needed.
    reader.ReadWord();
    const std::uint16_t flags = reader.ReadWord();
    const std::uint16_t method = reader.ReadWord();
    // Discards the modification time and date.
    reader.ReadUInt32();
    TMemberValues local;
    local.Crc = reader.ReadUInt32();
    local.CompressedSize = reader.ReadUInt32();
    local.Size = reader.ReadUInt32();
    const std::uint16_t nameLength = reader.ReadWord();
    const std::uint16_t extraLength = reader.ReadWord();
    const std::string tail =
        ReadBefore(input, entry.Offset + kLocalSize, nameLength + extraLength, limit);
    const std::string_view name = std::string_view(tail).substr(0, nameLength);
    const std::string_view extra = std::string_view(tail).substr(nameLength);
    // The presence of a ZIP64 field decides which descriptor width is tried first.
    const bool zip64 = Zip64Field(extra).has_value();
    ApplyZip64(extra, {&local.Size, &local.CompressedSize});
    if (name != entry.Name || method != entry.Method)
        throw EReadError();

    const bool streamed = (flags & kDescriptorFlag) != 0;
    // With the descriptor flag set, the header may hold zero for values that were not yet known
    // when it was written; any nonzero value must still match the directory.
    const auto agrees = [streamed](std::uint64_t localValue, std::uint64_t centralValue) {
        return localValue == centralValue || (streamed && localValue == 0);
    };
    if (!agrees(local.Crc, entry.Values.Crc) ||
        !agrees(local.CompressedSize, entry.Values.CompressedSize) ||
        !agrees(local.Size, entry.Values.Size))
        throw EReadError();

    const std::uint64_t dataStart = entry.Offset + kLocalSize + nameLength + extraLength;
    // ReadBefore already proved dataStart ≤ limit, so this subtraction cannot wrap. The
    // directory's compressed size is used because the local one may be zero.
    if (entry.Values.CompressedSize > limit - dataStart)
        throw EReadError();
    const std::uint64_t dataEnd = dataStart + entry.Values.CompressedSize;
    return {entry.Offset,
            streamed ? DescriptorEnd(input, dataEnd, limit, entry.Values, zip64) : dataEnd};
}

} // namespace

void CheckZipMemberExtents(TArchiveInput& input, const TZipEndRecord& end,
                           std::string_view archiveName) {
    try {
        // The directory itself must lie within the file.
        const std::string directory =
            ReadBefore(input, end.CentralDirOffset, end.CentralDirSize, input.Size());
        std::vector<TExtent> extents;
        for (const TCentralEntry& entry : ReadCentralDirectory(directory, end))
            extents.push_back(MemberExtent(input, entry, end.CentralDirOffset));
        std::sort(extents.begin(), extents.end(),
                  [](const TExtent& a, const TExtent& b) { return a.Start < b.Start; });
        // After sorting by start, spans overlap when one starts before the previous one ends;
        // touching spans are allowed. Spans [0, 50) and [40, 90) raise.
        for (std::size_t i = 1; i < extents.size(); ++i)
            if (extents[i].Start < extents[i - 1].End)
                RaiseInconsistent(archiveName);
    } catch (const EReadError&) {
        // Every parsing and bounds failure inside the block reports the same damaged-archive
        // message.
        RaiseInconsistent(archiveName);
    }
}

} // namespace orv
