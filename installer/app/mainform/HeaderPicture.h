#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which picture the main window's header shows: the English or the Russian
// one built into the program, or "orvsetup.spl" beside the program, which
// replaces both and hides the portal link over the logo.
namespace orv {

inline constexpr std::string_view kHeaderRussian = "HEADER_RUS";
inline constexpr std::string_view kHeaderEnglish = "HEADER_ENG";
inline constexpr std::string_view kSplashFileName = "orvsetup.spl";

struct THeaderPicture {
    std::string Resource;   // kHeaderRussian or kHeaderEnglish
    std::string SplashFile; // the Windows path of "orvsetup.spl" when it exists
    bool PortalLink = true;
};

// `programDir` with a trailing backslash.
THeaderPicture ChooseHeaderPicture(bool hasLanguages, std::string_view currentId,
                                   std::string_view programDir);

// The folder of the running program (the run's program file), with a
// trailing backslash: where "orvsetup.spl" and the languages file lie.
std::string ProgramDirectory();

// The bytes of the replacement picture; nothing when it cannot be read or is
// larger than any header picture could reasonably be (16 MiB).
std::optional<std::string> ReadSplashPicture(const std::string& file);

} // namespace orv
