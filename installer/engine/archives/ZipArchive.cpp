/*
 * Opens a ZIP archive through libzip and extracts or reads its members, with checks of its own.
 * The constructor reads the end record and verifies the checksum, then opens libzip on a function
 * source whose callback reads through the TArchiveInput, and then checks the members' extents.
 * Members are looked up by name with either slash. Each per-member operation runs inside
 * MemberAction, which turns failures into the member-failure message, and reads data through
 * ReadMember, which requires the exact declared size. Files are written as parts and renamed into
 * place.
 */
#include "installer/engine/archives/ZipArchive.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/ArchiveChecksum.h"
#include "installer/engine/archives/MemberFailure.h"
#include "installer/engine/archives/MemberPath.h"
#include "installer/engine/archives/PartFile.h"
#include "installer/engine/archives/ZipErrorText.h"
#include "installer/engine/archives/ZipMemberExtents.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/Drives.h"
#include "platform/system/WinError.h"

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace orv {

// libzip reads the archive through this source, so that every byte comes
// through our input (the platform's file, or memory). A failure of the input
// is kept here, because its text says more than the library's "Read error".
struct TZipSourceState {
    // Borrowed from the archive, which owns the input and sets this pointer after the checksum
    // passes.
    TArchiveInput* Input = nullptr;
    // The source's read position; libzip's reads, seeks and tells all work on it.
    std::uint64_t Position = 0;
    zip_error_t Error{};
    // Text of the last exception thrown by the input; empty until one occurs.
    std::string InputFailure;
};

namespace {

// A Deflate stream yields at most 1032 bytes per byte of data (a run of one
// byte coded at the longest length); a member declaring more is damaged or
// built to exhaust the disk.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::size_t kExtractBlock = 1 << 18;
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixLink = 0120000;
constexpr std::uint32_t kDosReparsePoint = 0x400;
constexpr std::uint32_t kOwnerReadWrite = 0600;
constexpr std::uint32_t kPermissionBits = 0777;
constexpr std::uint32_t kDefaultPermissions = 0666;

// Serves libzip's source commands from the shared state. Read, stat, seek and tell all work on
// Position and Input, and any exception from the input becomes ZIP_ER_READ with its text kept.
zip_int64_t SourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto& state = *static_cast<TZipSourceState*>(userdata);
    try {
        switch (cmd) {
        // Each open starts again at the beginning of the archive.
        case ZIP_SOURCE_OPEN:
            state.Position = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const std::size_t got =
                state.Input->ReadAt(state.Position, static_cast<char*>(data), length);
            state.Position += got;
            return static_cast<zip_int64_t>(got);
        }
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        // Reports only the total size, marking just that field as valid.
        case ZIP_SOURCE_STAT: {
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &state.Error);
            if (stat == nullptr)
                return -1;
            zip_stat_init(stat);
            stat->size = state.Input->Size();
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&state.Error, data, length);
        // zip_source_seek_compute_offset resolves libzip's request against the current position
        // and the input's size; when it cannot, it returns -1 with the error set.
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t position = zip_source_seek_compute_offset(
                state.Position, state.Input->Size(), data, length, &state.Error);
            if (position < 0)
                return -1;
            state.Position = static_cast<std::uint64_t>(position);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(state.Position);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                ZIP_SOURCE_SUPPORTS, -1);
        // Any other command, writing included, is refused.
        default:
            zip_error_set(&state.Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    } catch (const std::exception& e) {
        // Exceptions must not cross into libzip's C code, so they end here as a read error.
        state.InputFailure = e.what();
        zip_error_set(&state.Error, ZIP_ER_READ, 0);
        return -1;
    }
}

// Index keys use "/", so a name asked for with "\" finds the same member.
std::string NormalName(std::string_view name) {
    std::string normal(name);
    std::replace(normal.begin(), normal.end(), '\\', '/');
    return normal;
}

bool IsLink(zip* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Unix keeps the mode in the upper 16 bits of the external attributes; a DOS entry counts as a
    // link when its reparse-point attribute is set.
    if (system == ZIP_OPSYS_UNIX)
        return ((attributes >> 16) & kUnixTypeMask) == kUnixLink;
    return system == ZIP_OPSYS_DOS && (attributes & kDosReparsePoint) != 0;
}

// The permission bits of the member's file: those it records on Unix, without
// set-id and sticky bits, and always readable and writable for the owner (the
// engine replaces and backs up its files later); the umask still applies.
std::uint32_t MemberPermissions(zip* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Anything other than a Unix entry with a recorded mode gets 0666.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX || (attributes >> 16) == 0)
        return kDefaultPermissions;
    // For example, a recorded 04755 gives 0755, and 0444 gives 0644.
    return ((attributes >> 16) & kPermissionBits) | kOwnerReadWrite;
}

