#pragma once

#include <string>
#include <string_view>

// The installation an update file belongs to, found through the sections of
// "orv.ini" and the setup description ("setup.ini") of each installation.
namespace orv {

struct TUpdateInstallation {
    // With "\"; empty when no installation matches.
    std::string Directory;
    // When none matches: the text to show, naming the highest version seen
    // of the same template when there was one.
    std::string FailureText;
};

// `updateFile` is the name without its directory. An installation whose
// "Version" equals the version of the name is chosen, even when another one
// has a higher version.
TUpdateInstallation FindUpdateInstallation(std::string_view updateFile);

} // namespace orv
