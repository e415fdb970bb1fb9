/*
 * Locates a ZIP archive's end-of-central-directory record by scanning backwards through the file's
 * tail, then reads its entry count, directory size, directory offset and comment from it. When a
 * ZIP64 locator sits directly before that record, ReadZip64End replaces the three directory values
 * with those of the ZIP64 record. ReadZipEndRecord ends by checking that the directory lies before
 * the record that described it. RaiseDamagedArchive gives every failure the same message shape,
 * naming the archive. All multi-byte fields are read little-endian through TStreamReader.
 */
#include "installer/engine/archives/ZipEndRecord.h"

#include "foundation/core/Errors.h"
#include "foundation/core/StreamHelper.h"

#include <algorithm>

namespace orv {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kLocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kMaxComment = 65535;

// Two 32-bit halves, low half first, because ZIP stores its 8-byte fields little-endian.
std::uint64_t ReadUInt64(TStreamReader& reader) {
    const std::uint64_t low = reader.ReadUInt32();
    return low | (std::uint64_t{reader.ReadUInt32()} << 32);
}

std::uint32_t UInt32At(std::string_view bytes, std::size_t offset) {
    TStreamReader reader(bytes);
    reader.Seek(offset);
    return reader.ReadUInt32();
}

// The ZIP64 record named by the locator at `locatorOffset` fills in the
// central directory; returns the offset of the ZIP64 record.
std::uint64_t ReadZip64End(TArchiveInput& input, std::uint64_t locatorOffset, TZipEndRecord& record,
                           std::string_view archiveName) {
    const std::string locator = input.Read(locatorOffset, kLocatorSize);
    TStreamReader reader(locator);
    // Skips the locator's signature and disk number to reach the ZIP64 record's offset.
    reader.Seek(8);
    const std::uint64_t offset = ReadUInt64(reader);
    // The 56-byte ZIP64 record must end at or before the locator; the subtraction form keeps
    // offset + 56 from overflowing.
    if (offset > locatorOffset || locatorOffset - offset < kZip64EndSize)
        RaiseDamagedArchive(archiveName, "запись ZIP64 за пределами файла");
    const std::string end = input.Read(offset, kZip64EndSize);
    if (end.size() != kZip64EndSize || UInt32At(end, 0) != kZip64EndSignature)
        RaiseDamagedArchive(archiveName, "нет записи ZIP64");
    TStreamReader fields(end);
    // Skips the signature, record size, versions and per-disk fields to reach the total entry
    // count.
    fields.Seek(32);
    record.EntryCount = ReadUInt64(fields);
    record.CentralDirSize = ReadUInt64(fields);
    record.CentralDirOffset = ReadUInt64(fields);
    // The caller uses this offset as the point the central directory must end by.
    return offset;
}

} // namespace

void RaiseDamagedArchive(std::string_view archiveName, std::string_view what) {
    throw EOrvError("Архив \"" + std::string(archiveName) + "\" повреждён: " + std::string(what) +
                    ".");
}

TZipEndRecord ReadZipEndRecord(TArchiveInput& input, std::string_view archiveName) {
    const std::uint64_t size = input.Size();
    // At most 22 + 65535 + 20 = 65577 bytes; a smaller file is read whole.
    const std::size_t tailLength = static_cast<std::size_t>(
        std::min<std::uint64_t>(size, kEndSize + kMaxComment + kLocatorSize));
    const std::uint64_t tailStart = size - tailLength;
    const std::string tail = input.Read(tailStart, tailLength);
    if (tail.size() != tailLength)
        RaiseDamagedArchive(archiveName, "файл прочитан не полностью");

    // The last record whose comment ends inside the file.
    std::size_t pos = tailLength < kEndSize ? 0 : tailLength - kEndSize + 1;
    for (;;) {
        if (pos == 0)
            RaiseDamagedArchive(archiveName, "это не архив ZIP");
        --pos;
        if (UInt32At(tail, pos) != kEndSignature)
            continue;
        TStreamReader lengthField(tail);
        lengthField.Seek(pos + 20);
        // The comment length at offset 20 must fit in the bytes after the fixed part, so a
        // signature found where no comment of that length fits is passed over.
        if (lengthField.ReadWord() <= tailLength - pos - kEndSize)
            break;
    }

    TZipEndRecord record;
    record.RecordOffset = tailStart + pos;
    TStreamReader fields(tail);
    // Offset 10 skips the signature and the three disk fields to reach the total entry count.
    fields.Seek(pos + 10);
    record.EntryCount = fields.ReadWord();
    record.CentralDirSize = fields.ReadUInt32();
    record.CentralDirOffset = fields.ReadUInt32();
    record.Comment = std::string(fields.ReadBytes(fields.ReadWord()));

    std::uint64_t limit = record.RecordOffset;
    // A locator can only occupy the 20 bytes directly before the end record, so a record starting
    // earlier than byte 20 cannot have one.
    if (record.RecordOffset >= kLocatorSize) {
        const std::uint64_t locatorOffset = record.RecordOffset - kLocatorSize;
        const std::string signature = input.Read(locatorOffset, 4);
        if (signature.size() == 4 && UInt32At(signature, 0) == kLocatorSignature)
            limit = ReadZip64End(input, locatorOffset, record, archiveName);
    }
    // The directory must end at or before the limit, which is the end record or the ZIP64 record.
    // Subtracting avoids overflow of offset + size.
    if (record.CentralDirOffset > limit || record.CentralDirSize > limit - record.CentralDirOffset)
        RaiseDamagedArchive(archiveName, "центральный каталог за пределами файла");
    return record;
}

} // namespace orv
