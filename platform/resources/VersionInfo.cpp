/*
 * Reads the version information of an executable from its bytes: from the version resource of a PE
 * file, or else from a version note section of an ELF file. TBytes does every little-endian read
 * with a bounds check, so damage in an offset or length becomes an EWinError naming the file.
 * TPeImage finds the resource through the section table and the resource directory. ReadBlock
 * turns the resource into a tree of keyed blocks, from which ParseVersionResource takes the fixed
 * versions and one string table; ParseVersionNote reads the same facts from the note.
 * ReadVersionInfo reads a file given by its Windows name whole and passes it to ParseVersionInfo.
 */
#include "platform/resources/VersionInfo.h"

#include "platform/files/AtomicFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/system/WinError.h"
#include "platform/text/LittleEndian.h"
#include "platform/text/Utf16.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace orv {

namespace {

// The resource type id of version resources, and the signature that opens their fixed file
// information.
constexpr std::uint16_t kRtVersion = 16;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::string_view kNoteSection = ".note.orv.version";
// The note name counts its terminating NUL, as ELF note names do, so all four bytes are compared.
constexpr std::string_view kNoteName = std::string_view("ORV\0", 4);
constexpr std::uint32_t kNoteType = 1;

// Reads little-endian numbers from a file's bytes; every read is checked and
// a read outside raises the damage message.
class TBytes {
public:
    TBytes(std::string_view bytes, std::string_view fileName) : Data(bytes), FileName(fileName) {}

    [[noreturn]] void Damaged(const std::string& what) const {
        throw EWinError(kErrorBadExeFormat,
                        "Файл \"" + std::string(FileName) + "\" повреждён: " + what + ".");
    }
    std::size_t Size() const { return Data.size(); }
    // The offset is checked against the size before the subtraction, so nothing wraps: in 100
    // bytes, offset 96 with length 8 fails because 8 > 4.
    bool Fits(std::uint64_t offset, std::uint64_t length) const {
        return offset <= Data.size() && length <= Data.size() - offset;
    }
    void Check(std::uint64_t offset, std::uint64_t length, const char* what) const {
        if (!Fits(offset, length))
            Damaged(what);
    }
    std::uint64_t Number(std::uint64_t offset, int size, const char* what) const {
        Check(offset, static_cast<std::uint64_t>(size), what);
        return LittleEndianNumber(Data.substr(offset, static_cast<std::size_t>(size)));
    }
    std::uint16_t U16(std::uint64_t offset, const char* what) const {
        return static_cast<std::uint16_t>(Number(offset, 2, what));
    }
    std::uint32_t U32(std::uint64_t offset, const char* what) const {
        return static_cast<std::uint32_t>(Number(offset, 4, what));
    }
    std::string_view View(std::uint64_t offset, std::uint64_t length, const char* what) const {
        Check(offset, length, what);
        return Data.substr(offset, length);
    }

private:
    std::string_view Data;
    std::string_view FileName;
};

// ---- PE files ----------------------------------------------------------

struct TSection {
    std::uint32_t VirtualAddress, VirtualSize, RawSize, RawOffset;
};

class TPeImage {
public:
    explicit TPeImage(const TBytes& bytes) : Bytes(bytes) {}

