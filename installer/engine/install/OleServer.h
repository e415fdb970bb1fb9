#pragma once

#include <string>

namespace orv {

// Registers (or unregisters) an OLE server. Its own code does that: a
// program's "/regserver" switch, a library's entry point or a type library;
// only programs that run here can do it, anything else raises message 169
// with the file.
void RegisterOleServer(const std::string& file, bool unregister);

} // namespace orv
