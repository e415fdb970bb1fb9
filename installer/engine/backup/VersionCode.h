#pragma once

#include <optional>
#include <string>
#include <string_view>

// The versions in the names of backup archives: three characters, the major
// version as one character (0 to 9, "a" = 10 up to "z" = 35) and the two
// digits of the minor version. Versions are compared in the form code
// character, ".", two digits, as ordinal text, so 10.05 ("a.05") sorts after
// 9.99.
namespace orv {

// The comparison form of a version given as "6.02" or as the code "602"
// (code characters in either case); empty when it is neither.
std::string VersionComparisonForm(std::string_view version);

struct TBackupVersions {
    std::string From; // comparison form
    std::string To;
};

// The versions a backup name stands for: 12 characters, the two characters
// of the template, six letters or digits and ".bak"; nothing for any other
// name.
std::optional<TBackupVersions> ReadBackupName(std::string_view name);

} // namespace orv
