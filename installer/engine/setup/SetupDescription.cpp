/*
 * Builds a TSetupDescription from a setup description file and works out the proposed installation
 * directory. ReadSetupDescriptionFile reads through TSetupIniFile with the language section set,
 * so a value found in that section wins. It checks the four required values before it reads the
 * rest. The defaults of the other values come from runtime messages, the product type table and
 * the maker constants. DefaultInstallDirFor turns DefaultDir into DefaultInstallDir.
 */
#include "installer/engine/setup/SetupDescription.h"

#include "foundation/core/Errors.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"
#include "installer/engine/common/ProductTypes.h"
#include "installer/engine/setup/MakerInfo.h"
#include "installer/engine/setup/SetupIniFile.h"
#include "platform/files/Files.h"
#include "platform/text/TextTrim.h"

namespace orv {

namespace {

// A runtime message in the current language, or the default text when there is none.
std::string Message(int number, std::string_view defaultText) {
    return LangGetMessage(kRuntimeMessages, number, defaultText);
}

} // namespace

TSetupDescription ReadSetupDescriptionFile(const std::string& setupIni,
                                           const std::string& languageSection) {
    if (!FileExists(setupIni))
        throw EOrvError(
            LangFormatMessage(kRuntimeMessages, 118, "Файл \"%s\" не найден", {setupIni}));
    TSetupIniFile ini(setupIni);
    ini.LanguageSection = languageSection;
    TSetupDescription d;
    // The first entry of [Products] names the section that holds every other value, so s refers to
    // it from here on.
    d.ProductSection = ini.ReadString("Products", "Product1", "");
    const std::string& s = d.ProductSection;
    d.ProductName = ini.ReadString(s, "ProductName1", "");
    d.Version = ini.ReadString(s, "Version", "");
    d.FilesLst = ini.ReadString(s, "FilesLst", "");
    // The file is rejected with message 122 before any optional value is read, when the section
    // name or any of the three values is empty or when the named section does not exist.
    if (s.empty() || !ini.SectionExists(s) || d.ProductName.empty() || d.Version.empty() ||
        d.FilesLst.empty())
        throw EOrvError(LangFormatMessage(kRuntimeMessages, 122, "Неправильный формат файл \"%s\"",
                                          {setupIni}));
    d.TargetGroup = ini.ReadString(s, "TargetGroup", "ORV");
    // With no DefaultDir, the default is "\" + group + "\" + section. For group "ORV" and a
    // section "Prod", this gives "\ORV\Prod".
    d.DefaultDir = ini.ReadString(s, "DefaultDir", "\\" + d.TargetGroup + "\\" + s);
    d.DefaultInstallDir = DefaultInstallDirFor(d.DefaultDir);
    d.MainFile = ini.ReadString(s, "MainFile", "");
    d.Comments = ini.ReadString(s, "Comments", "");
    d.Tmpl = ini.ReadString(s, "Tmpl", "");
    d.BeforeInstall = ini.ReadString(s, "BeforeInstall", "");
    d.BeforeInstallInfo =
        ini.ReadString(s, "BeforeInstallInfo", Message(106, "Подготовка установки программы"));
    d.AfterInstall = ini.ReadString(s, "AfterInstall", "");
    d.AfterInstallInfo =
        ini.ReadString(s, "AfterInstallInfo", Message(104, "Завершение установки программы"));
    d.BeforeDelete = ini.ReadString(s, "BeforeDelete", "");
    d.BeforeDeleteInfo =
        ini.ReadString(s, "BeforeDeleteInfo", Message(105, "Подготовка удаления программы"));
    const TProductTypeTable products;
    // The web page of the product type found by the section's name serves as the default Url.
    d.Url = ini.ReadString(s, "Url", products.WebPage(products.IndexOf(s)));
    d.Publisher = ini.ReadString(s, "Publisher", Message(120, kMakerCompany));
    d.HelpTelephone = ini.ReadString(s, "HelpTelephone", Message(121, kMakerTelephone));
    d.URLInfoAbout = ini.ReadString(s, "URLInfoAbout", kMakerWebSite);
    // HelpLink and URLUpdateInfo fall back to the Url read above, so Url must be read before them.
    d.HelpLink = ini.ReadString(s, "HelpLink", d.Url);
    d.URLUpdateInfo = ini.ReadString(s, "URLUpdateInfo", d.Url);
    d.GenDistrBeforeUpgrade = ini.ReadBool(s, "GenDistrBeforeUpgrade", false);
    d.GenDistrAfterUpgrade = ini.ReadBool(s, "GenDistrAfterUpgrade", false);
    d.UnregOleFiles = ini.ReadBool(s, "UnregOleFiles", false);
    return d;
}

std::string DefaultInstallDirFor(std::string_view defaultDir) {
    const std::string dir(Trim(defaultDir));
    // An empty directory is returned as it is. So is one that already contains "Program Files",
    // matched case-sensitively.
    if (dir.empty() || dir.find("Program Files") != std::string::npos)
        return dir;
    const std::string programFiles = ExcludeTrailingBackslash(GetProgramFilesDir());
    const std::size_t slash = programFiles.find('\\');
    // The drive is dropped by keeping everything from the first backslash on: "C:\Program Files"
    // gives "\Program Files". A path without a backslash gives an empty start.
    std::string result = slash == std::string::npos ? std::string() : programFiles.substr(slash);
    // A separator is added only when dir lacks a leading one. Both "ORV\Prod" and "\ORV\Prod" give
    // "\Program Files\ORV\Prod".
    if (dir.front() != '\\')
        result += '\\';
    return result + dir;
}

} // namespace orv
