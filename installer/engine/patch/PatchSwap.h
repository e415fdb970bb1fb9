#pragma once

#include <cstdint>
#include <string>

// The swap byte of a patch: every byte equal to it becomes 0 and every 0
// becomes it. Applied twice it gives the bytes back; 0 changes nothing.
namespace orv {

void SwapPatchBytes(std::string& bytes, std::uint8_t swap);

} // namespace orv
