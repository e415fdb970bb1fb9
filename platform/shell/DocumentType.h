#pragma once

#include <string>
#include <string_view>
#include <vector>

// A document type of the Linux desktop, as the classes root made one on
// Windows: a shared MIME package names the type and its file name patterns,
// and a hidden menu entry that opens such files with a program is made the
// type's default application.
namespace orv {

struct TDocumentType {
    std::string MimeType;           // "application/x-orv-renew"
    std::string Comment;            // what the file manager calls the type
    std::vector<std::string> Globs; // "*.rnw"
    std::string Program;            // Windows path of the program that opens them
};

// Writes the package, the entry and the default below the user's data and
// configuration folders, replacing what an earlier call wrote, and starts the
// MIME database tool on the user's own "mime" folder when it is there (the
// machine setting MimeDatabaseCommand, "update-mime-database" by default).
// Raises EWinError when a file cannot be written.
void RegisterDocumentType(const TDocumentType& type);

} // namespace orv
