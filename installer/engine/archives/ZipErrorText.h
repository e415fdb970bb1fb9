#pragma once

#include <string>

// The archive library's failures in the programs' words.
namespace orv {

// The text for a libzip error code (ZIP_ER_*); the library's own text for the
// codes we have no words of our own for.
std::string ZipErrorText(int zipError, int systemError);

} // namespace orv
