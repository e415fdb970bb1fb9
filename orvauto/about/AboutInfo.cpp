/*
 * Reads the about-dialog fields from the About section, each with its own fallback text. It also
 * builds the mailto link used for a department's name and address.
 */
#include "orvauto/about/AboutInfo.h"

namespace orv {

// Every key has a fallback, so a missing section still yields a full set; only Developers falls
// back to empty.
TAboutInfo ReadAboutInfo(const TCustomIniFile& ini) {
    const std::string_view s = kAboutSection;
    TAboutInfo info;
    info.Maker = ini.ReadString(s, "Maker", "Разработчик программы");
    info.Years = ini.ReadString(s, "Years", "2004-2014");
    info.Developers = ini.ReadString(s, "Developers", "");
    info.Address = ini.ReadString(s, "Address", "Почтовый адрес не указан");
    info.Phone = ini.ReadString(s, "Phone", "Телефон не указан");
    info.PortalUrl = ini.ReadString(s, "PortalUrl", "https://example.org/");
    info.PortalName = ini.ReadString(s, "PortalName", "Информационный портал");
    info.FilesUrl = ini.ReadString(s, "FilesUrl", "ftp://example.org/pub/");
    info.SalesName = ini.ReadString(s, "SalesName", "Отдел продаж");
    info.SalesMail = ini.ReadString(s, "SalesMail", "sales@example.org");
    info.SupportName = ini.ReadString(s, "SupportName", "Техническая поддержка");
    info.SupportMail = ini.ReadString(s, "SupportMail", "support@example.org");
    return info;
}

std::string DepartmentMailto(std::string_view displayName, std::string_view address) {
    const std::string line = std::string(displayName) + " <" + std::string(address) + ">";
    std::string link = "mailto:";
    // Only blanks are escaped; angle brackets and every other character pass unchanged. For
    // example, name "A B" and address "x" give "mailto:A%20B%20<x>".
    for (char c : line) {
        if (c == ' ')
            link += "%20";
        else
            link += c;
    }
    return link;
}

} // namespace orv
