#pragma once

#include "foundation/text/DateTools.h"
#include "foundation/text/FormatSettings.h"
#include "orvauto/rates/CoursesSettings.h"

#include <string>
#include <string_view>

// The download of one date's rates from the central bank into the rates cache.
namespace orv {

// What the download needs from whoever shows it: the calculator window, or
// orvcalc on the terminal.
class TCoursesDownloadUi {
public:
    virtual ~TCoursesDownloadUi() = default;
    virtual bool AskYesNo(std::string_view question) = 0;
    // The status window with its stop button, until HideStatus.
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void HideStatus() = 0;
    // Asked many times a second while the transfer runs (a window handles its
    // events here); true when the user pressed the stop button.
    virtual bool StopRequested() = 0;
    virtual void ShowInformation(std::string_view text) = 0;
};

// Where the download works: the cache folder and the program's temporary
// folder (Windows paths; the temporary folder ends in "\").
struct TCoursesDownloadPlaces {
    std::string CoursesFolder;
    std::string TempPath;
};

inline constexpr std::string_view kDownloadSucceeded = "Загрузка курсов валют прошла успешно.";
inline constexpr std::string_view kDownloadFailed = "Загрузить курсы валют не удалось.";

// host + "/scripts/XML_daily.asp?date_req=" (or the printable page's path) +
// dd/mm/yyyy.
std::string CoursesAddress(const TCoursesDownloadSettings& settings, TDateTime date);

class TCoursesDownloadHelper {
public:
    TCoursesDownloadHelper(TCoursesDownloadSettings settings, TCoursesDownloadPlaces places,
                           TFormatSettings format);

    // Asks before loading a date again, fetches the answer into the file
    // "daily.html" of the temporary folder's "CURRENCY", writes the cache file and shows
    // the success or failure message. When the user accepts the rates of
    // another date, `date` becomes that date. True when the cache file of
    // `date` exists at the end; false without a message when the user
    // declined or stopped. Errors raise their texts without the closing
    // message: EOrvError for HTTP, the transport and a page saying the date
    // has no rates, EWinError for the files.
    bool Download(TDateTime& date, TCoursesDownloadUi& ui);

private:
    // The answer's body into the file; raises EOrvError, EAbort on stop.
    void Fetch(const std::string& address, const std::string& file, TCoursesDownloadUi& ui) const;
    // Writes the cache file of the answer; false when the user declined
    // the answer's other date.
    bool StoreAnswer(const std::string& body, TDateTime& date, TCoursesDownloadUi& ui) const;

    TCoursesDownloadSettings Settings;
    TCoursesDownloadPlaces Places;
    TFormatSettings Format;
};

} // namespace orv
