/*
 * Runs TCoursesDownloadHelper::Download end to end against local HTTP servers. Download requests
 * the day's rates in XML or HTML form and may ask the user before overwriting a cached day or
 * taking another date. It parses the answer and writes the cache file for the date actually
 * received. TRecordingUi scripts the answers and records each question, status, message and hide.
 * Each server is set up by a function that installs handlers on an httplib::Server, and the tests
 * cover refusals, parse and HTTP failures, redirects, timeouts, stopping mid-transfer and both
 * kinds of proxy.
 */
#include "orvauto/rates/CoursesDownload.h"

#include "foundation/core/Errors.h"
#include "orvauto/rates/CoursesCache.h"
#include "platform/registry/Registry.h"
#include "tests/orvauto/LocalServer.h"
#include "tests/orvauto/RatesFixtures.h"
#include "tests/support/TestRoot.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>

namespace orv {
namespace {

using namespace std::chrono_literals;
using test::TLocalServer;

// Answers the download's questions from a list (no when it runs out) and
// records what the user would have seen.
class TRecordingUi : public TCoursesDownloadUi {
public:
    bool AskYesNo(std::string_view question) override {
        // The question is recorded before answering, so its wording can be checked even when the
        // list is empty and the answer is no.
        Questions.emplace_back(question);
        if (Answers.empty())
            return false;
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowStatus(std::string_view text) override {
        Status.emplace_back(text);
        ++Shown;
    }
    void HideStatus() override { ++Hidden; }
    // An unset Stop means the transfer is never asked to stop.
    bool StopRequested() override { return Stop && Stop(); }
    void ShowInformation(std::string_view text) override { Messages.emplace_back(text); }

    std::deque<bool> Answers;
    std::vector<std::string> Questions;
    std::vector<std::string> Status;
    std::vector<std::string> Messages;
    // Counters of calls; a test compares Hidden to 1 to check the status window is closed once per
    // run, on failure as well as success.
    int Shown = 0;
    int Hidden = 0;
    std::function<bool()> Stop;
};

class CoursesDownload : public ::testing::Test {
protected:
    CoursesDownload() {
        Settings.CbrHost = "http://127.0.0.1:1"; // each test names its server
        Format = TFormatSettings::Russian();
    }

    bool Run(TDateTime& date) {
        // A fresh helper for each run, given the courses folder and the temporary folder. date is
        // in-out, because Download may move it to the date of an answer the user accepted.
        TCoursesDownloadHelper helper(Settings, {"C:\\Courses", "C:\\Temp\\"}, Format);
        return helper.Download(date, Ui);
    }
    // The text of the error the download raised; empty when it raised none.
    std::string RunError(TDateTime date) {
        // Only EOrvError is caught; any other exception still fails the test.
        try {
            Run(date);
        } catch (const EOrvError& error) {
            return error.what();
        }
        return {};
    }
    std::string CacheFile(std::string_view name) const {
        return test::ReadFile(Root.DriveC() / "Courses" / name);
    }
    bool CacheFileExists(std::string_view name) const {
        return std::filesystem::exists(Root.DriveC() / "Courses" / name);
    }

