#pragma once

#include "foundation/localisation/OrvLanguagesFile.h"

#include <iosfwd>
#include <string>
#include <vector>

// Language files made from and turned back into plain UTF-8 ini texts, one
// per language, so that translators work on text.
namespace orv {

struct TLanguageSource {
    std::string Name; // written in code page 1251
    std::string Id;   // "$" and eight upper-case hexadecimal digits
    std::string Text; // UTF-8 ini text; a leading UTF-8 byte-order mark is dropped
};

// The bytes of a language file. Raises EOrvError naming the fault for an
// identifier of the wrong form or used twice, a name that code page 1251
// cannot hold, or a text that is not UTF-8.
std::string BuildLanguageFile(const std::vector<TLanguageSource>& languages);

// The UTF-8 text of a language as a translator wrote it: the byte-order mark
// that the programs drop is left out.
std::string LanguageSourceText(const TOrvLanguagesFileItem& item);

// The command line of the tool (without the program name): "build", "list"
// and "dump". Returns the exit status: 0, or 1 after a message on `err`.
int RunOrvLng(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace orv
