#pragma once

#include "foundation/settings/CustomIniFile.h"

#include <string>
#include <string_view>

// The maker's lines of the about dialog and the header's portal links:
// settings of section "About", with neutral values until a maker names itself.
namespace orv {

inline constexpr std::string_view kAboutSection = "About";

struct TAboutInfo {
    std::string Maker;      // the line naming the maker, before the years
    std::string Years;      // "2004-2014"
    std::string Developers; // hidden when empty
    std::string Address;    // postal address
    std::string Phone;      // telephone line
    std::string PortalUrl;  // the information portal (web browser)
    std::string PortalName;
    std::string FilesUrl;  // programs and updates (file-transfer client)
    std::string SalesName; // department display name and its address
    std::string SalesMail;
    std::string SupportName;
    std::string SupportMail;
};

TAboutInfo ReadAboutInfo(const TCustomIniFile& ini);

// "mailto:" with the department's display name and address; blanks of the
// address line are sent as "%20".
std::string DepartmentMailto(std::string_view displayName, std::string_view address);

} // namespace orv
