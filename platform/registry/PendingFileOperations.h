#pragma once

#include <string>
#include <string_view>

// "Replace at the next restart" (MoveFileEx with delay until reboot): the
// operations wait in the machine hive, in the value PendingFileRenameOperations
// of the session manager's key as Windows kept them, beside the boot id of the
// host at the time. The first program of the family that starts after the host
// rebooted (a new boot id) carries them out.
namespace orv {

// Records moving `source` over `target`, both stored as full paths (a relative
// one is taken from the current directory now); an empty target deletes the
// source. Raises EWinError when the hive cannot be written.
void MoveFileAtRestart(std::string_view source, std::string_view target);

// Carries out the recorded operations when the host booted since they were
// recorded; each that fails is dropped, as Windows did. Every program calls it
// at start; never raises.
void CarryOutPendingFileOperations();
// The same for a given boot id.
void CarryOutPendingFileOperations(std::string_view currentBootId);

// The host's boot id (/proc/sys/kernel/random/boot_id); empty when unknown.
std::string HostBootId();

} // namespace orv