    // The bytes of the version resource; nothing when the file is no PE
    // file or has none.
    std::optional<std::string_view> VersionResource() {
        // A file without MZ, or without the PE signature at the offset stored at 0x3C, is no PE
        // file and gives nothing rather than damage. Reads given an empty damage text lie in
        // ranges already checked.
        if (Bytes.Size() < 0x40 || Bytes.View(0, 2, "") != "MZ")
            return std::nullopt;
        const std::uint32_t pe = Bytes.U32(0x3C, "");
        if (!Bytes.Fits(pe, 4) || Bytes.View(pe, 4, "") != std::string_view("PE\0\0", 4))
            return std::nullopt; // a DOS program
        const std::uint16_t sections = Bytes.U16(pe + 6, "заголовок PE обрезан");
        const std::uint16_t optionalSize = Bytes.U16(pe + 20, "заголовок PE обрезан");
        // The optional header follows the 4-byte signature and the 20-byte file header, whose
        // section count is at 6 and optional-header size at 20.
        const std::uint64_t optional = pe + 24;
        Bytes.Check(optional, optionalSize, "дополнительный заголовок PE обрезан");
        const std::uint16_t magic = Bytes.U16(optional, "дополнительный заголовок PE обрезан");
        // The data directories start 96 bytes into a 32-bit (0x10B) and 112 bytes into a 64-bit
        // (0x20B) optional header; their count is the four bytes just before.
        std::uint64_t directories = 0;
        if (magic == 0x10B)
            directories = 96;
        else if (magic == 0x20B)
            directories = 112;
        else
            Bytes.Damaged("неизвестный вид дополнительного заголовка PE");
        if (directories > optionalSize)
            Bytes.Damaged("дополнительный заголовок PE слишком короток");
        const std::uint32_t count = Bytes.U32(optional + directories - 4, "");
        // The resources are directory entry 2, of 8 bytes each, so their RVA is 16 bytes in; fewer
        // than three entries or an RVA of 0 mean no resources.
        if (count <= 2)
            return std::nullopt;
        if (directories + 3 * 8 > optionalSize)
            Bytes.Damaged("каталог данных PE выходит за заголовок");
        const std::uint32_t resourceRva = Bytes.U32(optional + directories + 16, "");
        if (resourceRva == 0)
            return std::nullopt;
        // The section table follows the optional header by its declared size, 40 bytes per
        // section.
        const std::uint64_t table = optional + optionalSize;
        Bytes.Check(table, std::uint64_t(sections) * 40, "таблица секций PE обрезана");
        for (std::uint16_t i = 0; i < sections; ++i) {
            const std::uint64_t header = table + std::uint64_t(i) * 40;
            Sections.push_back({Bytes.U32(header + 12, ""), Bytes.U32(header + 8, ""),
                                Bytes.U32(header + 16, ""), Bytes.U32(header + 20, "")});
        }
        // Directory offsets are relative to `Base`. The walk goes to type 16, then the first name,
        // then the first language, whose entry must be a data entry holding the RVA and size of
        // the resource.
        Base = Offset(resourceRva, 16, "каталог ресурсов вне файла");
        const std::uint32_t types = Subdirectory(Base, kRtVersion);
        if (types == kMissing)
            return std::nullopt;
        const std::uint32_t names = FirstEntry(Base + types, true);
        const std::uint32_t data = FirstEntry(Base + names, false);
        const std::uint64_t entry = Base + data;
        const std::uint32_t dataRva = Bytes.U32(entry, "запись ресурса вне файла");
        const std::uint32_t dataSize = Bytes.U32(entry + 4, "запись ресурса вне файла");
        return Bytes.View(Offset(dataRva, dataSize, "ресурс версии вне файла"), dataSize, "");
    }

private:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFF;
    static constexpr std::uint32_t kSubdirectory = 0x80000000;

    // The section's range is the larger of its virtual and raw sizes, yet the data must lie within
    // the raw bytes, since only those are in the file; an RVA in no section is damage.
    std::uint64_t Offset(std::uint32_t rva, std::uint32_t length, const char* what) const {
        for (const TSection& section : Sections) {
            const std::uint32_t extent = std::max(section.VirtualSize, section.RawSize);
            if (rva < section.VirtualAddress || rva - section.VirtualAddress >= extent)
                continue;
            const std::uint64_t inside = rva - section.VirtualAddress;
            if (inside + length > section.RawSize)
                Bytes.Damaged(what);
            const std::uint64_t offset = section.RawOffset + inside;
            Bytes.Check(offset, length, what);
            return offset;
        }
        Bytes.Damaged(what);
    }

