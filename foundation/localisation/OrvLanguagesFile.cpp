#include "foundation/localisation/OrvLanguagesFile.h"

#include "foundation/core/Errors.h"
#include "foundation/core/StreamHelper.h"
#include "foundation/core/Zlib.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/Utf16.h"

#include <algorithm>
#include <optional>

namespace orv {

namespace {

constexpr std::string_view kMagic = "ORVL";

// Read as the programs did, with writing by others denied meanwhile.
std::string ReadLanguageFile(std::string_view fileName) {
    std::optional<TWinFile> file;
    try {
        file.emplace(fileName, kAccessRead, kShareRead, TCreation::OpenExisting);
    } catch (const EWinError& error) {
        throw EOrvError("Cannot open file \"" + std::string(fileName) + "\". " + error.what());
    }
    try {
        return file->ReadAll();
    } catch (const EWinError&) {
        throw EReadError();
    }
}

// A block is the uncompressed length followed by a zlib stream; a length of
// zero or less stands for an empty text. `room` is what the file's texts may
// still take: inflating stops one byte past it, so a stream shorter than its
// claim remains a read error while one that would exceed the room is refused.
std::string DecompressBlock(std::string_view block, std::size_t& room) {
    TStreamReader reader(block);
    const std::int32_t size = reader.ReadInt32();
    if (size <= 0)
        return {};
    std::string text = ZlibInflate(block.substr(reader.Position()),
                                   std::min(static_cast<std::size_t>(size), room + 1));
    if (text.size() > room)
        throw EDecompressionError("the language texts are too large");
    room -= text.size();
    return text;
}

} // namespace

std::vector<std::string> LanguageTextLines(std::string_view textBlock) {
    const std::u16string text = Utf16FromLittleEndian(textBlock);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        std::u16string_view line(text.data() + start, end - start);
        if (lines.empty() && !line.empty())
            line.remove_prefix(1);
        lines.push_back(Utf16ToUtf8(line));
        if (end < text.size() && text[end] == u'\r')
            ++end;
        if (end < text.size() && text[end] == u'\n')
            ++end;
        start = end;
    }
    return lines;
}

TOrvLanguagesFile::TOrvLanguagesFile(std::string_view fileName) {
    LoadFromFile(fileName);
}

void TOrvLanguagesFile::LoadFromFile(std::string_view fileName) {
    LoadFromBytes(ReadLanguageFile(fileName));
}

void TOrvLanguagesFile::LoadFromBytes(std::string_view bytes) {
    TStreamReader reader(bytes);
    if (reader.ReadBytes(kMagic.size()) != kMagic)
        return;
    reader.ReadInt32(); // version: not interpreted
    const std::int32_t count = reader.ReadInt32();
    std::size_t room = kMaxLanguageTextSize;
    for (std::int32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<TOrvLanguagesFileItem>();
        item->Name = Cp1251ToUtf8(reader.ReadString());
        item->Id = Cp1251ToUtf8(reader.ReadString());
        const std::int32_t blockLength = reader.ReadInt32();
        if (blockLength < 0)
            throw EReadError();
        item->Position = static_cast<std::int64_t>(reader.Position());
        item->TextBlock =
            DecompressBlock(reader.ReadBytes(static_cast<std::size_t>(blockLength)), room);
        item->Texts.SetStrings(LanguageTextLines(item->TextBlock));
        Items.push_back(std::move(item));
    }
}

const TOrvLanguagesFileItem* TOrvLanguagesFile::Find(std::string_view id) const {
    for (const auto& item : Items)
        if (item->Id == id)
            return item.get();
    return nullptr;
}

} // namespace orv
