/*
 * Builds a shim database in memory: the constructor writes the header, each call appends one tag,
 * lists get a zero size that Close patches, and StringRef gathers distinct strings that Finish
 * appends as the closing table. StringRef hands out offsets in advance from each item's size, so
 * Finish comes after every other tag.
 */
#include "SdbWriter.h"

#include "platform/text/LittleEndian.h"
#include "platform/text/Utf16.h"

namespace orv::sdb {

namespace {

constexpr std::uint32_t kMajorVersion = 2;
constexpr std::uint32_t kMinorVersion = 1;
// A tag's id and the dword of its size.
constexpr std::uint32_t kListHeader = 6;

} // namespace

// The first table item lies just past the table's tag and size, at offset 6.
TSdbWriter::TSdbWriter() : NextStringOffset(kListHeader) {
    AppendLittleEndian(Bytes, kMajorVersion, 4);
    AppendLittleEndian(Bytes, kMinorVersion, 4);
    Bytes += "sdbf";
}

void TSdbWriter::Tag(TTag tag) {
    AppendLittleEndian(Bytes, tag, 2);
}

void TSdbWriter::Word(TTag tag, std::uint16_t value) {
    Tag(tag);
    AppendLittleEndian(Bytes, value, 2);
}

void TSdbWriter::Dword(TTag tag, std::uint32_t value) {
    Tag(tag);
    AppendLittleEndian(Bytes, value, 4);
}

void TSdbWriter::Qword(TTag tag, std::uint64_t value) {
    Tag(tag);
    AppendLittleEndian(Bytes, value, 8);
}

void TSdbWriter::Binary(TTag tag, std::string_view data) {
    Tag(tag);
    AppendLittleEndian(Bytes, data.size(), 4);
    Bytes += data;
}

void TSdbWriter::StringRef(TTag tag, std::string_view utf8) {
    auto [found, added] = StringOffsets.try_emplace(std::string(utf8), NextStringOffset);
    if (added) {
        std::string item = Utf16ToLittleEndian(Utf8ToUtf16(utf8));
        item.append(2, '\0');
        // Each item takes its tag, size and bytes; "ab" becomes 4 bytes plus a 2-byte zero, so the
        // next offset moves by 12.
        NextStringOffset += kListHeader + static_cast<std::uint32_t>(item.size());
        Strings.push_back(std::move(item));
    }
    Dword(tag, found->second);
}

std::uint32_t TSdbWriter::Open(TTag tag) {
    const std::uint32_t list = Position();
    Tag(tag);
    AppendLittleEndian(Bytes, 0, 4);
    return list;
}

void TSdbWriter::Close(std::uint32_t list) {
    std::string size;
    // The size leaves out the list's six header bytes; a list opened at 12 and closed at 30 gets
    // 12.
    AppendLittleEndian(size, Position() - list - kListHeader, 4);
    Bytes.replace(list + 2, 4, size);
}

std::string TSdbWriter::Finish() {
    const std::uint32_t table = Open(TAG_STRINGTABLE);
    for (const auto& item : Strings) {
        Binary(TAG_STRINGTABLE_ITEM, item);
    }
    Close(table);
    return Bytes;
}

} // namespace orv::sdb
