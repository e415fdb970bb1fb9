/*
 * Downloads one date's currency rates from the central bank's site into the rates cache folder.
 * Download checks the cache first and asks before replacing a file. Fetch then streams the HTTP
 * answer into a temporary file while the status window is shown. StoreAnswer parses that file as
 * XML or as the printable page and writes the cache file. The settings choose the address, the
 * parser and the proxy, and the UI object answers questions and reports a stop. The date is passed
 * by reference because the answer may be for another date, which the user can accept.
 */
#include "orvauto/rates/CoursesDownload.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "orvauto/rates/CoursesCache.h"
#include "orvauto/rates/CoursesHtml.h"
#include "orvauto/rates/CoursesXml.h"
#include "orvauto/rates/SystemProxy.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/net/HttpClient.h"
#include "platform/text/CodePage1251.h"

namespace orv {

namespace {

constexpr std::string_view kUserAgent = "Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)";
constexpr std::string_view kStatusText = "Загрузка файла курсов валют с сайта ЦБ России";

// Hides the status window however the download ends.
class TStatusShown {
public:
    // The window is shown on construction and hidden in the destructor, so an early return or an
    // exception from the fetch or the parse still closes it. Copying is deleted so that each
    // ShowStatus gets exactly one HideStatus.
    TStatusShown(TCoursesDownloadUi& ui, std::string_view text) : Ui(ui) { Ui.ShowStatus(text); }
    ~TStatusShown() { Ui.HideStatus(); }
    TStatusShown(const TStatusShown&) = delete;
    TStatusShown& operator=(const TStatusShown&) = delete;

private:
    TCoursesDownloadUi& Ui;
};

// Authentication and 503 answers get fixed texts. Any other code is shown with the server's reason
// phrase, or with a generic text when the server sent none: 404 with "Not Found" gives "404 Not
// Found".
std::string StatusFailure(const THttpStatus& status) {
    switch (status.Code) {
    case 401:
        return "Требуется имя пользователя и пароль для доступа к HTTP-серверу";
    case 407:
        return "Требуется имя пользователя и пароль для доступа к прокси-серверу";
    case 503:
        return "503 Сервер недоступен";
    default:
        return std::to_string(status.Code) + " " +
               (status.Text.empty() ? std::string("Ошибка HTTP") : status.Text);
    }
}

// The system mode wins when both flags are set. In that mode the host is filled, as host:port,
// only when an enabled system proxy is found. With neither flag the request keeps its defaults and
// gets no credentials.
void SetProxy(THttpRequest& request, const TCoursesDownloadSettings& settings) {
    if (settings.UseWinInet) {
        request.ProxyMode = THttpProxyMode::System;
        if (const auto proxy = EnabledInternetSettingsProxy())
            request.ProxyHost = proxy->Host + ":" + proxy->Port;
    } else if (settings.UseProxy) {
        request.ProxyMode = THttpProxyMode::Explicit;
        request.ProxyHost = settings.ProxyServer;
        request.ProxyPort = settings.ProxyPort;
    } else {
        return;
    }
    // The credentials travel in the programs' code page, as they always did.
    request.ProxyUserName = Utf8ToCp1251(settings.ProxyUserName);
    request.ProxyPassword = Utf8ToCp1251(settings.ProxyPassword);
}

} // namespace

// The host is used as it stands, so a trailing slash there gives a doubled one. The date always
// uses '/', whatever the user's date separator is.
std::string CoursesAddress(const TCoursesDownloadSettings& settings, TDateTime date) {
    return settings.CbrHost +
           (settings.CbrXmlFormat ? "/scripts/XML_daily.asp?date_req="
                                  : "/currency_base/D_print.asp?date_req=") +
           FormatDateDMY(date, '/');
}

TCoursesDownloadHelper::TCoursesDownloadHelper(TCoursesDownloadSettings settings,
                                               TCoursesDownloadPlaces places,
                                               TFormatSettings format)
    : Settings(std::move(settings)), Places(std::move(places)), Format(std::move(format)) {}

bool TCoursesDownloadHelper::Download(TDateTime& date, TCoursesDownloadUi& ui) {
    const std::string dateText = FormatDateDMY(date, Format.DateSeparator);
    // The old cache file is deleted before the fetch. If the user agrees and the download then
    // fails, the old file is gone and the failure message follows.
    if (CoursesFileExists(Places.CoursesFolder, date)) {
        if (!ui.AskYesNo("Файл курсов валют на " + dateText + " существует. Загрузить снова ?"))
            return false;
        DeleteFile(CoursesFilePath(Places.CoursesFolder, date));
    }
    {
        // The status window lives only for this block, so it is already hidden when the closing
        // message appears.
        const TStatusShown status(ui, kStatusText);
        const std::string folder = IncludeTrailingBackslash(Places.TempPath) + "CURRENCY";
        ForceDirectories(folder);
        const std::string file = folder + "\\daily.html";
        try {
            Fetch(CoursesAddress(Settings, date), file, ui);
        } catch (const EAbort&) {
            return false;
        }
        if (FileExists(file)) {
            ForceDirectories(Places.CoursesFolder);
            const std::string body =
                TWinFile(file, kAccessRead, kShareRead, TCreation::OpenExisting).ReadAll();
            if (!StoreAnswer(body, date, ui))
                return false;
        }
    }
    // Success is judged by the cache file, not by StoreAnswer. An answer that parsed to nothing,
    // or that had no storable rates, writes no file and so gives the failure message.
    const bool loaded = CoursesFileExists(Places.CoursesFolder, date);
    ui.ShowInformation(loaded ? kDownloadSucceeded : kDownloadFailed);
    return loaded;
}

void TCoursesDownloadHelper::Fetch(const std::string& address, const std::string& file,
                                   TCoursesDownloadUi& ui) const {
    TWinFile target(file, kAccessWrite, kShareRead, TCreation::CreateAlways);
    THttpRequest request;
    request.Url = address;
    request.UserAgent = kUserAgent;
    // The no-cache headers keep caches on the way from returning an old answer.
    request.Headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    request.Timeout = std::chrono::milliseconds(Settings.Timeout);
    SetProxy(request, Settings);
    request.Stop = [&ui] { return ui.StopRequested(); };
    request.Body = [&target](std::string_view data) { target.Write(data); };
    THttpStatus status;
    try {
        status = HttpGet(request);
    } catch (const EHttpStopped&) {
        throw EAbort();
    } catch (const EHttpTransportError& error) {
        throw EOrvError(std::string(error.what()) + " (" + std::to_string(error.Code) + ")");
    }
    // Any status above 299 is an error, including redirects that were not followed. The exception
    // passes through Download, so the body written to the file is never parsed.
    if (status.Code > 299)
        throw EOrvError(StatusFailure(status));
}

bool TCoursesDownloadHelper::StoreAnswer(const std::string& body, TDateTime& date,
                                         TCoursesDownloadUi& ui) const {
    std::optional<TCoursesAnswer> answer;
    if (Settings.CbrXmlFormat) {
        answer = ParseCoursesXml(body, Format);
    } else {
        THtmlCourses page = ParseCoursesHtml(body, Format);
        if (page.NotRegistered)
            throw EOrvError("Курсы валют на " + FormatDateDMY(date, Format.DateSeparator) +
                            " не зарегистрированы");
        answer = std::move(page.Answer);
    }
    if (!answer)
        return true;
    // Accepting the answer's date changes the caller's date as well, so the cache file and the
    // caller both refer to that date.
    if (answer->Date != date) {
        if (!ui.AskYesNo("Курсы валют на " + FormatDateDMY(date, Format.DateSeparator) +
                         " не зарегистрированы.\r\nЗагрузить курсы валют на " +
                         FormatDateDMY(answer->Date, Format.DateSeparator) + " ?"))
            return false;
        date = answer->Date;
    }
    if (!answer->Courses.empty())
        WriteCoursesFile(CoursesFilePath(Places.CoursesFolder, date), answer->Courses, Format);
    return true;
}

} // namespace orv