    test::TTestRoot Root;
    TCoursesDownloadSettings Settings;
    TFormatSettings Format;
    TRecordingUi Ui;
    const TDateTime April25 = EncodeDate(2014, 4, 25);
};

// A server that answers every path with one fixed body and records requests.
std::function<void(httplib::Server&)>
Answering(std::string body, std::vector<httplib::Request>* seen = nullptr, int status = 200) {
    // [=] copies the body, status and pointer into the handler. A seen vector must therefore
    // outlive the server that records into it.
    return [=](httplib::Server& server) {
        server.Get(".*", [=](const httplib::Request& request, httplib::Response& response) {
            if (seen)
                seen->push_back(request);
            response.status = status;
            response.set_content(body, "text/xml");
        });
    };
}

TEST_F(CoursesDownload, XmlAnswerFillsTheCacheOfTheDate) {
    std::vector<httplib::Request> seen;
    TLocalServer server(Answering(test::kXmlAnswer, &seen));
    Settings.CbrHost = server.Url();
    TDateTime date = April25;
    ASSERT_TRUE(Run(date));
    EXPECT_EQ(date, April25);
    // The answer is dated the 25th, so it lands in the file named after the 24th.
    EXPECT_EQ(CacheFile("20140424.ini"), test::kXmlAnswerCache);
    EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Загрузка курсов валют прошла успешно."});
    EXPECT_EQ(Ui.Status, std::vector<std::string>{"Загрузка файла курсов валют с сайта ЦБ России"});
    EXPECT_EQ(Ui.Hidden, 1);
    EXPECT_TRUE(Ui.Questions.empty());

    // Exactly one request is made: the XML path with date_req as dd/mm/yyyy, an old browser
    // User-Agent, and both no-cache headers.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/scripts/XML_daily.asp");
    EXPECT_EQ(seen[0].get_param_value("date_req"), "25/04/2014");
    EXPECT_EQ(seen[0].get_header_value("User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)");
    EXPECT_EQ(seen[0].get_header_value("Cache-Control"), "no-cache");
    EXPECT_EQ(seen[0].get_header_value("Pragma"), "no-cache");
    // The raw answer is also kept under the temporary folder's CURRENCY subfolder.
    EXPECT_TRUE(std::filesystem::exists(Root.DriveC() / "Temp" / "CURRENCY" / "daily.html"));

    // The written file must be readable by LookupCourse, with BYR's nominal of 10000 intact.
    const auto rate = LookupCourse("C:\\Courses", April25, "BYR", Format);
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->Nominal, 10000);
    EXPECT_DOUBLE_EQ(static_cast<double>(rate->Rate), 36.1234);
}

TEST_F(CoursesDownload, ExistingFileIsLoadedAgainOnlyWhenTheUserSaysSo) {
    TLocalServer server(Answering(test::kXmlAnswer));
    Settings.CbrHost = server.Url();
    Root.Write("drive_c/Courses/20140424.ini", "[Courses]\r\nUSD=840 1 1,0000\r\n");
    TDateTime date = April25;
    // With no scripted answer the overwrite question is refused. Download returns false before any
    // status shows and leaves the old file untouched, while the yes on the next run overwrites it.
    EXPECT_FALSE(Run(date));
    EXPECT_EQ(Ui.Questions, std::vector<std::string>{
                                "Файл курсов валют на 25.04.2014 существует. Загрузить снова ?"});
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_EQ(Ui.Shown, 0);
    EXPECT_EQ(CacheFile("20140424.ini"), "[Courses]\r\nUSD=840 1 1,0000\r\n");

    Ui.Answers = {true};
    EXPECT_TRUE(Run(date));
    EXPECT_EQ(CacheFile("20140424.ini"), test::kXmlAnswerCache);
}

TEST_F(CoursesDownload, AnswerOfAnotherDateIsTakenOnlyWhenAccepted) {
    // The service answers with the 24th instead of the 25th. Refusing keeps the date and writes
    // nothing. Accepting moves the date to the 24th and writes only the file named after the 23rd.
    TLocalServer server(Answering(test::XmlAnswerOf("24.04.14")));
    Settings.CbrHost = server.Url();
    const std::string question = "Курсы валют на 25.04.2014 не зарегистрированы.\r\n"
                                 "Загрузить курсы валют на 24.04.2014 ?";

    TDateTime refused = April25;
    EXPECT_FALSE(Run(refused));
    EXPECT_EQ(refused, April25);
    EXPECT_EQ(Ui.Questions, std::vector<std::string>{question});
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_EQ(Ui.Hidden, 1);
    EXPECT_FALSE(std::filesystem::exists(Root.DriveC() / "Courses" / "20140423.ini"));

    Ui.Answers = {true};
    TDateTime accepted = April25;
    EXPECT_TRUE(Run(accepted));
    EXPECT_EQ(accepted, EncodeDate(2014, 4, 24));
    EXPECT_EQ(CacheFile("20140423.ini"), "[Courses]\r\nEUR=978 1 48,0000\r\n");
    EXPECT_FALSE(CacheFileExists("20140424.ini"));
    EXPECT_EQ(Ui.Messages.back(), "Загрузка курсов валют прошла успешно.");
}

TEST_F(CoursesDownload, HtmlAnswersInTheirCharsets) {
    struct TCase {
        std::string Page;
    };
    const TCase cases[] = {
        {test::HtmlAnswer("windows-1251", test::kHtmlDateLine1251, test::kDollar1251,
                          test::kYen1251)},
        {test::HtmlAnswer("koi8-r", test::kHtmlDateLineKoi8, test::kDollarKoi8, test::kYenKoi8)},
    };
    // HTML mode uses the D_print path. The cache folder is cleared between cases, since an
    // existing file would trigger the overwrite question, which the empty answer list refuses.
    Settings.CbrXmlFormat = false;
    for (const TCase& c : cases) {
        std::vector<httplib::Request> seen;
        TLocalServer server(Answering(c.Page, &seen));
        Settings.CbrHost = server.Url();
        std::filesystem::remove_all(Root.DriveC() / "Courses");
        TDateTime date = April25;
        EXPECT_TRUE(Run(date));
        EXPECT_EQ(CacheFile("20140424.ini"), test::kHtmlAnswerCache);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].path, "/currency_base/D_print.asp");
        EXPECT_EQ(seen[0].get_param_value("date_req"), "25/04/2014");
    }
}

TEST_F(CoursesDownload, PageSayingTheDateHasNoRatesIsAnError) {
    TLocalServer server(Answering(test::kHtmlNotRegistered));
    Settings.CbrHost = server.Url();
    Settings.CbrXmlFormat = false;
    // The not-registered page raises an error naming the requested date instead of offering
    // another date, and the status window is still hidden.
    EXPECT_EQ(RunError(April25), "Курсы валют на 25.04.2014 не зарегистрированы");
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_EQ(Ui.Hidden, 1);
}

TEST_F(CoursesDownload, AnswerThatIsNotTheXmlWritesNothing) {
    // A browser-check page, an empty body and an XML answer cut in half must each end with the
    // failure message and no cache file. Messages is cleared each time because Ui lives across the
    // cases.
    const std::string answers[] = {
        "<html><body><h1>Please wait, checking your browser</h1></body></html>",
        "",
        test::kXmlAnswer.substr(0, test::kXmlAnswer.size() / 2),
    };
    for (const std::string& answer : answers) {
        TLocalServer server(Answering(answer));
        Settings.CbrHost = server.Url();
        Ui.Messages.clear();
        TDateTime date = April25;
        EXPECT_FALSE(Run(date));
        EXPECT_EQ(Ui.Messages, std::vector<std::string>{"Загрузить курсы валют не удалось."});
        EXPECT_FALSE(CacheFileExists("20140424.ini"));
    }
}

TEST_F(CoursesDownload, HttpFailuresBecomeTheirTexts) {
    struct TCase {
        int Status;
        std::string Text;
    };
    // 401 and 407 get fixed explanatory texts, and 503 gets a text of its own. 404 shows the code
    // with the server's reason phrase.
    const TCase cases[] = {
        {401, "Требуется имя пользователя и пароль для доступа к HTTP-серверу"},
        {407, "Требуется имя пользователя и пароль для доступа к прокси-серверу"},
        {503, "503 Сервер недоступен"},
        {404, "404 Not Found"},
    };
    for (const TCase& c : cases) {
        TLocalServer server(Answering("denied", nullptr, c.Status));
        Settings.CbrHost = server.Url();
        EXPECT_EQ(RunError(April25), c.Text);
        EXPECT_FALSE(CacheFileExists("20140424.ini"));
    }
    // A bare listener writes a status line with no reason phrase, which falls back to a generic
    // HTTP error text after the code.
    test::TLocalListener bare;
    bare.AnswerOnce("HTTP/1.1 599\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    Settings.CbrHost = bare.Url();
    EXPECT_EQ(RunError(April25), "599 Ошибка HTTP"); // no reason phrase
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(CoursesDownload, RedirectIsFollowed) {
    TLocalServer target(Answering(test::kXmlAnswer));
    TLocalServer server([&](httplib::Server& s) {
        s.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
            // The redirect repeats the path and date on the target, so the followed request must
            // produce the same cache file as a direct one.
            response.set_redirect(target.Url() + request.path +
                                  "?date_req=" + request.get_param_value("date_req"));
        });
    });
    Settings.CbrHost = server.Url();
    TDateTime date = April25;
    EXPECT_TRUE(Run(date));
    EXPECT_EQ(CacheFile("20140424.ini"), test::kXmlAnswerCache);
}

TEST_F(CoursesDownload, ServerThatNeverAnswersTimesOut) {
    test::TLocalListener silent; // connects, never answers
    Settings.CbrHost = silent.Url();
    // The listener accepts but never answers, so only the configured timeout can end the transfer.
    // The error must end with " (28)", and the run must finish well under 20 s.
    Settings.Timeout = 300;

    const auto start = std::chrono::steady_clock::now();
    const std::string error = RunError(April25);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(error.ends_with(" (28)")) << error;
    EXPECT_LT(took, 20s); // far below the default of 30 s
    EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(CoursesDownload, StopEndsTheTransferAtOnce) {
    std::mutex mutex;
    std::condition_variable changed;
    bool firstPartSent = false;
    bool released = false;
    TLocalServer server([&](httplib::Server& s) {
        s.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
            // The server sends the first 100 bytes and then blocks until released. Stop turns true
            // once those bytes are out, so Download has to give up while the server still holds
            // the response open.
            response.set_chunked_content_provider(
                "text/xml", [&](std::size_t, httplib::DataSink& sink) {
                    sink.write(test::kXmlAnswer.data(), 100);
                    std::unique_lock lock(mutex);
                    firstPartSent = true;
                    changed.notify_all();
                    // Bounded wait, so a Download that ignores Stop cannot hang the test for ever.
                    changed.wait_for(lock, 60s, [&] { return released; });
                    sink.done();
                    return true;
                });
        });
    });
    Settings.CbrHost = server.Url();
    Ui.Stop = [&] {
        std::lock_guard lock(mutex);
        return firstPartSent;
    };
    TDateTime date = April25;
    // A stopped run returns false with no message and no file, and still hides the status once;
    // the release below lets the blocked handler finish so the server can shut down.
    EXPECT_FALSE(Run(date));
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    EXPECT_TRUE(Ui.Messages.empty());
    EXPECT_EQ(Ui.Hidden, 1);
    EXPECT_FALSE(CacheFileExists("20140424.ini"));
}

