/*
 * Reads and writes the shared "orv.ini" by opening a fresh TIniFile for each call.
 */
#include "foundation/settings/OrvIni.h"

#include "foundation/settings/IniFile.h"

namespace orv {

std::string ReadCommonIni(std::string_view section, std::string_view name,
                          std::string_view defaultValue) {
    // Reading with an empty default makes a stored empty value and a missing one both give
    // `defaultValue`.
    const std::string value = TIniFile(std::string(kCommonIniName)).ReadString(section, name, "");
    return value.empty() ? std::string(defaultValue) : value;
}

void WriteCommonIni(std::string_view section, std::string_view name, std::string_view value) {
    TIniFile(std::string(kCommonIniName)).WriteString(section, name, value);
}

} // namespace orv
