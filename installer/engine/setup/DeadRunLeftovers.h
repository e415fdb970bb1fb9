#pragma once

#include <string_view>

// A run killed half way (kill -9, a power cut) leaves the parts it was
// writing beside their targets (FileBeside). The next engine operation on
// the same folders removes them before it writes anything, so that after
// any kill and one more run the installation holds no stray file. Parts that
// a live run of ours is writing right now stay, and so does every file that
// merely looks like one.
namespace orv {

class TOrvSetup;

// The folders the engine's operation works on: the installation's tree
// (with "DISTR\" and "$BACKUP$\"), the folders of the program lists' targets
// outside it (system folders, the sibling "COMMON"), the folders of the
// family's records, and `alsoIn` when given (a distribution being built).
// Never raises: a folder that cannot be looked at is left as it is.
void RemoveDeadRunLeftovers(const TOrvSetup& engine, std::string_view alsoIn = {});

} // namespace orv