// The failure of one member: its reason becomes the member-failure message.
class EMemberFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The member's data does not match its CRC-32.
class EMemberCrcFailure : public EMemberFailure {
public:
    using EMemberFailure::EMemberFailure;
};

// A member opened for reading, closed on every path.
class TMemberReader {
public:
    // Fail throws out of the constructor, so the destructor never runs with a null File.
    TMemberReader(zip* archive, zip_uint64_t index, const TZipSourceState& source)
        : File(zip_fopen_index(archive, index, 0)), Source(source) {
        if (File == nullptr)
            Fail(zip_get_error(archive));
    }
    ~TMemberReader() { zip_fclose(File); }
    TMemberReader(const TMemberReader&) = delete;
    TMemberReader& operator=(const TMemberReader&) = delete;

    std::size_t Read(char* buffer, std::size_t count) {
        const zip_int64_t got = zip_fread(File, buffer, count);
        if (got < 0)
            Fail(zip_file_get_error(File));
        return static_cast<std::size_t>(got);
    }

private:
    // A CRC error keeps its own class, and a read error uses the input's own text in preference to
    // libzip's.
    [[noreturn]] void Fail(const zip_error_t* error) const {
        if (zip_error_code_zip(error) == ZIP_ER_CRC)
            throw EMemberCrcFailure(ZipErrorText(ZIP_ER_CRC, 0));
        if (zip_error_code_zip(error) == ZIP_ER_READ && !Source.InputFailure.empty())
            throw EMemberFailure(Source.InputFailure);
        throw EMemberFailure(ZipErrorText(zip_error_code_zip(error), zip_error_code_system(error)));
    }

    zip_file_t* File;
    const TZipSourceState& Source;
};

// Reads the member through, handing each block to `sink`, and makes sure it
// yields exactly the size it declares.
template <typename Sink>
void ReadMember(zip* archive, zip_uint64_t index, const zip_stat_t& stat,
                const TZipSourceState& source, Sink&& sink) {
    TMemberReader reader(archive, index, source);
    // One byte more than declared shows a member that yields too much.
    std::vector<char> block(
        static_cast<std::size_t>(std::min<std::uint64_t>(kExtractBlock, stat.size + 1)));
    // The block holds at most size+1 bytes, so a member declaring 0 bytes still gets a one-byte
    // block and any data it yields exceeds its size; size 100 gives a 101-byte block.
    std::uint64_t total = 0;
    while (const std::size_t got = reader.Read(block.data(), block.size())) {
        total += got;
        if (total > stat.size)
            throw EMemberFailure("распакованные данные длиннее объявленного размера");
        sink(std::string_view(block.data(), got));
    }
    // A short member fails too, so a truncated stream never passes as complete.
    if (total != stat.size)
        throw EMemberFailure("распакованные данные короче объявленного размера");
}

void CheckDeclaredSize(const zip_stat_t& stat) {
    // Stored data must be exactly its compressed size, and deflated data may declare at most 1032
    // times it: 10 compressed bytes allow up to 11351, because of integer division. Other methods
    // are not checked here.
    const bool fits = stat.comp_method == ZIP_CM_STORE ? stat.size == stat.comp_size
                      : stat.comp_method == ZIP_CM_DEFLATE
                          ? stat.size / kMaxDeflateRatio <= stat.comp_size
                          : true;
    if (!fits)
        throw EMemberFailure("объявленный размер не соответствует сжатым данным");
}

// Writes `target` beside and renames it over the old file, so that a failure
// leaves the old file (or none), never a part. The part is made anew with
// `permissions`.
template <typename Fill>
void WriteWholeFile(const std::string& target, std::uint32_t permissions, Fill&& fill) {
    // Errors in creating, writing or renaming the part all become the create-file reason.
    try {
        TPartFile part(target, permissions);
        {
            // Closed at the end of the block, before the part is renamed.
            TWinFile file(part.Path(), kAccessWrite, kShareNone, TCreation::CreateAlways);
            fill(file);
            file.Flush();
        }
        part.Commit();
    } catch (const EWinError& e) {
        throw EMemberFailure(CreateFileFailure(e.what()));
    }
}

// A failure to open the file carries its path in the message.
std::unique_ptr<TArchiveInput> OpenArchiveFile(std::string_view path) {
    try {
        return std::make_unique<TFileArchiveInput>(path);
    } catch (const EWinError& e) {
        throw ESystemError(e.Code, std::string(e.what()) + " (" + std::string(path) + ")");
    }
}

} // namespace

TZipArchive::TZipArchive(std::string_view path)
    : TZipArchive(OpenArchiveFile(path), std::string(path)) {}

