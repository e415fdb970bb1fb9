/*
 * Parses and checks the text of the drives file into a TDrivesConfig, and supplies the default
 * text and the helpers that the editors use. Lines are read one by one into a Windows version, a
 * list of shares and one draft per [Drive X] section. Drafts are finished only after the whole
 * text has been read; the drives are then sorted by letter, C: is required, and substituted drives
 * take their type and access lists from their target. The first problem found raises EWinError
 * with invalid data and a message that names the file and, where there is one, the line.
 */
#include "platform/machine/DrivesFile.h"

#include "platform/machine/WindowsPath.h"
#include "platform/registry/IniText.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace orv {

namespace {

struct TTypeName {
    std::string_view Name;
    TDriveType Type;
};

// Type names are compared case-insensitively; substituted is stored as Unknown and set from its
// target's drive once all drives are known.
constexpr TTypeName kTypeNames[] = {
    {"fixed", TDriveType::Fixed},         {"removable", TDriveType::Removable},
    {"cdrom", TDriveType::CdRom},         {"network", TDriveType::Remote},
    {"substituted", TDriveType::Unknown},
};

// Reports the first mistake of the file.
class TDrivesFileError {
public:
    // Holds the file's path only for the messages; each report throws, so only the first problem
    // reaches the caller.
    explicit TDrivesFileError(const std::filesystem::path& file) : File(file.string()) {}

