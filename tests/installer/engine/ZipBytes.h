#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

// ZIP archives built byte by byte from the PKWARE application note, so that
// the tests do not depend on our own writer.
namespace orv::test {

struct TZipMember {
    TZipMember(std::string name, std::string data, bool deflate = false)
        : Name(std::move(name)), Data(std::move(data)), Deflate(deflate) {}

    std::string Name;
    std::string Data;
    bool Deflate = false;
    std::uint8_t System = 0; // high byte of "version made by": 0 DOS, 3 Unix
    std::uint32_t ExternalAttributes = 0;
    std::optional<std::uint32_t> DeclaredSize; // a lie about the inflated size
    // As streaming writers do: flag bit 3, zeros for the CRC and sizes in the
    // local header and a data descriptor after the data, with its signature
    // or without.
    std::optional<bool> DescriptorSignature;
    std::optional<std::uint32_t> DescriptorCrc; // a lie in the descriptor
    std::optional<std::uint32_t> LocalSize;     // the local header's inflated size
};

inline void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
inline void Put64(std::string& out, std::uint64_t value) {
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

inline std::uint32_t ZlibCrc(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

inline std::string RawDeflate(std::string_view data) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The members' local headers and data, then the central directory. Offsets
// count from the start of the result, so a `prefix` (a self-extracting
// program) is part of the archive's offsets. The comment goes in as given.
struct TZipLayout {
    std::string Bytes;
    std::uint64_t CentralDirOffset = 0;
};

inline TZipLayout ZipLayout(const std::vector<TZipMember>& members, std::string_view comment = "",
                            std::string_view prefix = "") {
    std::string out(prefix);
    std::string directory;
    for (const TZipMember& member : members) {
        const std::string data = member.Deflate ? RawDeflate(member.Data) : member.Data;
        const std::uint32_t size =
            member.DeclaredSize.value_or(static_cast<std::uint32_t>(member.Data.size()));
        const std::uint32_t crc = ZlibCrc(member.Data);
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t method = member.Deflate ? 8 : 0;
        const std::uint32_t dosTime = 0x6000, dosDate = 0x5A21; // 1.1.2025 12:00
        const bool streamed = member.DescriptorSignature.has_value();
        const std::uint32_t flags = streamed ? 8 : 0;
        Put32(out, 0x04034B50);
        Put16(out, 20);
        Put16(out, flags);
        Put16(out, method);
        Put16(out, dosTime);
        Put16(out, dosDate);
        Put32(out, streamed ? 0 : crc);
        Put32(out, streamed ? 0 : static_cast<std::uint32_t>(data.size()));
        Put32(out, member.LocalSize.value_or(streamed ? 0 : size));
        Put16(out, static_cast<std::uint32_t>(member.Name.size()));
        Put16(out, 0);
        out += member.Name;
        out += data;
        if (streamed) {
            if (*member.DescriptorSignature)
                Put32(out, 0x08074B50);
            Put32(out, member.DescriptorCrc.value_or(crc));
            Put32(out, static_cast<std::uint32_t>(data.size()));
            Put32(out, size);
        }

        Put32(directory, 0x02014B50);
        Put16(directory, (std::uint32_t{member.System} << 8) | 20);
        Put16(directory, 20);
        Put16(directory, flags);
        Put16(directory, method);
        Put16(directory, dosTime);
        Put16(directory, dosDate);
        Put32(directory, crc);
        Put32(directory, static_cast<std::uint32_t>(data.size()));
        Put32(directory, size);
        Put16(directory, static_cast<std::uint32_t>(member.Name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, member.ExternalAttributes);
        Put32(directory, offset);
        directory += member.Name;
    }
    TZipLayout layout;
    layout.CentralDirOffset = out.size();
    out += directory;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, static_cast<std::uint32_t>(layout.CentralDirOffset));
    Put16(out, static_cast<std::uint32_t>(comment.size()));
    out += comment;
    layout.Bytes = std::move(out);
    return layout;
}

inline std::string ZipBytes(const std::vector<TZipMember>& members, std::string_view comment = "",
                            std::string_view prefix = "") {
    return ZipLayout(members, comment, prefix).Bytes;
}

// "CRC32=" and the CRC of the bytes from `start` up to the central directory,
// computed here with zlib directly.
inline std::string ChecksumOf(const TZipLayout& layout, std::size_t start = 0) {
    char text[16];
    std::snprintf(
        text, sizeof text, "%08X",
        ZlibCrc(std::string_view(layout.Bytes).substr(start, layout.CentralDirOffset - start)));
    return std::string("CRC32=") + text;
}

// An archive whose comment is the checksum followed by `after`.
inline std::string ChecksummedZip(const std::vector<TZipMember>& members,
                                  std::string_view after = "", std::string_view prefix = "",
                                  std::size_t dataStart = 0) {
    const TZipLayout layout = ZipLayout(members, "", prefix);
    return ZipBytes(members, ChecksumOf(layout, dataStart) + std::string(after), prefix);
}

} // namespace orv::test
