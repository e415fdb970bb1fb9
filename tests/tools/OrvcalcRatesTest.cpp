// The real orvcalc downloading rates from a local server and calculating
// with them.

#include "tests/orvauto/LocalServer.h"
#include "tests/orvauto/RatesFixtures.h"
#include "tests/support/TestRoot.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace orv {
namespace {

struct TRun {
    int Status = -1;
    std::string Out;
};

// Runs the command with no terminal to ask on; standard error goes to `err`.
TRun RunCommand(const std::string& command, const std::filesystem::path& err) {
    TRun run;
    FILE* pipe = ::popen((command + " </dev/null 2>'" + err.string() + "'").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, got);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(OrvcalcRates, DownloadsIntoTheCacheAndCalculatesWithIt) {
    test::TTestRoot root;
    // The program in a folder of the machine, so its settings and cache stay there.
    const auto folder = root.DriveC() / "orvauto";
    std::filesystem::create_directories(folder);
    const auto program = folder / "orvcalc";
    std::filesystem::copy_file(ORVCALC_PATH, program);
    const auto err = root.Dir() / "stderr.txt";

    int requests = 0;
    test::TLocalServer server([&](httplib::Server& s) {
        s.Get("/scripts/XML_daily.asp", [&](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(test::kXmlAnswer, "text/xml");
        });
    });
    const std::string base =
        "LC_ALL=C '" + program.string() + "' --date 25.04.2014 --rates-host " + server.Url();

    TRun run = RunCommand(base + " --download --from-cache --cost 10000 --currency KZT", err);
    ASSERT_EQ(run.Status, 0) << test::ReadFile(err);
    EXPECT_NE(run.Out.find("Загрузка курсов валют прошла успешно."), std::string::npos);
    EXPECT_NE(run.Out.find("KZT"), std::string::npos);
    // The fee of 500 roubles at 19.5678 roubles per 100 tenge.
    EXPECT_NE(run.Out.find("2555.22 KZT"), std::string::npos) << run.Out;
    EXPECT_EQ(test::ReadFile(folder / "Courses" / "20140424.ini"),
              "[Courses]\r\nUSD=840 1 35.5012\r\nEUR=978 1 49.1234\r\nDKK=208 10 65.4321\r\n"
              "KZT=398 100 19.5678\r\nBYR=974 10000 36.1234\r\n");

    // Nobody can answer the question whether to load the date again: no.
    run = RunCommand(base + " --download", err);
    EXPECT_EQ(run.Status, 3);
    EXPECT_EQ(requests, 1);
    run = RunCommand(base + " --download --yes", err);
    EXPECT_EQ(run.Status, 0) << test::ReadFile(err);
    EXPECT_EQ(requests, 2);

    run = RunCommand(base + " --rates --json", err);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(
        run.Out.rfind("{\"date\": \"25.04.2014\", \"rates\": {\n  \"USD\": {\"nominal\": 1, ", 0),
        0u)
        << run.Out;

    // A currency the cache does not hold.
    run = RunCommand(base + " --from-cache --currency JPY", err);
    EXPECT_EQ(run.Status, 3);
    EXPECT_NE(test::ReadFile(err).find("JPY"), std::string::npos);

    // A server that fails.
    run = RunCommand("LC_ALL=C '" + program.string() + "' --date 26.04.2014 --rates-host " +
                         server.Url() + "/missing --download",
                     err);
    EXPECT_EQ(run.Status, 3);
    EXPECT_NE(test::ReadFile(err).find("404"), std::string::npos);
}

} // namespace
} // namespace orv
