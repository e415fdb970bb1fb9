#pragma once

#include "foundation/text/DateTools.h"
#include "foundation/text/FormatSettings.h"

#include <string>
#include <string_view>
#include <vector>

// The programs' settings stores share one interface, the abstract ini file of
// their class library: a store only reads and writes texts, sections and keys;
// every typed value is written as the text the class library made of it and
// read back from that text, so the same value reads alike from an ini file
// and from the registry.
namespace orv {

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string fileName);
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const std::string& FileName() const { return Name; }

    // A missing value gives `defaultValue`.
    virtual std::string ReadString(std::string_view section, std::string_view name,
                                   std::string_view defaultValue) const = 0;
    virtual void WriteString(std::string_view section, std::string_view name,
                             std::string_view value) = 0;
    // The names of a section's values; of all sections.
    virtual std::vector<std::string> ReadSection(std::string_view section) const = 0;
    virtual std::vector<std::string> ReadSections() const = 0;
    // "name=value" for every value of the section.
    virtual std::vector<std::string> ReadSectionValues(std::string_view section) const;
    virtual void EraseSection(std::string_view section) = 0;
    virtual void DeleteKey(std::string_view section, std::string_view name) = 0;
    // Makes sure everything written has reached the store.
    virtual void UpdateFile() = 0;

    bool SectionExists(std::string_view section) const;
    // Names compare without case.
    bool ValueExists(std::string_view section, std::string_view name) const;

    // Decimal, or hexadecimal after "$" or "0x"; anything else (also a
    // number beyond 32 bits) gives the default.
    int ReadInteger(std::string_view section, std::string_view name, int defaultValue) const;
    void WriteInteger(std::string_view section, std::string_view name, int value);
    // "1" and "0"; read as an integer that is not 0.
    bool ReadBool(std::string_view section, std::string_view name, bool defaultValue) const;
    void WriteBool(std::string_view section, std::string_view name, bool value);
    // Up to 15 significant digits with the settings' decimal separator.
    double ReadFloat(std::string_view section, std::string_view name, double defaultValue) const;
    void WriteFloat(std::string_view section, std::string_view name, double value);
    // "DD.MM.YYYY", "H:MM:SS", and both with a blank between (the time left
    // out at midnight), with the settings' date separator.
    TDateTime ReadDate(std::string_view section, std::string_view name,
                       TDateTime defaultValue) const;
    void WriteDate(std::string_view section, std::string_view name, TDateTime value);
    TDateTime ReadTime(std::string_view section, std::string_view name,
                       TDateTime defaultValue) const;
    void WriteTime(std::string_view section, std::string_view name, TDateTime value);
    TDateTime ReadDateTime(std::string_view section, std::string_view name,
                           TDateTime defaultValue) const;
    void WriteDateTime(std::string_view section, std::string_view name, TDateTime value);
    // Bytes as upper-case hexadecimal text; reading stops at the first pair
    // that is not hexadecimal.
    std::string ReadBinaryStream(std::string_view section, std::string_view name) const;
    void WriteBinaryStream(std::string_view section, std::string_view name, std::string_view data);

    // The conventions typed values are written and read with.
    TFormatSettings FormatSettings = TFormatSettings::FromEnvironment();

private:
    std::string Name;
};

} // namespace orv