// VerifyArchiveChecksum runs before libzip is given the archive, so an archive whose comment
// checksum does not match is refused before the library parses anything.
TZipArchive::TZipArchive(std::unique_ptr<TArchiveInput> input, std::string name)
    : ArchiveName(std::move(name)), Input(std::move(input)),
      EndRecord(ReadZipEndRecord(*Input, ArchiveName)),
      Source(std::make_unique<TZipSourceState>()) {
    VerifyArchiveChecksum(*Input, EndRecord);
    Source->Input = Input.get();
    zip_error_init(&Source->Error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(SourceCallback, Source.get(), &error);
    if (source != nullptr) {
        // The library's own check refuses what streaming writers leave in
        // local headers; ours follows every member to its end instead.
        Zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // On failure the source has not been taken over by an archive, so it is freed here.
        if (Zip == nullptr)
            zip_source_free(source);
    }
    if (Zip == nullptr) {
        // A read failure is reported with the input's own text when one was kept.
        const std::string text =
            zip_error_code_zip(&error) == ZIP_ER_READ && !Source->InputFailure.empty()
                ? Source->InputFailure
                : ZipErrorText(zip_error_code_zip(&error), zip_error_code_system(&error));
        zip_error_fini(&error);
        zip_error_fini(&Source->Error);
        // The error records are released before RaiseDamagedArchive reports the archive as
        // damaged.
        RaiseDamagedArchive(ArchiveName, text);
    }
    zip_error_fini(&error);
    try {
        // Checked after the open; on failure the libzip handle is discarded here, because no
        // destructor runs for a constructor that throws.
        CheckZipMemberExtents(*Input, EndRecord, ArchiveName);
    } catch (...) {
        zip_discard(Zip);
        zip_error_fini(&Source->Error);
        throw;
    }
    const zip_int64_t count = zip_get_num_entries(Zip, 0);
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        // Names libzip cannot give are left out of the index; when two members share a normalised
        // name, emplace keeps the first.
        if (const char* name = zip_get_name(Zip, index, ZIP_FL_ENC_GUESS))
            Index.emplace(NormalName(name), index);
    }
}

TZipArchive::~TZipArchive() {
    if (Zip != nullptr)
        zip_discard(Zip);
    zip_error_fini(&Source->Error);
}