    // Entries of the resource directory at `offset`: (name or id, offset).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Entries(std::uint64_t offset) const {
        const char* what = "каталог ресурсов вне файла";
        // Named and id entries are counted by the 16-bit fields at 12 and 14 and follow the
        // 16-byte header together, 8 bytes each.
        const std::uint32_t count =
            std::uint32_t(Bytes.U16(offset + 12, what)) + Bytes.U16(offset + 14, what);
        Bytes.Check(offset + 16, std::uint64_t(count) * 8, what);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        for (std::uint32_t i = 0; i < count; ++i)
            entries.emplace_back(Bytes.U32(offset + 16 + i * 8, what),
                                 Bytes.U32(offset + 20 + i * 8, what));
        return entries;
    }

    // Only an entry whose first field equals `id` matches; it must point to a subdirectory, whose
    // offset from Base is the target with the high bit cleared.
    std::uint32_t Subdirectory(std::uint64_t offset, std::uint16_t id) const {
        for (const auto& [name, target] : Entries(offset))
            if (name == id) {
                if (!(target & kSubdirectory))
                    Bytes.Damaged("каталог ресурсов нарушен");
                return target & ~kSubdirectory;
            }
        return kMissing;
    }

    // Takes the first entry whatever its name or language and requires the kind the caller
    // expects.
    std::uint32_t FirstEntry(std::uint64_t offset, bool subdirectory) const {
        const auto entries = Entries(offset);
        if (entries.empty() || bool(entries.front().second & kSubdirectory) != subdirectory)
            Bytes.Damaged("каталог ресурсов нарушен");
        return entries.front().second & ~kSubdirectory;
    }

    const TBytes& Bytes;
    std::vector<TSection> Sections;
    std::uint64_t Base = 0;
};

// ---- The version resource (VS_VERSIONINFO) -----------------------------

struct TBlock {
    std::u16string Key;
    std::uint16_t Type = 0;
    std::string_view Value;
    std::vector<TBlock> Children;
};

// Rounds up to a multiple of four from the resource's start: 13 gives 16, 16 stays 16.
std::uint64_t Aligned(std::uint64_t offset) {
    return (offset + 3) & ~std::uint64_t(3);
}

// A block is three 16-bit words (length, value length, type), a NUL-ended UTF-16 key, padding, the
// value, padding and its children. `limit` is the parent's end, so no block reaches past its
// parent; nesting deeper than four is damage.
TBlock ReadBlock(const TBytes& data, std::uint64_t offset, std::uint64_t limit, int depth) {
    const char* what = "данные версии нарушены";
    const std::uint16_t length = data.U16(offset, what);
    const std::uint16_t valueLength = data.U16(offset + 2, what);
    TBlock block;
    block.Type = data.U16(offset + 4, what);
    const std::uint64_t end = offset + length;
    if (length < 6 || end > limit || depth > 4)
        data.Damaged(what);
    std::uint64_t position = offset + 6;
    while (true) {
        if (position + 2 > end)
            data.Damaged(what);
        const std::uint16_t unit = data.U16(position, what);
        position += 2;
        if (unit == 0)
            break;
        block.Key += static_cast<char16_t>(unit);
    }
    position = Aligned(position);
    // Text values count characters; some writers counted bytes, so the value
    // never reaches past its block.
    const std::uint64_t valueBytes = std::min<std::uint64_t>(
        block.Type == 1 ? valueLength * 2ull : valueLength, end > position ? end - position : 0);
    block.Value = data.View(std::min(position, end), valueBytes, what);
    position = Aligned(position + valueBytes);
    // A child needs room for its 6-byte header; each child is at least 6 bytes long or ReadBlock
    // throws, so the position always advances.
    while (position + 6 <= end) {
        TBlock child = ReadBlock(data, position, end, depth + 1);
        position = Aligned(position + data.U16(position, what));
        block.Children.push_back(std::move(child));
    }
    return block;
}

// A value's text ends at its first NUL (values usually count theirs).
std::string ValueText(std::string_view bytes) {
    std::u16string text = Utf16FromLittleEndian(bytes);
    return Utf16ToUtf8(std::u16string_view(text).substr(0, text.find(u'\0')));
}

