#pragma once

#include "foundation/run/LockDirs.h"

#include <string>
#include <string_view>

// A program's private temporary directory: "~" + six characters + "~.~-~"
// in the user's temporary folder, locked while the program runs and deleted
// with everything in it when it ends.
namespace orv {

class TTempDirectory : public TLockDirectory {
public:
    // In the user's temporary folder (GetTempDir).
    TTempDirectory();
    // `base` stands for the temporary folder. The directory appears under
    // its final name only with its lock already held, so that no clean-up
    // running at the same time can take it for a stale one. A directory that
    // cannot be created or locked ends the program as Acquire does.
    explicit TTempDirectory(std::string_view base);

    // The temporary folder, with "\".
    const std::string& Base() const { return TempBase; }

private:
    std::string TempBase;
};

// The six characters of a directory name made from the text of a GUID: its
// CRC-32 without the final complement, shifted right by one bit, in base 36
// (digits, then upper-case letters), left-padded with "0".
std::string UniqueTempName(std::string_view guidText);

} // namespace orv
