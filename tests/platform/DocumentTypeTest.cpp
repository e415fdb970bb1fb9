/*
 * Tests RegisterDocumentType on the emulated machine. Registering writes a shared MIME package, a
 * desktop entry and a default-application line under the XDG folders, then starts the database
 * rebuild command taken from the registry without waiting for it. The test points that command at
 * the test child, which records its argument, and polls for the record. It then names a tool that
 * does not exist, to check that the type files are written all the same.
 */
#include "platform/shell/DocumentType.h"

#include "platform/machine/EmulatedRoot.h"
#include "platform/processes/CommandLine.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestRoot.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The rebuild command is read from this machine-wide value, so a test can choose the tool.
void SetDatabaseCommand(const std::string& command) {
    RegSetValue(TRootKey::LocalMachine, kPlatformSettingsKey, "MimeDatabaseCommand",
                TRegValue::String(command));
}

TEST(DocumentType, TheTypeIsWrittenAndTheUsersDatabaseRebuilt) {
    test::TTestRoot root;
    EmulatedRoot();
    const fs::path data = std::getenv("XDG_DATA_HOME");
    const fs::path record = root.Dir() / "tool.log";
    // The child's record mode writes what it receives to the log file, so the test can see the
    // call.
    SetDatabaseCommand(QuoteArgument(ORV_TEST_CHILD) + " record " + QuoteArgument(record.string()));
    const TDocumentType type{"application/x-orv-renew",
                             "Файл обновления <ОРВ>",
                             {"*.rnw", "*.rn1"},
                             "C:\\ORV\\setup.exe"};
    RegisterDocumentType(type);

    const std::string package = test::ReadFile(data / "mime/packages/orv-orv-renew.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-orv-renew\">"), std::string::npos);
    // The angle brackets of the description are written as XML entities.
    EXPECT_NE(package.find("<comment>Файл обновления &lt;ОРВ&gt;</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.rn1\"/>"), std::string::npos);
    const std::string entry = test::ReadFile(data / "applications/orv-orv-renew.desktop");
    EXPECT_NE(entry.find("MimeType=application/x-orv-renew;\n"), std::string::npos);
    EXPECT_NE(test::ReadFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list")
                  .find("application/x-orv-renew=orv-orv-renew.desktop\n"),
              std::string::npos);

    // The tool is not waited for: its call is awaited here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls every 10 ms, for up to 30 s, until the record file has content.
    while (test::ReadFile(record).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The tool receives the user's mime folder as its argument.
    EXPECT_EQ(test::ReadFile(record), (data / "mime").string() + "\n");

    // Without the tool the type is written all the same.
    SetDatabaseCommand("orv-no-such-mime-tool");
    fs::remove(data / "mime/packages/orv-orv-renew.xml");
    // A missing tool must neither throw nor stop the package from being written again.
    EXPECT_NO_THROW(RegisterDocumentType(type));
    EXPECT_TRUE(fs::exists(data / "mime/packages/orv-orv-renew.xml"));
}

} // namespace
} // namespace orv
