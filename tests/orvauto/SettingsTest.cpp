/*
 * Tests reading the courses download settings from the ini file and parsing a system proxy server
 * list. The first test compares an absent file against a written one. The second feeds list texts
 * and checks which host and port, if any, come out.
 */
#include "foundation/settings/ProgIni.h"
#include "orvauto/rates/CoursesSettings.h"
#include "orvauto/rates/SystemProxy.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(CoursesSettings, DefaultsAndStoredValues) {
    test::TTestRoot root;
    {
        // Nothing has written this file, so every key falls back to its default.
        const TProgIni empty("C:\\orvauto\\orvauto.ini", false, true);
        const TCoursesDownloadSettings settings = ReadCoursesDownloadSettings(empty);
        EXPECT_TRUE(settings.CbrXmlFormat);
        EXPECT_FALSE(settings.UseWinInet);
        EXPECT_FALSE(settings.UseProxy);
        EXPECT_EQ(settings.ProxyPort, 3128);
        EXPECT_EQ(settings.CbrHost, "https://www.cbr.ru");
        EXPECT_EQ(settings.Timeout, 30000);
    }
    // "пароль" scrambled: 0F 10 1E 05 17 FA.
    root.Write("drive_c/orvauto/orvauto.ini", "[CoursesDownload]\r\n"
                                              "CbrXmlFormat=0\r\n"
                                              "UseWinInet=1\r\n"
                                              "UseProxy=1\r\n"
                                              "ProxyServer=proxy.local\r\n"
                                              "ProxyPort=x8080\r\n"
                                              "ProxyUserName=user\r\n"
                                              "ProxyPassword=0F101E0517FA\r\n"
                                              "Timeout=500\r\n");
    const TProgIni ini("C:\\orvauto\\orvauto.ini", false, true);
    const TCoursesDownloadSettings settings = ReadCoursesDownloadSettings(ini);
    EXPECT_FALSE(settings.CbrXmlFormat);
    EXPECT_TRUE(settings.UseWinInet);
    EXPECT_TRUE(settings.UseProxy);
    EXPECT_EQ(settings.ProxyServer, "proxy.local");
    // "x8080" does not parse as a number, so the default port is kept.
    EXPECT_EQ(settings.ProxyPort, 3128); // not a number
    // The stored hex digits are unscrambled on reading.
    EXPECT_EQ(settings.ProxyPassword, "пароль");
    EXPECT_EQ(settings.Timeout, 500);
}

// A bare "host:port" is taken as it is. In a semicolon-separated list of "scheme=host:port"
// entries, only the http entry counts, and its scheme is matched without regard to case. A list
// without an http entry, a missing or empty port, or an empty list gives no address.
TEST(SystemProxy, ServerListEntries) {
    struct TCase {
        std::string List;
        std::optional<std::string> Host;
        std::string Port;
    };
    const TCase cases[] = {
        {"proxy:3128", "proxy", "3128"},
        {"ftp=f:21;http=web:8080;https=s:443", "web", "8080"},
        {"HTTP=web:8080;ftp=f:21", "web", "8080"},
        {"ftp=f:21;https=s:443", std::nullopt, ""},
        {"proxy", std::nullopt, ""},
        {"proxy:", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const TCase& c : cases) {
        const auto address = ParseProxyServerList(c.List);
        // On a mismatch ASSERT_EQ returns from the test, so *c.Host below is read only when both
        // sides hold a value.
        ASSERT_EQ(address.has_value(), c.Host.has_value()) << c.List;
        if (address) {
            EXPECT_EQ(address->Host, *c.Host);
            EXPECT_EQ(address->Port, c.Port);
        }
    }
}

} // namespace
} // namespace orv
