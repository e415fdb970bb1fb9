#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"
#include "installer/engine/lists/ProgramLstFileItem.h"
#include "platform/machine/PathMapping.h"
#include "platform/machine/WindowsPath.h"
#include "platform/text/PrintableName.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextReplace.h"

#include <array>
#include <optional>

// Where the file of a list item goes. The list comes with a distribution, so
// its names are outside input: a target is checked to stay in its folder
// before anyone writes to it.
namespace orv {

namespace {

struct TSpecialPrefix {
    std::string_view Prefix;
    std::string (*Folder)();
};

std::string DataAccessFolder() {
    return ExcludeTrailingBackslash(GetDataAccessDir());
}

constexpr std::array<TSpecialPrefix, 5> kSpecialPrefixes = {{
    {"%DAO%", DataAccessFolder},
    {"%COMMONFILES%", GetCommonFilesDir},
    {"%PROGRAMFILES%", GetProgramFilesDir},
    {"%SYSTEM%", GetSystemDir},
    {"%WINDOWS%", GetWindowsDir},
}};

std::optional<TSpecialPrefix> SpecialPrefixOf(std::string_view dir) {
    if (dir.empty() || dir.front() != '%')
        return std::nullopt;
    for (const TSpecialPrefix& special : kSpecialPrefixes)
        if (dir.size() >= special.Prefix.size() &&
            SameText(dir.substr(0, special.Prefix.size()), special.Prefix))
            return special;
    return std::nullopt;
}

// Whether the full form of `path` lies below the full form of `folder`, as
// the file functions will resolve both ("..", "/", trailing dots).
bool LiesBelow(std::string_view path, std::string_view folder) {
    const TWindowsPathParts inner = SplitFullPath(FullWindowsPath(path));
    const TWindowsPathParts outer = SplitFullPath(FullWindowsPath(folder));
    if (!SameText(inner.Root, outer.Root) || inner.Components.size() <= outer.Components.size())
        return false;
    for (std::size_t i = 0; i < outer.Components.size(); ++i)
        if (!SameText(inner.Components[i], outer.Components[i]))
            return false;
    return true;
}

// The text of the target must also keep the folder in front: the "..\"
// collapse below works on the text and must not eat into the folder.
std::string CheckedTarget(std::string target, std::string_view folder) {
    const std::string front = IncludeTrailingBackslash(folder);
    if (target.size() <= front.size() || !SameText(target.substr(0, front.size()), front) ||
        !LiesBelow(target, folder))
        throw EOrvError(LangFormatText(kRuntimeMessages, "TargetOutsideFolder",
                                       "Файл \"%s\" не может быть установлен вне каталога \"%s\"",
                                       {PrintableName(target), PrintableName(folder)}));
    return target;
}

// "C:\P\A\..\B.exe" becomes "C:\P\B.exe": every "..\" from the third
// character on takes the folder before it along.
void CollapseParentFolders(std::string& path) {
    for (std::size_t pos = path.find("..\\"); pos != std::string::npos && pos >= 2;
         pos = path.find("..\\")) {
        const std::size_t previous = path.rfind('\\', pos - 2);
        const std::size_t start = previous == std::string::npos ? 0 : previous + 1;
        path.erase(start, pos + 3 - start);
    }
}

} // namespace

bool TProgramLstFileItem::HasSpecialDir() const {
    return SpecialPrefixOf(Dir()).has_value();
}

std::string TProgramLstFileItem::TargetFor(std::string_view installDir) const {
    if (const auto special = SpecialPrefixOf(Dir())) {
        const std::string folder = special->Folder();
        std::string target = IncludeTrailingBackslash(folder);
        const std::string_view rest = std::string_view(Dir()).substr(special->Prefix.size());
        if (rest.size() > 1 && rest.front() == '\\')
            target += IncludeTrailingBackslash(rest.substr(1));
        return CheckedTarget(target + FileName(), folder);
    }
    if (HasFlag("L")) {
        const std::string folder = GetSystemDir();
        return CheckedTarget(IncludeTrailingBackslash(folder) + FileName(), folder);
    }
    std::string target = IncludeTrailingBackslash(installDir) + Relative;
    CollapseParentFolders(target);
    return CheckedTarget(std::move(target), ExtractFileDir(ExcludeTrailingBackslash(installDir)));
}

std::string TProgramLstFileItem::UncheckedDistrName() const {
    if (HasSpecialDir())
        return FileName();
    std::string name = Relative;
    ReplaceAll(name, "..\\", "##\\");
    return name;
}

std::string TProgramLstFileItem::DistrName() const {
    const std::string name = UncheckedDistrName();
    constexpr std::string_view kProbe = "C:\\DISTR";
    if (name.empty() || !LiesBelow(std::string(kProbe) + "\\" + name, kProbe))
        throw EOrvError(LangFormatText(kRuntimeMessages, "DistrNameOutsideFolder",
                                       "Недопустимое имя файла дистрибутива: \"%s\"",
                                       {PrintableName(name)}));
    return name;
}

} // namespace orv
