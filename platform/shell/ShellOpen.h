#pragma once

#include <string_view>

// ShellExecute's "open" for documents: the desktop's file associations stand
// in for Windows' own.
namespace orv {

// Opens a document (a Windows path, or a URL such as "mailto:...") with its
// associated application: the command of the machine setting "OpenCommand"
// (default "xdg-open") with the document's host file, or the URL, appended as
// one more argument. A bare command name is taken from the host's PATH only.
// A program that runs here is started itself. True when the document was
// handed over: the opener ended successfully, or still runs after a few
// seconds.
bool OpenDocument(std::string_view document);

// Starts a program of this host (a Windows path) with a document (a Windows
// path) as its one argument, given as the document's host file: the only name
// such a program understands. False when the program cannot be started.
bool StartProgramWithDocument(std::string_view program, std::string_view document);

} // namespace orv
