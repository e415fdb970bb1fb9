#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A writer of the system vendor's shim database format: a 12-byte header
// (major and minor version, "sdbf"), then tags. A tag is a 16-bit id whose
// top four bits give its type: no data, byte, word, dword, qword, a string
// reference (dword), a list (dword size, then tags), a string (dword size,
// UTF-16LE with its zero) or binary data (dword size, then the bytes).
// String references are offsets of items of the string table that closes
// the file, counted from the table's own tag.
namespace orv::sdb {

enum TTag : std::uint16_t {
    TAG_DATABASE = 0x7001,
    TAG_LIBRARY = 0x7002,
    TAG_EXE = 0x7007,
    TAG_MATCHING_FILE = 0x7008,
    TAG_LAYER = 0x700B,
    TAG_FLAG_REF = 0x7015,
    TAG_STRINGTABLE = 0x7801,
    TAG_INDEXES = 0x7802,
    TAG_INDEX = 0x7803,
    TAG_NAME = 0x6001,
    TAG_VENDOR = 0x6005,
    TAG_APP_NAME = 0x6006,
    TAG_COMPANY_NAME = 0x6009,
    TAG_WILDCARD_NAME = 0x600B,
    TAG_PRODUCT_NAME = 0x6010,
    TAG_FILE_DESCRIPTION = 0x6012,
    TAG_16BIT_MODULE_NAME = 0x6020,
    TAG_COMPILER_VERSION = 0x6022,
    TAG_OS_PLATFORM = 0x4023,
    TAG_HTMLHELPID = 0x4015,
    TAG_TIME = 0x5001,
    TAG_EXE_ID = 0x9004,
    TAG_MSI_PACKAGE_ID = 0x9006,
    TAG_DATABASE_ID = 0x9007,
    TAG_INDEX_TAG = 0x3801,
    TAG_INDEX_KEY = 0x3802,
    TAG_INDEX_BITS = 0x9801,
    TAG_STRINGTABLE_ITEM = 0x8801,
    TAG_SHIM = 0x7004,
    TAG_APPHELP = 0x700D,
    TAG_MSI_TRANSFORM = 0x7010,
    TAG_MSI_PACKAGE = 0x7012,
};

class TSdbWriter {
public:
    TSdbWriter();

    std::uint32_t Position() const { return static_cast<std::uint32_t>(Bytes.size()); }

    void Word(TTag tag, std::uint16_t value);
    void Dword(TTag tag, std::uint32_t value);
    void Qword(TTag tag, std::uint64_t value);
    void Binary(TTag tag, std::string_view data);
    // A reference into the string table; equal texts share one item.
    void StringRef(TTag tag, std::string_view utf8);

    // Opens a list and returns its position; Close fills in its size.
    std::uint32_t Open(TTag tag);
    void Close(std::uint32_t list);

    // Appends the string table and returns the whole file.
    std::string Finish();

private:
    void Tag(TTag tag);

    std::string Bytes;
    std::vector<std::string> Strings; // UTF-16LE items, in the table's order
    std::map<std::string, std::uint32_t> StringOffsets;
    std::uint32_t NextStringOffset;
};

} // namespace orv::sdb
