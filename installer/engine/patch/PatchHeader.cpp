/*
 * Reads and writes the patch header in one fixed field order that both functions must share. The
 * reader checks the outer signature, the version range, the type text and the inner signature. It
 * skips the fields the writer sets to zero and turns a header cut short into EPatchDamaged. Names
 * are zero-terminated text.
 */
#include "installer/engine/patch/PatchHeader.h"

#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"
#include "installer/engine/patch/PatchErrors.h"

namespace orv {

namespace {

[[noreturn]] void RaiseBadSignature() {
    throw EOrvError(LangGetMessage(kRuntimeMessages, 112, "Неверная сигнатура файла обновления"));
}

// The bytes up to a zero byte, which is consumed.
std::string ReadZeroText(TStreamReader& reader) {
    // A missing terminator makes ReadByte run past the data, and ReadPatchHeader turns that read
    // error into EPatchDamaged.
    std::string text;
    for (char c = static_cast<char>(reader.ReadByte()); c != '\0';
         c = static_cast<char>(reader.ReadByte()))
        text += c;
    return text;
}

void WriteZeroText(TStreamWriter& writer, std::string_view text) {
    // Text is cut at its first zero byte, since any later bytes could not be read back: "a\0b" is
    // written as "a" and a zero.
    writer.WriteBytes(text.substr(0, text.find('\0')));
    writer.WriteByte(0);
}

} // namespace

TPatchHeader ReadPatchHeader(TStreamReader& reader) {
    try {
        TPatchHeader header;
        if (reader.ReadUInt32() != kPatchSignature)
            RaiseBadSignature();
        header.Version = reader.ReadWord();
        if (header.Version < kPatchVersionFirst || header.Version > kPatchVersionLast)
            throw EOrvError(
                LangGetMessage(kRuntimeMessages, 113, "Неподдерживаемая версия файла обновления"));
        if (ReadZeroText(reader) != "RDF")
            throw EOrvError(
                LangGetMessage(kRuntimeMessages, 114, "Неподдерживаемый тип файла обновления"));
        header.OldName = ReadZeroText(reader);
        header.NewName = ReadZeroText(reader);
        // An int32 that the writer sets to 0, read only to keep the position and never checked.
        reader.ReadInt32();
        if (reader.ReadUInt32() != kPatchHeaderSignature)
            RaiseBadSignature();
        // Two words that the writer sets to 0, read and dropped.
        reader.ReadWord();
        reader.ReadWord();
        header.OldLength = reader.ReadInt32();
        header.OldCrc = reader.ReadUInt32();
        header.NewLength = reader.ReadInt32();
        header.NewCrc = reader.ReadUInt32();
        header.NewDate = reader.ReadDouble();
        // Only the byte 1 counts as compressed, and any other value reads as false.
        header.Compressed = reader.ReadByte() == 1;
        header.Mode = reader.ReadByte();
        header.Swap = reader.ReadByte();
        return header;
    } catch (const EReadError&) {
        throw EPatchDamaged();
    }
}

void WritePatchHeader(TStreamWriter& writer, const TPatchHeader& header) {
    writer.WriteUInt32(kPatchSignature);
    writer.WriteWord(header.Version);
    WriteZeroText(writer, "RDF");
    WriteZeroText(writer, header.OldName);
    WriteZeroText(writer, header.NewName);
    // These zeros fill the fields that ReadPatchHeader skips.
    writer.WriteInt32(0);
    writer.WriteUInt32(kPatchHeaderSignature);
    writer.WriteWord(0);
    writer.WriteWord(0);
    writer.WriteInt32(header.OldLength);
    writer.WriteUInt32(header.OldCrc);
    writer.WriteInt32(header.NewLength);
    writer.WriteUInt32(header.NewCrc);
    writer.WriteDouble(header.NewDate);
    writer.WriteByte(header.Compressed ? 1 : 0);
    writer.WriteByte(header.Mode);
    writer.WriteByte(header.Swap);
}

} // namespace orv
