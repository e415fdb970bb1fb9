#pragma once

#include <string>
#include <string_view>

// Small system services of the programs besides files and the shell.
namespace orv {

// Whether Windows File Protection guards the file. No system file of this
// platform is guarded that way, so always false, as on a Windows without
// "sfc.dll".
bool IsProtectedSystemFile(std::string_view path);

// Saves a compressed resource as a file: the resource begins with a 4-byte
// value that is skipped, the rest is raw Deflate data. False on any error
// (damaged data included), and then no file is left behind.
bool ExtractRawResource(std::string_view resource, std::string_view fileName);

// A new GUID as 32 lower-case hexadecimal digits.
std::string NewGuidText();

} // namespace orv
