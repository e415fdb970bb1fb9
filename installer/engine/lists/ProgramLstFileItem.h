#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One line of a program list file: a file of the program with where it goes,
// its length and CRC, the archive holding it, its shortcut and the flag
// letters that decide how the engine treats it.
namespace orv {

// Flag sets the engine asks for (any one of the letters counts).
inline constexpr std::string_view kKeepDistrCopyFlags = "ILRCt"; // keep a distribution copy
inline constexpr std::string_view kCheckDistrCopyFlags = "ILRC"; // check the distribution copy
inline constexpr std::string_view kReplaceAlwaysFlags = "SLCo";  // replace even keeping settings
inline constexpr std::string_view kVersionCheckedFlags = "CLv";  // replace only when newer

class TProgramLstFileItem {
public:
    using TValues = std::vector<std::pair<std::string, std::string>>;

    TProgramLstFileItem() = default;
    // Reads the line by the list file's rules: the first token is the file
    // name, then "key=value" pairs up to the first token that is not followed
    // by "=".
    explicit TProgramLstFileItem(std::string_view line);

    // Every pair in the order read, the file name first. Keys compare without
    // case; an empty value is no pair.
    const TValues& Values() const { return Pairs; }
    std::string Value(std::string_view key) const;
    // Normalises first: "Arc" gets the extension ".zip", "Dir" loses one
    // leading "/" or "\".
    void SetValue(std::string_view key, std::string_view value);

    const std::string& FileName() const { return Name; }
    const std::string& Dir() const { return Directory; }
    const std::string& St() const { return Flags; }
    const std::string& Len() const { return Length; }
    const std::string& CRC() const { return Crc; }
    const std::string& OCRC() const { return OriginalCrc; }
    const std::string& Arc() const { return Archive; }
    const std::string& Dsk() const { return Disk; }
    const std::string& Caption() const { return ShortcutCaption; }
    const std::string& SDir() const { return SourceDir; }
    const std::string& NetVersion() const { return NetFramework; }
    // Dir, "\" and the file name; the file name alone without a Dir.
    const std::string& RelPath() const { return Relative; }
    bool Deleted() const;

    // Any of the letters occurs in St (letters are case-sensitive).
    bool HasFlag(std::string_view letters) const;
    // 0 for a deleted item or a Len that is not a decimal number.
    std::int64_t ItemLength() const;
    // Caption with every run of backslashes reduced to one.
    std::string ShortcutName() const;
    // Has "C", or its Dir climbs out of the installation directory ("..\").
    bool IsCommon() const;
    // Has "L", or its Dir names a system folder.
    bool IsLocal() const;
    // Dir starts with %DAO%, %COMMONFILES%, %PROGRAMFILES%, %SYSTEM% or %WINDOWS%.
    bool HasSpecialDir() const;

    // The full path the file is installed to. Raises EOrvError for a file
    // that would land outside its folder: the system folder named by its
    // prefix, the system folder for "L", otherwise the folder that holds the
    // installation directory (where the family's common folders live).
    std::string TargetFor(std::string_view installDir) const;
    // The file's path below a distribution and below the distribution copy
    // of an installation: "..\" becomes "##\". Raises EOrvError for a name
    // that would still leave that folder.
    std::string DistrName() const;

    // Comparisons with the installed version's item (OldItem).
    bool ContentChanged() const;
    bool FlagsChanged() const;
    bool ShortcutChanged() const;

    // Checks the installed file at TargetPath (and that CheckPath exists,
    // when set) against Len and CRC; raises EOrvError with messages 67, 66 or
    // 68 of "Runtime messages".
    void Verify() const;

    // Filled by the operation that uses the item.
    std::string TargetPath;
    const TProgramLstFileItem* OldItem = nullptr;
    bool Patched = false;
    std::string CheckPath;

private:
    friend class TProgramLstFile; // compares distribution names of items it may not install

    // DistrName without the check.
    std::string UncheckedDistrName() const;
    void SetTyped(std::string_view key, const std::string& value);

    TValues Pairs;
    std::string Name;
    std::string Directory;
    std::string Flags;
    std::string Length;
    std::string Crc;
    std::string OriginalCrc;
    std::string Archive;
    std::string Disk;
    std::string ShortcutCaption;
    std::string SourceDir;
    std::string NetFramework;
    std::string Relative;
};

} // namespace orv
