#include "installer/engine/archives/ZipWriter.h"

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveChecksum.h"
#include "installer/engine/archives/PartFile.h"
#include "installer/engine/archives/ZipEndRecord.h"
#include "installer/engine/archives/ZipErrorText.h"
#include "platform/files/FileOperations.h"
#include "platform/files/WinFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/LittleEndian.h"

#include <algorithm>
#include <zip.h>

namespace orv {

namespace {

constexpr int kHighestLevel = 9;
constexpr std::size_t kEndSize = 22;
constexpr std::uint64_t kCommentLengthField = 20;

std::string ZipFailure(const zip_error_t* error) {
    return ZipErrorText(zip_error_code_zip(error), zip_error_code_system(error));
}

} // namespace

TZipWriter::TZipWriter(std::string_view target) : Target(target), Part(PartFileName(target)) {
    int error = 0;
    Zip = zip_open(HostPath(Part).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (Zip == nullptr) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const std::string text = ZipFailure(&details);
        zip_error_fini(&details);
        Fail(text);
    }
}

TZipWriter::~TZipWriter() {
    if (Zip != nullptr) {
        zip_discard(Zip);
        DeletePartFile(Part);
    }
}

void TZipWriter::Fail(std::string_view reason) const {
    throw EOrvError(std::string(reason) + " (" + Target + ")");
}

void TZipWriter::AddFile(std::string_view sourcePath, std::string_view memberName) {
    std::string name(memberName);
    std::replace(name.begin(), name.end(), '\\', '/');
    zip_source_t* source = zip_source_file(Zip, HostPath(sourcePath).c_str(), 0, -1);
    if (source == nullptr)
        throw EOrvError(ZipFailure(zip_get_error(Zip)) + " (" + std::string(sourcePath) + ")");
    const zip_int64_t index = zip_file_add(Zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        Fail(ZipFailure(zip_get_error(Zip)) + ": " + name);
    }
    if (zip_set_file_compression(Zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 kHighestLevel) != 0)
        Fail(ZipFailure(zip_get_error(Zip)));
    Empty = false;
}

void TZipWriter::Close() {
    if (Empty) {
        // The library writes no file for an archive without members.
        zip_discard(Zip);
        Zip = nullptr;
        TWinFile file(Part, kAccessWrite, kShareNone, TCreation::CreateAlways);
        file.Write(std::string("PK\x05\x06", 4) + std::string(kEndSize - 4, '\0'));
    } else {
        if (zip_close(Zip) != 0) {
            const std::string text = ZipFailure(zip_get_error(Zip));
            Fail(text);
        }
        Zip = nullptr;
    }
    try {
        SetChecksumComment(Part);
        MoveFile(Part, Target, true);
    } catch (const std::exception& e) {
        DeletePartFile(Part);
        Fail(e.what());
    }
}

void SetChecksumComment(std::string_view path) {
    TZipEndRecord end;
    std::uint32_t crc = 0;
    {
        TFileArchiveInput input(path);
        end = ReadZipEndRecord(input, path);
        if (!end.Comment.empty() || end.RecordOffset + kEndSize != input.Size())
            RaiseDamagedArchive(path, "у архива уже есть комментарий");
        crc = InputCrc32(input, 0, end.CentralDirOffset);
    }
    const std::string comment = ChecksumComment(crc);
    TWinFile file(path, kAccessWrite, kShareNone, TCreation::OpenExisting);
    file.Seek(static_cast<std::int64_t>(end.RecordOffset + kCommentLengthField));
    std::string length;
    AppendLittleEndian(length, comment.size(), 2);
    file.Write(length);
    file.Seek(0, SEEK_END);
    file.Write(comment);
    file.Flush();
}

} // namespace orv