const TBlock* Child(const TBlock& block, std::string_view key) {
    for (const TBlock& child : block.Children)
        if (SameText(Utf16ToUtf8(child.Key), key))
            return &child;
    return nullptr;
}

TVersionInfo ParseVersionResource(std::string_view resource, std::string_view fileName) {
    const TBytes data(resource, fileName);
    const TBlock root = ReadBlock(data, 0, resource.size(), 0);
    TVersionInfo info;
    // A root value of at least 52 bytes is the fixed file information; the file and product
    // versions are the 32-bit words at 8, 12, 16 and 20.
    if (root.Value.size() >= 52) {
        const TBytes fixed(root.Value, fileName);
        if (fixed.U32(0, "") != kFixedSignature)
            data.Damaged("данные версии нарушены");
        info.HasFixed = true;
        info.FileVersionMS = fixed.U32(8, "");
        info.FileVersionLS = fixed.U32(12, "");
        info.ProductVersionMS = fixed.U32(16, "");
        info.ProductVersionLS = fixed.U32(20, "");
    }
    // The string table is named by the first Translation pair as eight uppercase hex digits,
    // 0x0001 and 0x0002 giving "00010002"; without a Translation of four bytes this default name
    // is used, and other tables are ignored.
    std::string table = "040904E4";
    if (const TBlock* vars = Child(root, "VarFileInfo"))
        if (const TBlock* translation = Child(*vars, "Translation");
            translation && translation->Value.size() >= 4) {
            const TBytes pair(translation->Value, fileName);
            char name[16];
            std::snprintf(name, sizeof name, "%04X%04X", pair.U16(0, ""), pair.U16(2, ""));
            table = name;
        }
    // A key repeated in the chosen table keeps its last value.
    if (const TBlock* strings = Child(root, "StringFileInfo"))
        if (const TBlock* chosen = Child(*strings, table))
            for (const TBlock& entry : chosen->Children)
                info.Strings[Utf16ToUtf8(entry.Key)] = ValueText(entry.Value);
    return info;
}

// ---- Our own ELF executables -------------------------------------------

std::optional<std::string_view> FindVersionNote(const TBytes& elf) {
    // Two literals, because "\x7FELF" written as one would run the hex escape on into the
    // following letters.
    if (elf.Size() < 0x40 || elf.View(0, 4, "") != "\x7F"
                                                   "ELF")
        return std::nullopt;
    // Byte 4 is the class, 1 for 32-bit and 2 for 64-bit files; byte 5 is the data encoding, where
    // 1 is little-endian.
    const unsigned char kind = static_cast<unsigned char>(elf.View(4, 1, "")[0]);
    if (static_cast<unsigned char>(elf.View(5, 1, "")[0]) != 1 || (kind != 1 && kind != 2))
        return std::nullopt; // only little-endian files carry our note
    const bool wide = kind == 2;
    const char* what = "таблица секций ELF вне файла";
    const std::uint64_t table = wide ? elf.Number(0x28, 8, what) : elf.U32(0x20, what);
    const std::uint16_t entrySize = elf.U16(wide ? 0x3A : 0x2E, what);
    const std::uint16_t count = elf.U16(wide ? 0x3C : 0x30, what);
    const std::uint16_t namesIndex = elf.U16(wide ? 0x3E : 0x32, what);
    if (count == 0)
        return std::nullopt;
    // No sections means no note; an entry size below what the reads below need, or a name-table
    // index past the count, is damage.
    if (entrySize < (wide ? 64 : 40) || namesIndex >= count)
        elf.Damaged("заголовок ELF нарушен");
    elf.Check(table, std::uint64_t(count) * entrySize, what);
    // A section's file offset and size sit at 0x10 and 0x14 in a 32-bit header, at 0x18 and 0x20
    // in a 64-bit one.
    const auto sectionBytes = [&](std::uint16_t index) {
        const std::uint64_t header = table + std::uint64_t(index) * entrySize;
        const std::uint64_t offset =
            wide ? elf.Number(header + 0x18, 8, what) : elf.U32(header + 0x10, what);
        const std::uint64_t size =
            wide ? elf.Number(header + 0x20, 8, what) : elf.U32(header + 0x14, what);
        return elf.View(offset, size, "секция ELF вне файла");
    };
    const std::string_view names = sectionBytes(namesIndex);
    for (std::uint16_t i = 0; i < count; ++i) {
        // A name without a NUL runs to the end of the name table.
        const std::uint32_t nameOffset = elf.U32(table + std::uint64_t(i) * entrySize, what);
        if (nameOffset >= names.size())
            elf.Damaged("имя секции ELF вне таблицы имён");
        const std::string_view name =
            names.substr(nameOffset, names.find('\0', nameOffset) - nameOffset);
        if (name == kNoteSection)
            return sectionBytes(i);
    }
    return std::nullopt;
}