// A proxy that wants Basic authentication and then answers itself.
std::function<void(httplib::Server&)> Proxy(std::vector<std::string>* targets) {
    return [=](httplib::Server& server) {
        server.Get(".*", [=](const httplib::Request& request, httplib::Response& response) {
            // "Basic " + base64 of "user:пароль" in code page 1251.
            if (request.get_header_value("Proxy-Authorization") != "Basic dXNlcjrv4PDu6/w=") {
                response.status = 407;
                response.set_header("Proxy-Authenticate", "Basic realm=\"proxy\"");
                return;
            }
            // A proxied request carries the absolute URL as its target, which is recorded for the
            // test to check.
            targets->push_back(request.target);
            response.set_content(test::kXmlAnswer, "text/xml");
        });
    };
}

TEST_F(CoursesDownload, ExplicitProxyWithBasicAuthentication) {
    std::vector<std::string> targets;
    TLocalServer proxy(Proxy(&targets));
    Settings.CbrHost = "http://rates.example";
    Settings.UseProxy = true;
    Settings.ProxyServer = "127.0.0.1";
    Settings.ProxyPort = proxy.Port;
    Settings.ProxyUserName = "user";
    // The wrong password must give the proxy-authentication text. The right one, sent with its
    // letters in code page 1251 as the header check above needs, succeeds.
    Settings.ProxyPassword = "wrong";
    EXPECT_EQ(RunError(April25),
              "Требуется имя пользователя и пароль для доступа к прокси-серверу");

    Settings.ProxyPassword = "пароль";
    TDateTime date = April25;
    EXPECT_TRUE(Run(date));
    EXPECT_EQ(targets, std::vector<std::string>{
                           "http://rates.example/scripts/XML_daily.asp?date_req=25/04/2014"});
}

TEST_F(CoursesDownload, SystemProxyComesFromTheInternetSettings) {
    // These variables must be unset, so the registry's setting is the only source of a proxy.
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        ASSERT_EQ(std::getenv(name), nullptr) << "the test environment names a proxy";
    std::vector<std::string> targets;
    TLocalServer proxy(Proxy(&targets));
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    // The list has per-scheme entries, and only the http= one names the local proxy. A pass
    // therefore shows that the http entry was picked and that the settings' user and password were
    // sent to it.
    RegSetValue(TRootKey::CurrentUser, key, "ProxyServer",
                TRegValue::String("ftp=nowhere:1;http=127.0.0.1:" + std::to_string(proxy.Port)));
    RegSetValue(TRootKey::CurrentUser, key, "ProxyEnable", TRegValue::DWord(1));
    Settings.CbrHost = "http://rates.example";
    Settings.UseWinInet = true;
    Settings.UseProxy = false; // the system's proxy, with the user of the settings
    Settings.ProxyUserName = "user";
    Settings.ProxyPassword = "пароль";
    TDateTime date = April25;
    EXPECT_TRUE(Run(date));
    EXPECT_EQ(targets.size(), 1u);
}

} // namespace
} // namespace orv
