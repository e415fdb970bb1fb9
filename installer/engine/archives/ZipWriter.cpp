/*
 * Writes a zip archive through libzip, with every byte going through the platform's files. Each
 * TZipFileSource holds a path, the file while it is open, the error libzip asks for, and a pointer
 * to the writer's SourceFailure. ArchiveCallback serves the output archive and MemberCallback
 * serves each added file. AddFile only registers a member's source, so nothing is read until
 * Close. Close creates a part file, points the archive source at it, lets zip_close drive the
 * callbacks, then sets the checksum comment and commits the part over the target.
 */
#include "installer/engine/archives/ZipWriter.h"

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveChecksum.h"
#include "installer/engine/archives/PartFile.h"
#include "installer/engine/archives/ZipEndRecord.h"
#include "installer/engine/archives/ZipErrorText.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/Permissions.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/text/LittleEndian.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <zip.h>

namespace orv {

// libzip writes the archive and reads every member through sources of ours,
// so that all their bytes go through the platform's files on Windows paths.
// A failure of such a file is kept here, because its text (which file, and
// why) says more than the library's "Read error" or "Write error".
struct TZipFileSource {
    // For the writer's archive source this starts as the target, and Close replaces it with the
    // part file's path before anything is written.
    std::string Path;
    // Open only between ZIP_SOURCE_OPEN and ZIP_SOURCE_CLOSE, or between BEGIN_WRITE and
    // COMMIT_WRITE or ROLLBACK_WRITE.
    std::optional<TWinFile> File;
    // The error libzip receives through ZIP_SOURCE_ERROR after a command returns -1.
    zip_error_t Error{};
    // Points at the owning writer's SourceFailure, so the archive and all members share one
    // failure text.
    std::string* Failure = nullptr;
};

namespace {

constexpr int kHighestLevel = 9;
// The size of the end of central directory record without its comment, as the ZIP format defines
// it.
constexpr std::size_t kEndSize = 22;
// The offset of the comment length field within that record.
constexpr std::uint64_t kCommentLengthField = 20;
// The Unix file-type bits of a regular file, which go into the upper half of the external
// attributes.
constexpr std::uint32_t kUnixRegularFile = 0100000;
// Nobody but the owner may change what the archive gives back.
constexpr std::uint32_t kGroupOtherWrite = 0022;

std::string ZipFailure(const zip_error_t* error) {
    return ZipErrorText(zip_error_code_zip(error), zip_error_code_system(error));
}

// Runs one command of a source; a failure of our file becomes the library's
// error `code`, its text is kept for the writer's message.
template <typename Command> zip_int64_t Guarded(TZipFileSource& source, int code, Command command) {
    // Only the first failure's text is kept, with the path appended. The error code is set so that
    // libzip, after seeing -1, fetches it through ZIP_SOURCE_ERROR.
    try {
        return command();
    } catch (const std::exception& e) {
        if (source.Failure->empty())
            *source.Failure = e.what() + (" (" + source.Path + ")");
        zip_error_set(&source.Error, code, 0);
        return -1;
    }
}

zip_int64_t SeekIn(TZipFileSource& source, void* data, zip_uint64_t length) {
    // Yields null, with the error already set, when `length` does not match the argument
    // structure.
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &source.Error);
    if (args == nullptr)
        return -1;
    source.File->Seek(args->offset, args->whence);
    return 0;
}

// The commands that read a file, the same for the archive and its members:
// opened with read sharing only while the library reads it. Nothing for
// another command.
std::optional<zip_int64_t> ReadCommand(TZipFileSource& source, void* data, zip_uint64_t length,
                                       zip_source_cmd_t cmd) {
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // A new file is opened on each OPEN, so a member's file is held, with read sharing only,
        // just while libzip reads it.
        source.File.emplace(source.Path, kAccessRead, kShareRead, TCreation::OpenExisting);
        return 0;
    case ZIP_SOURCE_READ:
        return static_cast<zip_int64_t>(source.File->Read(static_cast<char*>(data), length));
    case ZIP_SOURCE_CLOSE:
        source.File.reset();
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Resolves the requested offset and whence against the current position and file size. It
        // is negative, with the error set, when the target falls outside the file.
        const zip_int64_t position = zip_source_seek_compute_offset(
            source.File->Seek(0, SEEK_CUR), source.File->Size(), data, length, &source.Error);
        if (position < 0)
            return -1;
        source.File->Seek(position);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(source.File->Seek(0, SEEK_CUR));
    case ZIP_SOURCE_ERROR:
        // Copies the kept error into libzip's buffer.
        return zip_error_to_data(&source.Error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        // No value lets the caller fall back to Unsupported.
        return std::nullopt;
    }
}

zip_int64_t Unsupported(TZipFileSource& source) {
    zip_error_set(&source.Error, ZIP_ER_OPNOTSUPP, 0);
    return -1;
}

// The archive being written: a part file beside the target.
zip_int64_t ArchiveCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto& sink = *static_cast<TZipFileSource*>(userdata);
    return Guarded(sink, ZIP_ER_WRITE, [&]() -> zip_int64_t {
        switch (cmd) {
        case ZIP_SOURCE_STAT:
            // Nothing is there yet: the library starts a new archive.
            zip_error_set(&sink.Error, ZIP_ER_READ, ENOENT);
            return -1;
        case ZIP_SOURCE_BEGIN_WRITE:
            // CreateAlways empties any file already at the path.
            sink.File.emplace(sink.Path, kAccessRead | kAccessWrite, kShareNone,
                              TCreation::CreateAlways);
            return 0;
        case ZIP_SOURCE_WRITE:
            sink.File->Write(std::string_view(static_cast<const char*>(data), length));
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE:
            return SeekIn(sink, data, length);
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(sink.File->Seek(0, SEEK_CUR));
        case ZIP_SOURCE_COMMIT_WRITE:
            // Flushed before closing, so SetChecksumComment, which reopens the file, sees every
            // byte.
            sink.File->Flush();
            sink.File.reset();
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            // The part itself goes with the writer's TPartFile.
            sink.File.reset();
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        default:
            if (const auto done = ReadCommand(sink, data, length, cmd))
                return *done;
            return Unsupported(sink);
        }
    });
}

