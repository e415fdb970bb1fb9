/*
 * Reads the mail program's account file and pulls a server and an address from it.
 * ReadBatAccountFile loads no more bytes than ten records can fill and passes them to
 * ParseBatAccount. ParseBatAccount walks the records in order with a stream reader and decodes
 * only records 2 and 10, using RecordString to convert them from code page 1251 to UTF-8. Any
 * record numbered out of order, any oversized length, or any read past the data gives no account.
 */
#include "installer/app/letters/BatAccountFile.h"

#include "foundation/core/Errors.h"
#include "foundation/core/StreamHelper.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"

namespace orv {

namespace {

constexpr std::uint32_t kLastRecord = 10;
constexpr std::uint32_t kAddressRecord = 2;
// With this limit, kMaxAccountBytes comes to 10 × (8 + 200) = 2080 bytes, where the 8 covers the
// record number and its length.
constexpr std::uint32_t kMaxRecordLength = 200;
// Ten records at their largest; nothing beyond them is ever read.
constexpr std::size_t kMaxAccountBytes = kLastRecord * (8 + kMaxRecordLength);

// The string a record holds; nothing when its length is beyond the limit
// or the record.
std::optional<std::string> RecordString(std::string_view record) {
    TStreamReader reader(record);
    const std::uint32_t length = reader.ReadUInt32();
    if (length > kMaxRecordLength || length > reader.Remaining())
        return std::nullopt;
    return Cp1251ToUtf8(reader.ReadBytes(length));
}

} // namespace

std::optional<TMailAccount> ParseBatAccount(std::string_view bytes) {
    TMailAccount account;
    TStreamReader reader(bytes);
    try {
        for (std::uint32_t expected = 1; expected <= kLastRecord; ++expected) {
            if (reader.ReadUInt32() != expected)
                return std::nullopt;
            const std::uint32_t length = reader.ReadUInt32();
            if (length > kMaxRecordLength)
                return std::nullopt;
            const std::string_view record = reader.ReadBytes(length);
            // Other records are still read and length-checked, which moves the reader past them,
            // but they are never decoded.
            if (expected != kAddressRecord && expected != kLastRecord)
                continue;
            auto text = RecordString(record);
            if (!text)
                return std::nullopt;
            (expected == kLastRecord ? account.Server : account.Address) = std::move(*text);
        }
    } catch (const EReadError&) {
        return std::nullopt;
    }
    return account;
}

std::optional<TMailAccount> ReadBatAccountFile(std::string_view fileName) {
    std::string bytes(kMaxAccountBytes, '\0');
    try {
        TWinFile file(fileName, kAccessRead, kShareRead | kShareWrite, TCreation::OpenExisting);
        // The file is read once into the 2080-byte buffer, and the buffer is then cut to the count
        // actually read, so bytes past the tenth record's largest end are never looked at.
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    } catch (const EWinError&) {
        return std::nullopt;
    }
    return ParseBatAccount(bytes);
}

} // namespace orv
