#pragma once

#include <string>
#include <string_view>

// A file the engine writes (an extracted member, a joined file, an archive)
// is written as a part beside its target and renamed over it when complete,
// so the target is never seen half written.
namespace orv {

// The part's name: the target's followed by ".part~".
std::string PartFileName(std::string_view target);

// Removes a part left by a failure; a part that cannot be removed stays
// (the failure being reported matters more).
void DeletePartFile(const std::string& part);

} // namespace orv
