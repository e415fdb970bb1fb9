#pragma once

#include "foundation/settings/IniFile.h"

#include <string>

// The reader of a setup description: a value of the current language's
// section (UTF-8 whatever the file's code page) wins over the value of the
// section asked for, whatever that section is; typed reads go through it too.
namespace orv {

class TSetupIniFile : public TIniFile {
public:
    using TIniFile::TIniFile;

    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const override;

    // The current language's identifier ("$00000419"); empty: none.
    std::string LanguageSection;
};

} // namespace orv