// One member's file, read when the archive is written.
zip_int64_t MemberCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto& member = *static_cast<TZipFileSource*>(userdata);
    return Guarded(member, ZIP_ER_READ, [&]() -> zip_int64_t {
        switch (cmd) {
        case ZIP_SOURCE_STAT: {
            // A missing file or a directory raises kErrorFileNotFound. Guarded turns it into
            // ZIP_ER_READ and keeps its text with the path.
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &member.Error);
            if (stat == nullptr)
                return -1;
            const std::optional<TFileInfo> info = FileInfo(member.Path);
            if (!info || info->IsDirectory())
                throw EWinError(kErrorFileNotFound);
            zip_stat_init(stat);
            stat->size = info->Size;
            stat->mtime = std::chrono::system_clock::to_time_t(info->LastWrite);
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES: {
            // The file's own permissions, so that an executable stays one and
            // a private file private for whoever unpacks the archive.
            auto* attributes =
                ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &member.Error);
            if (attributes == nullptr)
                return -1;
            // Write permission for group and others is dropped: mode 0777 becomes 0755, and 0666
            // becomes 0644.
            const std::uint32_t mode = FilePermissions(member.Path) & ~kGroupOtherWrite;
            attributes->valid |=
                ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES;
            attributes->host_system = ZIP_OPSYS_UNIX;
            // Unix hosts keep the type and mode in the upper 16 bits. For example, 0100755 shifted
            // left by 16 bits.
            attributes->external_file_attributes = (kUnixRegularFile | mode) << 16;
            return 0;
        }
        case ZIP_SOURCE_SUPPORTS:
            // Announcing GET_FILE_ATTRIBUTES is what makes libzip ask this source for the member's
            // permissions.
            return ZIP_SOURCE_SUPPORTS_SEEKABLE |
                   zip_source_make_command_bitmap(ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
        default:
            if (const auto done = ReadCommand(member, data, length, cmd))
                return *done;
            return Unsupported(member);
        }
    });
}

} // namespace

TZipWriter::TZipWriter(std::string_view target)
    : Target(target),
      Archive(std::make_unique<TZipFileSource>(TZipFileSource{Target, {}, {}, &SourceFailure})) {
    zip_error_t error;
    zip_error_init(&error);
    // This source is not yet tied to an archive. If the open fails, libzip has not taken it, so it
    // is freed here.
    zip_source_t* source = zip_source_function_create(ArchiveCallback, Archive.get(), &error);
    if (source != nullptr) {
        Zip = zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (Zip == nullptr)
            zip_source_free(source);
    }
    if (Zip == nullptr) {
        // The text is taken before zip_error_fini releases the error.
        const std::string text = ZipFailure(&error);
        zip_error_fini(&error);
        Fail(text);
    }
}