    [[noreturn]] void AtLine(std::size_t line, const std::string& problem) const {
        throw EWinError(kErrorInvalidData, "Ошибка в файле дисков \"" + File + "\", строка " +
                                               std::to_string(line) + ": " + problem + ".");
    }
    [[noreturn]] void InFile(const std::string& problem) const {
        throw EWinError(kErrorInvalidData,
                        "Ошибка в файле дисков \"" + File + "\": " + problem + ".");
    }

private:
    std::string File;
};

// The whole text must be decimal digits within the unsigned range: 61 gives 61, while an empty
// text, 6a, -1 and a value too large give nothing.
std::optional<unsigned> ParseNumber(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<TWindowsVersion> ParseVersion(std::string_view text) {
    std::vector<unsigned> numbers;
    while (true) {
        const std::size_t dot = text.find('.');
        const auto number = ParseNumber(text.substr(0, dot));
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    if (numbers.size() < 2 || numbers.size() > 3)
        return std::nullopt;
    return TWindowsVersion{numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0};
}

// A drive being read, with the line of each key for the messages.
struct TDriveDraft {
    // Only Letter is set while reading; FinishDrive fills in the rest from the raw values.
    TDriveEntry Entry;
    // Line of the section header, used in every message FinishDrive raises for this drive.
    std::size_t Line = 0;
    // Raw key values, each set at most once; empty when the key is absent.
    std::optional<std::string> Type, Path, Unc, Target, Acls;
};

// Without a trailing "/" ("data/", "."), so that host paths compare with it.
std::filesystem::path HostDirectory(std::string_view value, const std::filesystem::path& root) {
    // Relative values go under `root`. Normalising can leave an empty filename, so the parent is
    // taken then: with root /r, the values data/ and . become /r/data and /r, while / stays as it
    // is.
    const std::filesystem::path path(value);
    std::filesystem::path dir = (path.is_absolute() ? path : root / path).lexically_normal();
    if (!dir.has_filename() && dir != dir.root_path())
        dir = dir.parent_path();
    return dir;
}

// Checks one drive in the order Type, Path, Unc, Target, Acls and returns the finished entry; the
// first failed check raises.
TDriveEntry FinishDrive(const TDriveDraft& draft, const std::filesystem::path& root,
                        const TDrivesFileError& error) {
    TDriveEntry entry = draft.Entry;
    const std::string letter = std::string(1, entry.Letter) + ":";
    if (!draft.Type)
        error.AtLine(draft.Line, "у диска " + letter + " не указан тип (Type)");
    const auto known =
        std::find_if(std::begin(kTypeNames), std::end(kTypeNames),
                     [&](const TTypeName& t) { return SameText(t.Name, *draft.Type); });
    if (known == std::end(kTypeNames))
        error.AtLine(draft.Line, "неизвестный тип диска " + letter + " \"" + *draft.Type +
                                     "\" (fixed, removable, cdrom, network, substituted)");
    entry.Type = known->Type;
    entry.Substituted = known->Name == "substituted";
    // An empty Path counts as none, so Path= on a fixed drive fails the next check.
    if (draft.Path && !draft.Path->empty())
        entry.HostDir = HostDirectory(*draft.Path, root);
    if (entry.Type == TDriveType::Fixed && entry.HostDir.empty())
        error.AtLine(draft.Line, "у диска " + letter + " не указан каталог (Path)");
    if (entry.Type == TDriveType::Remote) {
        // Unc is normalised through UncShareName, so //srv/pub/ is stored as \\srv\pub.
        const auto unc = draft.Unc ? UncShareName(*draft.Unc) : std::nullopt;
        if (!unc)
            error.AtLine(draft.Line, "у сетевого диска " + letter +
                                         " не указано сетевое имя вида \\\\сервер\\ресурс (Unc)");
        entry.Unc = *unc;
    }
    if (entry.Substituted) {
        const auto isDriveLetter = [](char ch) {
            const int upper = UpperChar(static_cast<unsigned char>(ch));
            return upper >= 'A' && upper <= 'Z';
        };
        if (!draft.Target || draft.Target->size() < 3 || !isDriveLetter((*draft.Target)[0]) ||
            (*draft.Target)[1] != ':' || !IsPathDelimiter((*draft.Target)[2]))
            error.AtLine(draft.Line,
                         "у подставленного диска " + letter + " не указан полный путь (Target)");
        // As in SubstituteDrive, a trailing backslash is removed except on a bare root.
        entry.Target = NormalWindowsPath(*draft.Target, "");
        if (entry.Target.size() > 3 && entry.Target.back() == '\\')
            entry.Target.pop_back();
        // Only a drive pointing straight at itself is caught here; pointing at another substituted
        // drive is refused after all drives are read.
        if (entry.Target[0] == entry.Letter)
            error.AtLine(draft.Line, "диск " + letter + " подставлен сам в себя");
    }
    // Fixed and network drives keep access lists by default and the others do not; Acls=yes or
    // Acls=no, in any case, overrides that.
    entry.KeepsAcls = entry.Type == TDriveType::Fixed || entry.Type == TDriveType::Remote;
    if (draft.Acls) {
        if (SameText(*draft.Acls, "yes"))
            entry.KeepsAcls = true;
        else if (SameText(*draft.Acls, "no"))
            entry.KeepsAcls = false;
        else
            error.AtLine(draft.Line, "у диска " + letter + " Acls должно быть yes или no");
    }
    return entry;
}

// A section name must be exactly "Drive " and one letter, in any case: "drive c" gives 'C', while
// "Drive", "Drive CD" and "Drive 1" give nothing.
std::optional<char> DriveLetterOfSection(std::string_view name) {
    if (name.size() != 7 || !SameText(name.substr(0, 6), "Drive "))
        return std::nullopt;
    const char letter = static_cast<char>(UpperChar(static_cast<unsigned char>(name[6])));
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    return letter;
}

} // namespace

// The letter is upper-cased first, matching the upper-case letters the parser stores.
const TDriveEntry* TDrivesConfig::Drive(char letter) const {
    const char upper = static_cast<char>(UpperChar(static_cast<unsigned char>(letter)));
    for (const TDriveEntry& drive : Drives)
        if (drive.Letter == upper)
            return &drive;
    return nullptr;
}

// Case-insensitive match on the normalised share name; the first matching entry wins.
std::optional<std::filesystem::path> TDrivesConfig::Share(std::string_view unc) const {
    for (const auto& [name, dir] : Shares)
        if (SameText(name, unc))
            return dir;
    return std::nullopt;
}

// Normalises a \\server\share name written with either kind of separator, and with any trailing
// separators, to backslashes: //srv/pub/ gives \\srv\pub. A text shorter than five characters, a
// missing or empty server or share, or a name that IsValidFileName refuses gives nothing.
std::optional<std::string> UncShareName(std::string_view text) {
    // Stops at two characters, so a bare pair of separators is not emptied before the length
    // check.
    while (text.size() > 2 && IsPathDelimiter(text.back()))
        text.remove_suffix(1);
    if (text.size() < 5 || !IsPathDelimiter(text[0]) || !IsPathDelimiter(text[1]))
        return std::nullopt;
    text.remove_prefix(2);
    // The first separator after the two leading ones ends the server name; everything after it is
    // the share.
    const std::size_t delimiter = text.find_first_of("\\/");
    if (delimiter == 0 || delimiter == std::string_view::npos || delimiter + 1 >= text.size())
        return std::nullopt;
    const std::string_view server = text.substr(0, delimiter);
    const std::string_view share = text.substr(delimiter + 1);
    if (!IsValidFileName(server) || !IsValidFileName(share))
        return std::nullopt;
    return "\\\\" + std::string(server) + "\\" + std::string(share);
}

std::string DriveSectionName(char letter) {
    return "Drive " + std::string(1, letter);
}

// `root` is the folder that relative host directories are resolved against; `file` only names the
// file in messages.
TDrivesConfig ParseDrivesFile(std::string_view text, const std::filesystem::path& file,
                              const std::filesystem::path& root) {
    const TDrivesFileError error(file);
    TDrivesConfig config;
    std::vector<TDriveDraft> drafts;
    enum class TSection { None, Windows, Drive, Shares } section = TSection::None;
    bool versionSeen = false;
    // Upper-cased, hashed: a file with tens of thousands of shares is checked
    // in time that grows with its length.
    std::unordered_set<std::string> shares;

    // The lines are looked at where they lie, never copied: the work grows
    // with the file's length alone.
    std::size_t number = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view raw = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // The CR of a CRLF line end is dropped, so files saved with either line end parse the
        // same.
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // Every line is counted, blank and comment lines too, so the numbers in messages match the
        // file as an editor shows it.
        ++number;
        const TIniLine line = ParseIniLine(raw);
        switch (line.Kind) {
        case TIniLine::TKind::Blank:
        case TIniLine::TKind::Comment:
            continue;
        // AtLine never returns, so no case here needs a break after calling it.
        case TIniLine::TKind::Other:
            error.AtLine(number, "строка не понята: " + std::string(raw));
        case TIniLine::TKind::Section:
            if (SameText(line.Name, "Windows")) {
                section = TSection::Windows;
            } else if (SameText(line.Name, "Shares")) {
                section = TSection::Shares;
            } else if (const auto letter = DriveLetterOfSection(line.Name)) {
                // A second section for the same letter is refused even when it is written in
                // another case, since letters are stored upper-cased.
                for (const TDriveDraft& draft : drafts)
                    if (draft.Entry.Letter == *letter)
                        error.AtLine(number,
                                     "диск " + std::string(1, *letter) + ": описан второй раз");
                section = TSection::Drive;
                drafts.push_back({});
                drafts.back().Entry.Letter = *letter;
                drafts.back().Line = number;
            } else {
                error.AtLine(number, "неизвестный раздел [" + std::string(line.Name) +
                                         "] (Windows, Drive X, Shares)");
            }
            continue;
        case TIniLine::TKind::Entry:
            break;
        }
        const std::string value(line.Value);
        switch (section) {
        // A key before the first section header is an error.
        case TSection::None:
            error.AtLine(number, "значение вне раздела");
        case TSection::Windows:
            if (!SameText(line.Name, "Version"))
                error.AtLine(number, "неизвестный параметр " + std::string(line.Name));
            // A second Version line fails here too, with the same message as a malformed one.
            if (const auto version = ParseVersion(value); version && !versionSeen) {
                config.Version = *version;
                versionSeen = true;
            } else {
                error.AtLine(number, "неправильная версия Windows \"" + value + "\"");
            }
            break;
        case TSection::Shares: {
            const auto unc = UncShareName(line.Name);
            if (!unc || value.empty())
                error.AtLine(number, "ресурс задаётся строкой \\\\сервер\\ресурс=каталог");
            // Duplicates are found case-insensitively by storing the upper-cased name, so
            // \\srv\pub and \\SRV\Pub clash.
            if (!shares.insert(UpperCase(*unc)).second)
                error.AtLine(number, "ресурс " + *unc + " описан второй раз");
            // The host directory is resolved the same way as a drive's Path.
            config.Shares.emplace_back(*unc, HostDirectory(value, root));
            break;
        }
        case TSection::Drive: {
            TDriveDraft& draft = drafts.back();
            std::optional<std::string>* slot = nullptr;
            if (SameText(line.Name, "Type"))
                slot = &draft.Type;
            else if (SameText(line.Name, "Path"))
                slot = &draft.Path;
            else if (SameText(line.Name, "Unc"))
                slot = &draft.Unc;
            else if (SameText(line.Name, "Target"))
                slot = &draft.Target;
            else if (SameText(line.Name, "Acls"))
                slot = &draft.Acls;
            else
                error.AtLine(number, "неизвестный параметр " + std::string(line.Name) +
                                         " (Type, Path, Unc, Target, Acls)");
            // `slot` is always set when this is reached, since the last branch throws; a key given
            // twice is refused rather than overwritten.
            if (*slot)
                error.AtLine(number, "параметр " + std::string(line.Name) + " повторяется");
            *slot = value;
            break;
        }
        }
    }

    // Drafts are finished in file order, so the first faulty drive in the file is the one
    // reported.
    for (const TDriveDraft& draft : drafts)
        config.Drives.push_back(FinishDrive(draft, root, error));
    std::sort(config.Drives.begin(), config.Drives.end(),
              [](const TDriveEntry& a, const TDriveEntry& b) { return a.Letter < b.Letter; });
    // C: must exist and be a fixed drive of its own.
    if (!config.Drive('C') || config.Drive('C')->Type != TDriveType::Fixed ||
        config.Drive('C')->Substituted)
        error.InFile("нет постоянного диска C: (раздел [Drive C] с Type=fixed)");
    // A substituted drive takes type and access lists from the drive of its
    // target. Its target may be gone (a network drive released since), but
    // never another substituted drive, which could lead round in a circle.
    for (TDriveEntry& drive : config.Drives) {
        if (!drive.Substituted)
            continue;
        // Because no target may itself be substituted, the target's Type and KeepsAcls are already
        // final, and the order of this loop does not matter.
        const TDriveEntry* target = config.Drive(drive.Target[0]);
        if (target && target->Substituted)
            error.InFile("диск " + std::string(1, drive.Letter) +
                         ": подставлен на путь другого подставленного диска");
        // A target letter with no drive leaves the substituted drive Unknown and without access
        // lists.
        drive.Type = target ? target->Type : TDriveType::Unknown;
        drive.KeepsAcls = target && target->KeepsAcls;
    }
    return config;
}

// Text used when the drives file is missing: version 6.1, C: in the folder drive_c relative to the
// file's folder, Z: at the host root, and no shares.
std::string DefaultDrivesFileText() {
    return "; Drives of the emulated Windows machine; the format is described in DRIVES.md of\n"
           "; the programs' documentation. Host directories may be absolute or relative to\n"
           "; this folder.\n"
           "\n"
           "[Windows]\n"
           "Version=6.1\n"
           "\n"
           "[Drive C]\n"
           "Type=fixed\n"
           "Path=drive_c\n"
           "\n"
           "[Drive Z]\n"
           "Type=fixed\n"
           "Path=/\n"
           "\n"
           "[Shares]\n"
           "; \\\\server\\share=/host/directory\n";
}

} // namespace orv
