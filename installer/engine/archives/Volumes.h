#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A file too large for one disk travels as volumes: its name with the
// extension replaced by a base and a running number (".z0", ".z1", ...; update
// files ".rn1", ".rn2", ..., ".r10").
namespace orv {

// Asked for a volume that is not where expected; may change the path to where
// the volume is (the engine's RequestDistrFile).
using TVolumeRequest = std::function<void(std::string& path)>;

// The name of volume `number`: `volumeBase` with its extension replaced by
// `extensionBase` and the number (two digits when `twoDigits`); above 9, a
// base that is not two characters long gives only its first two characters.
std::string VolumeName(std::string_view volumeBase, std::string_view extensionBase, int number,
                       bool twoDigits);

// Joins the volumes from number `first` on into `target`: each volume is
// looked for under its name, then that name followed by the target's
// extension, then through `request` (when given). The first volume found
// sets the length; joining goes on while every volume has exactly that
// length. The target is written beside and renamed when complete, so it is
// never seen half joined. True when at least one volume was found. A failed
// create or write raises the system's text and " (target)".
bool JoinVolumes(std::string_view volumeBase, std::string_view target,
                 std::string_view extensionBase, const TVolumeRequest& request, int first,
                 bool twoDigits);

// Cuts `file` into volumes of `volumeSize` bytes (the last one shorter or
// equal) named from number `first` on, the inverse of JoinVolumes; each is
// written beside and renamed. A volume of the next numbers left by an earlier,
// longer file is deleted so that joining stops at the last one written.
// Returns the number of volumes; raises EOrvError when that would exceed
// kMaxVolumes, EWinError when a file cannot be read or written.
constexpr int kMaxVolumes = 999;
int CutIntoVolumes(std::string_view file, std::string_view extensionBase, std::uint64_t volumeSize,
                   int first, bool twoDigits);

} // namespace orv