TZipWriter::~TZipWriter() {
    // Discarding drops every pending change without writing, so nothing reaches the target.
    if (Zip != nullptr)
        zip_discard(Zip);
}

void TZipWriter::Fail(std::string_view reason) const {
    throw EOrvError(std::string(reason) + " (" + Target + ")");
}

void TZipWriter::AddFile(std::string_view sourcePath, std::string_view memberName) {
    std::string name(memberName);
    // For example, "bin\tool.exe" becomes "bin/tool.exe".
    std::replace(name.begin(), name.end(), '\\', '/');
    // The source must outlive Zip, because its callbacks receive this raw pointer until zip_close
    // or zip_discard.
    Members.push_back(std::make_unique<TZipFileSource>(
        TZipFileSource{std::string(sourcePath), {}, {}, &SourceFailure}));
    zip_source_t* source = zip_source_function(Zip, MemberCallback, Members.back().get());
    if (source == nullptr)
        Fail(ZipFailure(zip_get_error(Zip)) + ": " + name);
    const zip_int64_t index = zip_file_add(Zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // When zip_file_add fails, the source is still ours to free.
        zip_source_free(source);
        Fail(ZipFailure(zip_get_error(Zip)) + ": " + name);
    }
    if (zip_set_file_compression(Zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 kHighestLevel) != 0)
        Fail(ZipFailure(zip_get_error(Zip)));
    // Close takes the hand-written path below unless at least one member was added.
    Empty = false;
}

void TZipWriter::Close() {
    // A failure to create the part file is reported with the target's name.
    std::optional<TPartFile> part = [this] {
        try {
            return std::optional<TPartFile>(std::in_place, Target);
        } catch (const EWinError& e) {
            Fail(e.what());
        }
    }();
    // Must precede zip_close, so that BEGIN_WRITE creates the part file and not the target.
    Archive->Path = part->Path();
    if (Empty) {
        // The library writes no file for an archive without members.
        zip_discard(Zip);
        Zip = nullptr;
        TWinFile file(part->Path(), kAccessWrite, kShareNone, TCreation::CreateAlways);
        // A bare end record whose counts, offsets and comment length are all zero, which is an
        // archive with no members.
        file.Write(std::string("PK\x05\x06", 4) + std::string(kEndSize - 4, '\0'));
    } else {
        if (zip_close(Zip) != 0) {
            // A failure of one of our files is raised with its own text, which already names that
            // file, instead of libzip's generic error.
            if (!SourceFailure.empty())
                throw EOrvError(SourceFailure);
            Fail(ZipFailure(zip_get_error(Zip)));
        }
        Zip = nullptr;
    }
    try {
        // The comment is set on the part file before Commit, so the target only ever receives a
        // finished archive. Any failure here is raised with the target's name.
        SetChecksumComment(part->Path());
        part->Commit();
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}
void SetChecksumComment(std::string_view path) {
    TZipEndRecord end;
    std::uint32_t crc = 0;
    {
        TFileArchiveInput input(path);
        end = ReadZipEndRecord(input, path);
        // The file must end exactly where the comment-less end record ends; otherwise the archive
        // is reported as damaged.
        if (!end.Comment.empty() || end.RecordOffset + kEndSize != input.Size())
            RaiseDamagedArchive(path, "у архива уже есть комментарий");
        // The checksum covers the member area from byte 0 up to the central directory. The scope
        // closes the input before the file is reopened for writing.
        crc = InputCrc32(input, 0, end.CentralDirOffset);
    }
    const std::string comment = ChecksumComment(crc);
    TWinFile file(path, kAccessWrite, kShareNone, TCreation::OpenExisting);
    // The two-byte little-endian length is written in place first, and the comment is then
    // appended at the end. A 12-byte comment gives the bytes 0C 00.
    file.Seek(static_cast<std::int64_t>(end.RecordOffset + kCommentLengthField));
    std::string length;
    AppendLittleEndian(length, comment.size(), 2);
    file.Write(length);
    file.Seek(0, SEEK_END);
    file.Write(comment);
    file.Flush();
}

} // namespace orv
