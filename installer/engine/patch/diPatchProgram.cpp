/*
 * PatchFileData reads the header and checks the old file's length and CRC, accepting a file that
 * already is the new version as up to date. Only then does it read the body. It expands and swaps
 * the old file as the mode requires, adds the blocks' sources into the diff and swaps the result
 * back. For the packed modes it rebuilds the new file from the diff, checking the length and CRC
 * at the end. ApplyPatch wraps this with file reading and an atomic write.
 */
#include "installer/engine/patch/diPatchProgram.h"

#include "foundation/core/Crc_32.h"
#include "foundation/core/StreamHelper.h"
#include "foundation/core/Zlib.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"
#include "installer/engine/patch/PackedStreams.h"
#include "installer/engine/patch/PatchBlockList.h"
#include "installer/engine/patch/PatchErrors.h"
#include "installer/engine/patch/PatchHeader.h"
#include "installer/engine/patch/PatchLimits.h"
#include "installer/engine/patch/PatchSwap.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <optional>

namespace orv {

namespace {

// Sections are read only in modes 1 and 2; Diff is the body after both lists, so block
// Destinations count from its first byte.
struct TPatchBody {
    std::vector<TPatchBlock> Sections;
    std::vector<TPatchBlock> Blocks;
    std::string Diff;
};

[[noreturn]] void RaiseUnsupportedType() {
    throw EOrvError(LangGetMessage(kRuntimeMessages, 114, "Неподдерживаемый тип файла обновления"));
}

// A negative declared length never matches any data.
bool HasLength(std::string_view data, std::int32_t length) {
    return length >= 0 && data.size() == static_cast<std::size_t>(length);
}

bool IsPacked(std::uint8_t mode) {
    return mode == kPatchDeflateMarks || mode == kPatchBookStream;
}

// Any read or inflate failure, including a stated size beyond what the header's lengths can need,
// becomes EPatchDamaged.
TPatchBody ReadBody(TStreamReader& reader, const TPatchHeader& header, std::size_t limit) {
    try {
        std::string body;
        if (header.Compressed) {
            // The stated size is checked against what the header's sizes can
            // need before anything is inflated.
            const std::int32_t size = reader.ReadInt32();
            if (size < 0 || static_cast<std::size_t>(size) > PatchBodyLimit(header, limit))
                throw EPatchDamaged();
            body = RawInflate(reader.ReadBytes(reader.Remaining()), static_cast<std::size_t>(size));
        } else {
            body = reader.ReadBytes(reader.Remaining());
        }
        TStreamReader bodyReader(body);
        TPatchBody result;
        if (IsPacked(header.Mode))
            result.Sections = ReadPatchBlockList(bodyReader, true);
        result.Blocks = ReadPatchBlockList(bodyReader, false);
        // Dropping the lists in place leaves only the diff data without a second copy.
        body.erase(0, bodyReader.Position());
        result.Diff = std::move(body);
        return result;
    } catch (const EReadError&) {
        throw EPatchDamaged();
    } catch (const EDecompressionError&) {
        throw EPatchDamaged();
    }
}

// The old file as the blocks' sources see it: the old file itself when
// neither the mode nor the swap changes it, else an expansion in `storage`.
std::string_view ExpandOld(std::string_view oldFile, const TPatchHeader& header,
                           const std::vector<TPatchBlock>& sections, std::string_view oldPath,
                           std::size_t limit, std::string& storage) {
    // Mode 1 expands an old file without marks to itself.
    const bool asItIs =
        header.Mode == kPatchPlain ||
        (header.Mode == kPatchDeflateMarks && NextDeflateMark(oldFile, 0) == oldFile.size());
    // With no expansion and no swap the old bytes are used directly, and storage stays empty.
    if (asItIs && header.Swap == 0)
        return oldFile;
    if (asItIs) {
        // A copy is needed because the swap rewrites it.
        storage = oldFile;
    } else {
        try {
            // A failure here means the installed file is damaged, not the patch, so it is reported
            // with oldPath.
            storage = ExpandPackedFile(oldFile, header.Mode, sections, header.Swap, limit).Data;
        } catch (const EReadError&) {
            throw EPackedFileDamaged(oldPath);
        } catch (const EDecompressionError&) {
            throw EPackedFileDamaged(oldPath);
        }
    }
    // Mirrors the swap MakePatch applies to its source before diffing.
    SwapPatchBytes(storage, header.Swap);
    return storage;
}

// Blocks without a source keep their diff bytes as literal output. The others add source bytes
// modulo 256. Example: diff 0xFE plus source 0x07 gives 0x05.
void AddSources(std::string& diff, std::string_view source,
                const std::vector<TPatchBlock>& blocks) {
    for (const TPatchBlock& block : blocks) {
        if (!block.Source)
            continue;
        // Each block must fit both the diff and the expanded source; the source end is summed in
        // 64 bits.
        if (block.Destination + block.Length > diff.size() ||
            std::uint64_t{*block.Source} + block.Length > source.size())
            throw EPatchDamaged();
        auto* to = reinterpret_cast<unsigned char*>(diff.data() + block.Destination);
        const auto* from = reinterpret_cast<const unsigned char*>(source.data() + *block.Source);
        for (std::uint32_t i = 0; i < block.Length; ++i)
            to[i] = static_cast<unsigned char>(to[i] + from[i]);
    }
}

} // namespace

TPatchedFile PatchFileData(std::string_view oldFile, std::string_view patch,
                           std::string_view oldPath, std::string_view newPath, std::size_t limit) {
    TStreamReader reader(patch);
    const TPatchHeader header = ReadPatchHeader(reader);

    // Computed once and used for both the old and the new version's CRC.
    const std::uint32_t oldCrc = Crc32(oldFile);
    const auto isNewVersion = [&] {
        return HasLength(oldFile, header.NewLength) && oldCrc == header.NewCrc;
    };
    // The length is checked first; a file with the new version's length and CRC is reported as up
    // to date instead of raising.
    if (!HasLength(oldFile, header.OldLength)) {
        if (isNewVersion())
            return {true, {}, 0};
        throw EOrvError(LangFormatMessage(
            kRuntimeMessages, 73, "Неверная длина исходного файла (%s)", {std::string(oldPath)}));
    }
    if (oldCrc != header.OldCrc) {
        if (isNewVersion())
            return {true, {}, 0};
        throw EOrvError(LangFormatMessage(kRuntimeMessages, 72,
                                          "Неверная контрольная сумма исходного файла (%s)",
                                          {std::string(oldPath)}));
    }
    // The tool data files' cipher chaining and padding are not known: mode 3 is refused.
    if (header.Mode != kPatchPlain && !IsPacked(header.Mode))
        RaiseUnsupportedType();

    // Read only after the old file is accepted, so an up-to-date file never has its body inflated.
    TPatchBody body = ReadBody(reader, header, limit);
    std::string storage;
    const std::string_view expanded =
        ExpandOld(oldFile, header, body.Sections, oldPath, limit, storage);
    AddSources(body.Diff, expanded, body.Blocks);
    // Undoes the swap, giving the real new bytes (or the new expansion in packed modes).
    SwapPatchBytes(body.Diff, header.Swap);

    const auto raiseWrongLength = [newPath] {
        throw EOrvError(LangFormatText(kRuntimeMessages, "74", "Неверная длина нового файла %s",
                                       {std::string(newPath)}));
    };
    TPatchedFile result;
    result.Date = header.NewDate;
    if (header.Mode == kPatchPlain) {
        result.Data = std::move(body.Diff);
    } else {
        // Building stops as soon as the file grows beyond its stated length.
        std::optional<std::string> built = BuildPackedFile(
            body.Diff, oldFile, header.Mode, body.Sections, header.Version >= kPatchVersionLzma,
            static_cast<std::size_t>(std::max(header.NewLength, 0)));
        // A null result means the build overran the declared length, which a negative declaration
        // clamps to 0.
        if (!built)
            raiseWrongLength();
        result.Data = std::move(*built);
    }
    // Covers mode 0 and a packed build that ended short of the declared length.
    if (!HasLength(result.Data, header.NewLength))
        raiseWrongLength();
    if (Crc32(result.Data) != header.NewCrc)
        throw EOrvError(LangFormatText(kRuntimeMessages, "300",
                                       "Неверная контрольная сумма нового файла %s",
                                       {std::string(newPath)}));
    return result;
}

int ApplyPatch(std::string_view oldPath, std::string_view newPath, std::string_view patch) {
    if (patch.empty()) {
        // Full paths are compared case-insensitively, so the same file under another spelling is
        // not copied onto itself.
        if (!SameText(FullWindowsPath(oldPath), FullWindowsPath(newPath))) {
            ForceDirs(ExtractFileDir(newPath));
            CopyFile(oldPath, newPath, false);
        }
        return 0;
    }
    const std::string oldFile =
        TWinFile(oldPath, kAccessRead, kShareRead, TCreation::OpenExisting).ReadAll();
    const TPatchedFile patched = PatchFileData(oldFile, patch, oldPath, newPath);
    // The up-to-date result makes ApplyPatch return 1 without touching newPath.
    if (patched.UpToDate)
        return 1;
    ForceDirs(ExtractFileDir(newPath));
    WriteFileAtomically(newPath, patched.Data);
    // A zero date leaves the time the write gave the file.
    if (patched.Date != 0)
        SetLastWriteTime(newPath, LocalDateTimeToTime(patched.Date));
    return 0;
}

} // namespace orv