// Returns the stored names in archive order, with "" for any libzip cannot give, so each position
// matches its member's index.
std::vector<std::string> TZipArchive::MemberNames() const {
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(Zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(Zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        names.emplace_back(name != nullptr ? name : "");
    }
    return names;
}

zip_uint64_t TZipArchive::Locate(std::string_view memberName) const {
    const auto found = Index.find(NormalName(memberName));
    // Needs an exact match after slash normalisation; a missing member gets the text for
    // ZIP_ER_NOENT.
    if (found == Index.end())
        throw EMemberFailure(ZipErrorText(ZIP_ER_NOENT, 0));
    return found->second;
}

zip_stat_t TZipArchive::Stat(zip_uint64_t index) const {
    zip_stat_t stat;
    if (zip_stat_index(Zip, index, 0, &stat) != 0) {
        const zip_error_t* error = zip_get_error(Zip);
        throw EMemberFailure(ZipErrorText(zip_error_code_zip(error), zip_error_code_system(error)));
    }
    return stat;
}

namespace {

// Every failure of one member becomes the member-failure message; a wrong
// CRC-32 keeps its own class, so that update files can tell it.
template <typename Action>
auto MemberAction(const std::string& archiveName, std::string_view memberName, Action&& action) {
    // Wraps the body of each member operation; errors of other classes pass through unchanged.
    try {
        return action();
    } catch (const EMemberCrcFailure& e) {
        throw EMemberCrcError(MemberFailureText(archiveName, memberName, e.what()));
    } catch (const EMemberFailure& e) {
        throw EOrvError(MemberFailureText(archiveName, memberName, e.what()));
    } catch (const EWinError& e) {
        throw EOrvError(MemberFailureText(archiveName, memberName, e.what()));
    }
}

} // namespace

std::string TZipArchive::Extract(std::string_view memberName, std::string_view baseDir) {
    return MemberAction(ArchiveName, memberName, [&] {
        // The name check, the link check and the folder creation all come before any write, so a
        // refused member leaves no file behind.
        const zip_uint64_t index = Locate(memberName);
        const zip_stat_t stat = Stat(index);
        const auto path = MemberRelPath(zip_get_name(Zip, index, ZIP_FL_ENC_GUESS));
        // For example, "docs/readme.txt" below "C:\tmp" becomes "C:\tmp\docs\readme.txt", while
        // "../x" is refused.
        if (!path)
            throw EMemberFailure("имя файла ведёт за пределы каталога распаковки");
        if (IsLink(Zip, index))
            throw EMemberFailure("ссылки из архива не распаковываются");
        const std::string target = IncludeTrailingBackslash(baseDir) + path->RelPath;
        const std::string folder = path->IsDirectory ? target : ExtractFileDir(target);
        // A folder that cannot be made is reported with the system text for path-not-found.
        if (!ForceDirectories(folder))
            throw EMemberFailure(CreateFileFailure(SysErrorMessage(kErrorPathNotFound)));
        if (path->IsDirectory)
            return target;
        WriteMember(index, stat, folder, target);
        return target;
    });
}

// The caller chooses the target, so the stored name is not turned into a path; links and folders
// are still refused.
void TZipArchive::ExtractAs(std::string_view memberName, const std::string& target) {
    MemberAction(ArchiveName, memberName, [&] {
        const zip_uint64_t index = Locate(memberName);
        const zip_stat_t stat = Stat(index);
        const char* name = zip_get_name(Zip, index, ZIP_FL_ENC_GUESS);
        const std::string_view stored = name != nullptr ? name : "";
        if (IsLink(Zip, index) || stored.ends_with('/') || stored.ends_with('\\'))
            throw EMemberFailure("ссылки и каталоги из архива не распаковываются");
        const std::string folder = ExtractFileDir(target);
        if (!ForceDirectories(folder))
            throw EMemberFailure(CreateFileFailure(SysErrorMessage(kErrorPathNotFound)));
        WriteMember(index, stat, folder, target);
    });
}

void TZipArchive::WriteMember(zip_uint64_t index, const zip_stat_t& stat, const std::string& folder,
                              const std::string& target) {
    // Both checks use declared sizes before any byte is written: a size implausible for its
    // compressed data, or one larger than the caller's free space on the folder's drive, fails at
    // once.
    CheckDeclaredSize(stat);
    if (stat.size > DiskFreeSpace(folder).FreeForCaller)
        throw EMemberFailure(CreateFileFailure(SysErrorMessage(kErrorDiskFull)));
    WriteWholeFile(target, MemberPermissions(Zip, index), [&](TWinFile& file) {
        ReadMember(Zip, index, stat, *Source, [&](std::string_view block) { file.Write(block); });
    });
    // The stored modification time is applied only when libzip reports one, and after the rename,
    // so it lands on the final file.
    if ((stat.valid & ZIP_STAT_MTIME) != 0)
        SetLastWriteTime(target, std::chrono::system_clock::from_time_t(stat.mtime));
}

std::string TZipArchive::Read(std::string_view memberName, std::size_t limit) {
    return MemberAction(ArchiveName, memberName, [&] {
        const zip_uint64_t index = Locate(memberName);
        const zip_stat_t stat = Stat(index);
        CheckDeclaredSize(stat);
        // `limit` bounds the memory used: a member declaring more is refused before the string is
        // reserved.
        if (stat.size > limit)
            throw EMemberFailure("объявленный размер слишком велик");
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(stat.size));
        ReadMember(Zip, index, stat, *Source, [&](std::string_view block) { bytes += block; });
        return bytes;
    });
}

std::string TZipArchive::ReadPrefix(std::string_view memberName, std::size_t count) {
    return MemberAction(ArchiveName, memberName, [&] {
        const zip_uint64_t index = Locate(memberName);
        // Only `count` bytes are read, so ReadMember's size checks do not apply; a shorter member
        // returns fewer bytes.
        CheckDeclaredSize(Stat(index));
        TMemberReader reader(Zip, index, *Source);
        std::string bytes(count, '\0');
        std::size_t got = 0;
        while (got < count) {
            const std::size_t read = reader.Read(bytes.data() + got, count - got);
            if (read == 0)
                break;
            got += read;
        }
        bytes.resize(got);
        return bytes;
    });
}

std::uint64_t TZipArchive::Size(std::string_view memberName) {
    return MemberAction(ArchiveName, memberName, [&] { return Stat(Locate(memberName)).size; });
}

bool TZipArchive::Contains(std::string_view memberName) const {
    // Uses the same normalised lookup as Locate, but without raising.
    return Index.find(NormalName(memberName)) != Index.end();
}

// Reads every member to its end and discards the data; the first member that fails raises with its
// name, and a CRC failure arrives here as a plain EOrvError.
void TZipArchive::Test() {
    const zip_int64_t count = zip_get_num_entries(Zip, 0);
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        const char* name = zip_get_name(Zip, index, ZIP_FL_ENC_GUESS);
        try {
            const zip_stat_t stat = Stat(index);
            CheckDeclaredSize(stat);
            ReadMember(Zip, index, stat, *Source, [](std::string_view) {});
        } catch (const EMemberFailure& e) {
            throw EOrvError(MemberFailureText(ArchiveName, name != nullptr ? name : "", e.what()));
        }
    }
}

} // namespace orv
