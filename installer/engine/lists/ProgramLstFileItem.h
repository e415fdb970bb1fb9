#pragma once

#include <array>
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
    static constexpr std::size_t kMaxPairs = 64;
    using TValues = std::vector<std::pair<std::string, std::string>>;

    TProgramLstFileItem() = default;
    // Reads the line by the list file's rules: the first token is the file
    // name, then "key=value" pairs up to the first token that is not followed
    // by "=". A line holds at most kMaxPairs different keys (a real one has a
    // dozen); reading stops before one more, so that work stays linear.
    explicit TProgramLstFileItem(std::string_view line);

    // Every pair in the order read, the file name first. Keys compare without
    // case; an empty value is no pair.
    const TValues& Values() const { return Pairs; }
    std::string Value(std::string_view key) const;
    // Normalises first: "Arc" gets the extension ".zip", "Dir" loses one
    // leading "/" or "\".
    void SetValue(std::string_view key, std::string value);

    const std::string& FileName() const { return Field(kFileName); }
    const std::string& Dir() const { return Field(kDir); }
    const std::string& St() const { return Field(kSt); }
    const std::string& Len() const { return Field(kLen); }
    const std::string& CRC() const { return Field(kCrc); }
    const std::string& OCRC() const { return Field(kOcrc); }
    const std::string& Arc() const { return Field(kArc); }
    const std::string& Dsk() const { return Field(kDsk); }
    const std::string& Caption() const { return Field(kCaption); }
    const std::string& SDir() const { return Field(kSDir); }
    const std::string& NetVersion() const { return Field(kNetVersion); }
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
    friend class TDistrNameIndex; // compares distribution names of items it may not install

    // DistrName without the check.
    std::string UncheckedDistrName() const;

    // The keys with a meaning of their own, found in the pairs by index
    // rather than copied: a list holds thousands of items.
    enum TField : std::uint8_t {
        kFileName,
        kDir,
        kSt,
        kLen,
        kCrc,
        kOcrc,
        kArc,
        kDsk,
        kCaption,
        kSDir,
        kNetVersion,
        kFieldCount,
        kNoField = kFieldCount
    };
    static TField FieldOf(std::string_view key);
    const std::string& Field(TField field) const;
    void IndexFields();

    TValues Pairs;
    std::array<std::int32_t, kFieldCount> Index = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::string Relative;
};

} // namespace orv