TVersionInfo ParseVersionNote(std::string_view section, std::string_view fileName) {
    const TBytes notes(section, fileName);
    const char* what = "заметка версии нарушена";
    // Each note is name size, description size and type, then the name and the description, each
    // padded to four bytes; other notes are skipped, and a section without ours is damage.
    for (std::uint64_t offset = 0; offset + 12 <= section.size();) {
        const std::uint32_t nameSize = notes.U32(offset, what);
        const std::uint32_t descSize = notes.U32(offset + 4, what);
        const std::uint32_t type = notes.U32(offset + 8, what);
        const std::string_view name = notes.View(offset + 12, nameSize, what);
        const std::uint64_t descOffset = Aligned(offset + 12 + nameSize);
        const std::string_view desc = notes.View(descOffset, descSize, what);
        offset = Aligned(descOffset + descSize);
        if (name != kNoteName || type != kNoteType)
            continue;
        const TBytes data(desc, fileName);
        TVersionInfo info;
        info.HasFixed = true;
        info.FileVersionMS = data.U32(0, what);
        info.FileVersionLS = data.U32(4, what);
        info.ProductVersionMS = data.U32(8, what);
        info.ProductVersionLS = data.U32(12, what);
        // After the four version words come NUL-ended key and value texts in pairs, closed by an
        // empty key; a text without its NUL is damage.
        std::string_view strings = desc.substr(16);
        while (true) {
            const std::size_t keyEnd = strings.find('\0');
            if (keyEnd == std::string_view::npos)
                notes.Damaged(what);
            if (keyEnd == 0)
                break;
            const std::size_t valueEnd = strings.find('\0', keyEnd + 1);
            if (valueEnd == std::string_view::npos)
                notes.Damaged(what);
            info.Strings[std::string(strings.substr(0, keyEnd))] =
                std::string(strings.substr(keyEnd + 1, valueEnd - keyEnd - 1));
            strings.remove_prefix(valueEnd + 1);
        }
        return info;
    }
    notes.Damaged(what);
}

} // namespace

// A damaged PE header raises instead of falling through to the ELF check; a file of neither kind
// gives nothing.
std::optional<TVersionInfo> ParseVersionInfo(std::string_view bytes, std::string_view fileName) {
    const TBytes file(bytes, fileName);
    TPeImage image(file);
    if (const auto resource = image.VersionResource())
        return ParseVersionResource(*resource, fileName);
    if (const auto note = FindVersionNote(file))
        return ParseVersionNote(*note, fileName);
    return std::nullopt;
}

std::optional<TVersionInfo> ReadVersionInfo(std::string_view fileName) {
    std::filesystem::path host;
    try {
        host = HostPath(fileName);
    } catch (const EWinError& error) {
        if (error.Code == kErrorInvalidData)
            throw;
        return std::nullopt;
    }
    // Read, not mapped: a file that another process truncates meanwhile must
    // not bring this one down.
    struct stat info {};
    // Only a regular file is read; a directory, a failed stat or a failed read gives nothing.
    if (::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(host);
    if (!bytes)
        return std::nullopt;
    // Damage messages name the file by its full Windows path.
    return ParseVersionInfo(*bytes, FullWindowsPath(fileName));
}

} // namespace orv
