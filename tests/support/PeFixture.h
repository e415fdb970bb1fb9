/*
 * Builds small PE32 files in memory that hold a VS_VERSIONINFO resource, so version-reading code
 * can be tested without real executables. VersionResource nests VersionBlock calls into the fixed
 * info, StringFileInfo tables and an optional Translation. PeWithVersion then wraps those bytes in
 * a PE with one ".rsrc" section and a three-level resource directory. TPeLayout gives the fixed
 * offsets, so tests can damage given fields of the result. Every multi-byte field is written
 * little-endian through Put16 and Put32.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small PE files with a version resource, laid out by the rules of the PE
// format and of VS_VERSIONINFO (not by any code under test).
namespace orv::test {

// Writes the low 16 bits of value at `at`, low byte first; the string must already reach at + 2.
inline void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// Turns UTF-16 code units into little-endian bytes, two per unit, with no terminator.
inline std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

inline void Align4(std::string& bytes) {
    while (bytes.size() % 4)
        bytes += '\0';
}

// A block: wLength, wValueLength, wType, the key with its NUL, padding, the
// value, then each child on a 4-byte boundary.
inline std::string VersionBlock(std::u16string_view key, std::string_view value,
                                std::uint16_t valueLength, std::uint16_t type,
                                const std::vector<std::string>& children = {}) {
    // The 6 header bytes stay zero until the length is known at the end. For the key "Translation"
    // with a 4-byte value: 6 + 22 + 2 = 30 bytes, padded to 32, plus 4 gives a length of 36.
    std::string block(6, '\0');
    block += Utf16(key) + std::string(2, '\0');
    Align4(block);
    block += value;
    for (const std::string& child : children) {
        Align4(block);
        block += child;
    }
    // wLength counts the whole block, children included but not padding after it.
    Put16(block, 0, static_cast<std::uint32_t>(block.size()));
    Put16(block, 2, valueLength);
    Put16(block, 4, type);
    return block;
}

using TStringTable =
    std::pair<std::u16string, std::vector<std::pair<std::u16string, std::u16string>>>;

inline std::string
VersionResource(std::uint32_t fileMS, std::uint32_t fileLS,
                std::optional<std::pair<std::uint16_t, std::uint16_t>> translation,
                const std::vector<TStringTable>& tables) {
    // The 52 bytes of VS_FIXEDFILEINFO: two fixed constants of the format, then the file version
    // and a product version set to the same value.
    std::string fixed(52, '\0');
    Put32(fixed, 0, 0xFEEF04BD);
    Put32(fixed, 4, 0x00010000);
    Put32(fixed, 8, fileMS);
    Put32(fixed, 12, fileLS);
    Put32(fixed, 16, fileMS);
    Put32(fixed, 20, fileLS);
    std::vector<std::string> stringTables;
    for (const auto& [name, strings] : tables) {
        std::vector<std::string> entries;
        for (const auto& [key, value] : strings)
            entries.push_back(VersionBlock(key, Utf16(value) + std::string(2, '\0'),
                                           static_cast<std::uint16_t>(value.size() + 1), 1));
        stringTables.push_back(VersionBlock(name, "", 0, 1, entries));
    }
    std::vector<std::string> children = {VersionBlock(u"StringFileInfo", "", 0, 1, stringTables)};
    if (translation) {
        std::string pair(4, '\0');
        Put16(pair, 0, translation->first);
        Put16(pair, 2, translation->second);
        children.push_back(
            VersionBlock(u"VarFileInfo", "", 0, 1, {VersionBlock(u"Translation", pair, 4, 0)}));
    }
    return VersionBlock(u"VS_VERSION_INFO", fixed, 52, 0, children);
}

// Offsets of the PE built below, for tests that damage it.
struct TPeLayout {
    // The PE header offset that the DOS header stores at 0x3C.
    static constexpr std::size_t Header = 0x40;          // "PE\0\0"
    // The 4-byte signature plus the 20-byte file header.
    static constexpr std::size_t Optional = Header + 24; // PE32 optional header
    // SizeOfOptionalHeader sits 16 bytes into the file header.
    static constexpr std::size_t OptionalSizeField = Header + 20;
    // After the 96 bytes of fixed PE32 fields come 8-byte data directory entries; the resource
    // directory is the third, at +16.
    static constexpr std::size_t ResourceDirectory = Optional + 96 + 16;
    // The section table follows an optional header declared as 224 bytes long.
    static constexpr std::size_t SectionTable = Optional + 224;
    static constexpr std::size_t Resources = 0x200; // the ".rsrc" section
    // Three resource directories of 24 bytes each (a 16-byte header and one 8-byte entry) end at
    // 0x48, where the data entry goes; its 16 bytes end at 0x58, where the version bytes begin.
    static constexpr std::size_t DataEntry = Resources + 0x48;
    static constexpr std::size_t Version = Resources + 0x58;
    static constexpr std::uint32_t ResourceRva = 0x1000;
};

// A PE32 file with one section ".rsrc" holding the version resource as
// RT_VERSION / 1 / language 0x419.
inline std::string PeWithVersion(const std::string& version) {
    using L = TPeLayout;
    // The buffer ends exactly at Version, so appending the resource at the end places it there.
    std::string pe(L::Version, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    Put32(pe, 0x3C, L::Header);
    pe.replace(L::Header, 4, std::string("PE\0\0", 4));
    Put16(pe, L::Header + 4, 0x14C); // i386
    Put16(pe, L::Header + 6, 1);     // one section
    Put16(pe, L::OptionalSizeField, 224);
    Put16(pe, L::Optional, 0x10B);
    // NumberOfRvaAndSizes: all 16 data directories are declared.
    Put32(pe, L::Optional + 92, 16); // data directories
    Put32(pe, L::ResourceDirectory, L::ResourceRva);
    const std::uint32_t sectionSize = static_cast<std::uint32_t>(0x58 + version.size());
    Put32(pe, L::ResourceDirectory + 4, sectionSize);
    pe.replace(L::SectionTable, 6, std::string(".rsrc\0", 6));
    // The section's virtual and raw sizes are equal, and its RVA 0x1000 maps to file offset 0x200.
    Put32(pe, L::SectionTable + 8, sectionSize);
    Put32(pe, L::SectionTable + 12, L::ResourceRva);
    Put32(pe, L::SectionTable + 16, sectionSize);
    Put32(pe, L::SectionTable + 20, L::Resources);
    // Writes a directory with one ID entry: the count of ID entries at +14, then the entry's ID
    // and target.
    const auto directory = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
        Put16(pe, at + 14, 1);
        Put32(pe, at + 16, id);
        Put32(pe, at + 20, target);
    };
    // A high bit in the target marks an offset to a subdirectory; the language level points at the
    // data entry without it.
    directory(L::Resources, 16, 0x80000000 | 0x18);
    directory(L::Resources + 0x18, 1, 0x80000000 | 0x30);
    directory(L::Resources + 0x30, 0x419, 0x48);
    // The data entry holds an RVA, not a file offset: 0x1000 + 0x58 maps to file offset 0x258.
    Put32(pe, L::DataEntry, L::ResourceRva + 0x58);
    Put32(pe, L::DataEntry + 4, static_cast<std::uint32_t>(version.size()));
    return pe + version;
}

} // namespace orv::test
