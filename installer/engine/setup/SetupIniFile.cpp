#include "installer/engine/setup/SetupIniFile.h"

#include "installer/engine/common/SetupIniValues.h"
#include "platform/text/Utf8.h"

namespace orv {

std::string TSetupIniFile::ReadString(std::string_view section, std::string_view name,
                                      std::string_view defaultValue) const {
    if (!LanguageSection.empty()) {
        // The file is read as code page 1251; its bytes given back are the UTF-8 text.
        const std::string bytes = ReadSetupLanguageValue(FileName(), LanguageSection, name);
        // Bytes that are no UTF-8 become replacement characters, as the
        // system's conversion made them.
        std::string localised;
        for (std::size_t pos = 0; pos < bytes.size();)
            Utf8Append(localised, Utf8Next(bytes, pos));
        if (!localised.empty())
            return localised;
    }
    return TIniFile::ReadString(section, name, defaultValue);
}

} // namespace orv
