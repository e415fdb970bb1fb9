/*
 * Tests the decisions taken as the process enters. LauncherBeside finds a setup launcher in the
 * program's folder, and HandOverToLauncher decides whether to give way to it. IsInteractiveStart
 * decides from the display variables and a named session whether a user is present.
 * StartMessageFor picks the first message from the operation and a flag. The file cases each use
 * their own TTestRoot, and the environment test saves and restores the variables it changes.
 */
#include "installer/app/start/ProcessEntry.h"

#include "installer/app/start/StartMessage.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

TEST(ProcessEntryTest, TheLauncherBesideTheProgramIsSetupExeOrOurSetup) {
    // Files are matched whatever their case, but the result is spelled "setup.exe" even for
    // SETUP.EXE. setup.exe is preferred to setup when both exist, and names that only begin with
    // setup do not count.
    const struct {
        std::vector<std::string> Files;
        std::string Launcher;
    } cases[] = {
        {{"setup"}, "C:\\medium\\setup"},
        {{"setup.exe"}, "C:\\medium\\setup.exe"},
        {{"SETUP.EXE"}, "C:\\medium\\setup.exe"},
        {{"setup.exe", "setup"}, "C:\\medium\\setup.exe"},
        {{"setup.ini", "setupx"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // A fresh root per case keeps files of earlier cases out of the folder.
        const test::TTestRoot root;
        root.Write("drive_c/medium/orvsetup", "");
        for (const std::string& file : c.Files)
            root.Write("drive_c/medium/" + file, "");
        EXPECT_EQ(LauncherBeside("C:\\medium\\orvsetup"), c.Launcher)
            << (c.Files.empty() ? "" : c.Files[0]);
    }
    const test::TTestRoot root;
    root.Write("drive_c/medium/setup", "");
    // Any argument at all, even an unknown one, keeps the program.
    EXPECT_FALSE(HandOverToLauncher("C:\\medium\\orvsetup", 1));
    // With no launcher in C:\elsewhere there is nothing to hand over to, even with no arguments.
    EXPECT_FALSE(HandOverToLauncher("C:\\elsewhere\\orvsetup", 0));
}

TEST(ProcessEntryTest, AUserIsThereWithADisplayUnlessASessionIsNamed) {
    const test::TScratchEnvironment scratch;
    // DISPLAY or WAYLAND_DISPLAY makes the start interactive. A named session of any value, -1
    // included, an empty DISPLAY, or QT_QPA_PLATFORM=offscreen makes it non-interactive.
    const struct {
        const char* Display;
        const char* Wayland;
        const char* QtPlatform;
        std::optional<int> Session;
        bool Interactive;
    } cases[] = {
        {":0", nullptr, nullptr, std::nullopt, true},
        {nullptr, "wayland-0", nullptr, std::nullopt, true},
        {":0", nullptr, "xcb", std::nullopt, true},
        {":0", nullptr, nullptr, 2, false},
        {":0", nullptr, nullptr, -1, false},
        {nullptr, nullptr, nullptr, std::nullopt, false},
        {":0", nullptr, "offscreen", std::nullopt, false},
        {"", nullptr, nullptr, std::nullopt, false},
    };
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    // The three variables are process-wide, so their values, or their absence, are saved here and
    // put back after the cases.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const auto& c : cases) {
        set("DISPLAY", c.Display);
        set("WAYLAND_DISPLAY", c.Wayland);
        set("QT_QPA_PLATFORM", c.QtPlatform);
        TStartupState state;
        state.Session = c.Session;
        EXPECT_EQ(IsInteractiveStart(state), c.Interactive)
            << (c.Display ? c.Display : "-") << " " << (c.QtPlatform ? c.QtPlatform : "-");
    }
    for (const auto& [name, value] : saved)
        set(name, value ? value->c_str() : nullptr);
}

TEST(ProcessEntryTest, TheStartMessageRunsTheOperationOrLooksForAnInstallation) {
    // Any operation gives RunCommandLine whatever the flag. Only opNone depends on it, giving
    // LookForInstallation when false and None when true.
    EXPECT_EQ(StartMessageFor(opInstall, false), EStartMessage::RunCommandLine);
    EXPECT_EQ(StartMessageFor(opCheck, true), EStartMessage::RunCommandLine);
    EXPECT_EQ(StartMessageFor(opNone, false), EStartMessage::LookForInstallation);
    EXPECT_EQ(StartMessageFor(opNone, true), EStartMessage::None);
}

} // namespace
} // namespace orv
