#pragma once

#include "foundation/settings/CustomIniFile.h"

// An ini file read and written through the private-profile functions: every
// call reads the file afresh, and every write is complete when it returns.
namespace orv {

class TIniFile : public TCustomIniFile {
public:
    // A name without a directory is the Windows directory's file.
    explicit TIniFile(std::string fileName);

    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const override;
    // Raise ESystemError with the system's text and the file name.
    void WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    std::vector<std::string> ReadSection(std::string_view section) const override;
    std::vector<std::string> ReadSections() const override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view name) override;
    void UpdateFile() override;
};

} // namespace orv
