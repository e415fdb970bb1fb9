/*
 * Joins numbered volumes into one file and cuts a file into such volumes. Both name volumes with
 * VolumeName and write through TPartFile, so a file appears under its final name only once it is
 * complete. When joining, a volume's length is the only sign of the end, which is why cutting
 * deletes any higher-numbered volumes left behind.
 */
#include "installer/engine/archives/Volumes.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/PartFile.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace orv {

namespace {

constexpr std::size_t kCopyBlock = 1 << 20;

// The volume's path, or nothing when it is nowhere to be found.
std::optional<std::string> FindVolume(std::string name, std::string_view target,
                                      const TVolumeRequest& request) {
    // `name` is taken by value because the request may rewrite it to wherever the host found the
    // volume.
    if (FileExists(name))
        return name;
    // For example, volume "data.z1" of target "data.arc" is also looked for as "data.z1.arc".
    if (const std::string withExtension = name + ExtractFileExt(target); FileExists(withExtension))
        return withExtension;
    if (request) {
        request(name);
        if (FileExists(name))
            return name;
    }
    return std::nullopt;
}

// Appends the whole volume; returns its length.
std::uint64_t AppendVolume(const std::string& volume, TWinFile& out, std::string_view target) {
    TWinFile in(volume, kAccessRead, kShareRead, TCreation::OpenExisting);
    std::vector<char> block(kCopyBlock);
    std::uint64_t length = 0;
    // Read errors leave as EWinError; only write errors get the target's name added here.
    while (const std::size_t got = in.Read(block.data(), block.size())) {
        try {
            out.Write(std::string_view(block.data(), got));
        } catch (const EWinError& e) {
            throw ESystemError(e.Code, std::string(e.what()) + " (" + std::string(target) + ")");
        }
        length += got;
    }
    return length;
}

// Copies `length` bytes of `in` into the new volume `volume`.
void WriteVolume(TWinFile& in, const std::string& volume, std::uint64_t length) {
    TPartFile part(volume);
    {
        // The inner block closes the part file before Commit renames it.
        TWinFile out(part.Path(), kAccessWrite, kShareNone, TCreation::CreateAlways);
        std::vector<char> block(kCopyBlock);
        while (length > 0) {
            const std::size_t got =
                in.Read(block.data(),
                        static_cast<std::size_t>(std::min<std::uint64_t>(length, block.size())));
            // A zero-byte read before `length` bytes are copied means the input ended early.
            if (got == 0)
                throw EOrvError("the file became shorter while it was cut (" + volume + ")");
            out.Write(std::string_view(block.data(), got));
            length -= got;
        }
        out.Flush();
    }
    part.Commit();
}

} // namespace

std::string VolumeName(std::string_view volumeBase, std::string_view extensionBase, int number,
                       bool twoDigits) {
    char digits[16];
    std::snprintf(digits, sizeof digits, twoDigits ? "%02d" : "%d", number);
    // Examples: ("data.arc", ".z", 3) gives "data.z3"; ".z" with 12 keeps its base and gives
    // "data.z12"; ".rn" with 10 is cut to ".r" and gives "data.r10"; with twoDigits, 3 gives
    // "data.z03".
    const std::string_view base =
        number > 9 && extensionBase.size() != 2 ? extensionBase.substr(0, 2) : extensionBase;
    return ChangeFileExt(volumeBase, std::string(base) + digits);
}

bool JoinVolumes(std::string_view volumeBase, std::string_view target,
                 std::string_view extensionBase, const TVolumeRequest& request, int first,
                 bool twoDigits) {
    // The part and its stream are made only once the first volume is found, so finding none
    // creates nothing and returns false.
    std::optional<TPartFile> part;
    std::optional<TWinFile> out;
    std::optional<std::uint64_t> firstLength;
    try {
        for (int number = first;; ++number) {
            const auto volume = FindVolume(VolumeName(volumeBase, extensionBase, number, twoDigits),
                                           target, request);
            if (!volume)
                break;
            if (!out) {
                try {
                    part.emplace(target);
                    out.emplace(part->Path(), kAccessWrite, kShareNone, TCreation::CreateAlways);
                } catch (const EWinError& e) {
                    throw ESystemError(e.Code,
                                       std::string(e.what()) + " (" + std::string(target) + ")");
                }
            }
            const std::uint64_t length = AppendVolume(*volume, *out, target);
            if (!firstLength)
                firstLength = length;
            // Each volume is appended before this comparison, including one of a different length.
            // That volume then ends the join, as the last, shorter volume does.
            if (length != *firstLength)
                break;
        }
        if (!out)
            return false;
        out->Flush();
        // Closes the output before the rename. If anything above throws, the part's destructor
        // removes the half-joined file.
        out.reset();
        part->Commit();
    } catch (const EWinError& e) {
        throw ESystemError(e.Code, std::string(e.what()) + " (" + std::string(target) + ")");
    }
    return true;
}

int CutIntoVolumes(std::string_view file, std::string_view extensionBase, std::uint64_t volumeSize,
                   int first, bool twoDigits) {
    TWinFile in(file, kAccessRead, kShareRead, TCreation::OpenExisting);
    const std::uint64_t size = in.Size();
    // Rounds up and keeps at least one volume, so an empty file still yields one empty volume. For
    // example, 2500 bytes in 1000-byte volumes gives 3 volumes of 1000, 1000 and 500 bytes. A
    // volume size of 0 gives a count of 0 and raises.
    const std::uint64_t count =
        volumeSize == 0 ? 0 : std::max<std::uint64_t>(1, (size + volumeSize - 1) / volumeSize);
    if (count == 0 || count > kMaxVolumes)
        throw EOrvError("a volume size of " + std::to_string(volumeSize) + " bytes would cut " +
                        std::string(file) + " into more than " + std::to_string(kMaxVolumes) +
                        " volumes");
    const int last = first + static_cast<int>(count) - 1;
    for (int number = first; number <= last; ++number) {
        const std::uint64_t done = static_cast<std::uint64_t>(number - first) * volumeSize;
        // Each volume reads on from where the previous one stopped in `in`.
        WriteVolume(in, VolumeName(file, extensionBase, number, twoDigits),
                    std::min(volumeSize, size - done));
    }
    // Without this step, joining a 2000-byte file cut into two 1000-byte volumes would run on into
    // an old third volume of 1000 bytes.
    for (int number = last + 1;; ++number) {
        const std::string stale = VolumeName(file, extensionBase, number, twoDigits);
        if (!FileExists(stale))
            break;
        DeleteFile(stale);
    }
    return static_cast<int>(count);
}

} // namespace orv
