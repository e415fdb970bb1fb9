#pragma once

#include <string>
#include <string_view>

// Bringing the installer into the work folder: copied from a folder with its
// language file and header picture, or unpacked from "orvsetup.zip".
namespace orv {

// The failure of a system call as the programs' run-time library told it:
// "Системная ошибка.  Код: %d.\r\n%s".
std::string SystemErrorText(int code);

// Copies `installer` into `workDir` under its own name, replacing, and the
// files of its name with ".lng" and ".spl" beside it where they exist (their
// failures are ignored). Returns the copy. A failed copy of the installer
// raises ESystemError with SystemErrorText.
std::string CopyInstaller(std::string_view installer, std::string_view workDir);

// Opens the archive (its checksum comment checked) and extracts the
// installer and its ".lng" and ".spl" files, each when present, into
// `workDir`. Returns the installer now in `workDir`, or empty. Raises the
// archive's messages ("Неверная контрольная сумма файла", damage).
std::string ExtractInstaller(std::string_view archive, std::string_view workDir);

} // namespace orv
