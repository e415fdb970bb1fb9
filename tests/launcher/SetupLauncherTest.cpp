/*
 * Runs the built setup launcher end to end on a scratch machine with no display. Each test lays
 * out a distribution folder, installations and orv.ini, runs setup with stdin from /dev/null and
 * stdout and stderr going to one file, and compares the messages it printed. Installers copied in
 * are expected to write a key=value record to the file named by ORV_TEST_INSTALLER_RECORD.
 * WaitForInstaller polls for that record, parses it and keeps the pid so that TearDown can end the
 * installer. The cases cover work-folder choice and cleanup, argument passing, the compatibility
 * layer, the archive fallback, update files matched to installations, and a second launcher in the
 * same session.
 */
#include "installer/engine/archives/ZipWriter.h"
#include "launcher/WorkDirectory.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/WinFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/ChildProcess.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/NoDisplay.h"
#include "tests/support/TestRoot.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One deadline in milliseconds, used for setup to end, for the installer's record to appear and
// for the waits in the second-launcher test.
constexpr int kDeadlineMs = 20000;

// What a started installer recorded.
struct TInstallerRun {
    pid_t Pid = 0;
    // The __COMPAT_LAYER value the installer saw, empty when it was unset.
    std::string Layer;
    std::string Program; // the host file it runs from
    // Every record line whose key is not pid, layer or exe, in the order written.
    std::vector<std::string> Arguments;
};

// Runs the real `setup`, copied into a distribution folder of a scratch
// machine, without a display, and follows the installers it starts.
class TSetupLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("__COMPAT_LAYER");
        fs::create_directories(Medium);
        fs::copy_file(ORV_SETUP_PATH, Medium / "setup");
        UseRecord("installer.txt");
    }

    void TearDown() override {
        // Started installers keep running so that their files stay in use; every pid read from a
        // record is ended here.
        for (const pid_t pid : Installers) {
            ::kill(pid, SIGTERM);
        }
    }

    void UseRecord(const std::string& name) {
        // setenv overwrites the value, so setups started afterwards, and the installers they
        // start, inherit the new record name. A second run in one test needs a fresh name because
        // the first record still exists.
        Record = Root.Dir() / name;
        ::setenv("ORV_TEST_INSTALLER_RECORD", Record.c_str(), 1);
    }

    // The host folder of "ORVSETUP.TMP", as the launcher finds it.
    static fs::path WorkBase() { return HostPath(WorkBaseDir()); }

    static void Copy(const char* from, const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }

    // Runs setup to its end and returns what it wrote (its messages, since
    // there is no display and no terminal).
    std::string RunSetup(const std::vector<std::string>& arguments, const fs::path& dir = {}) {
        const fs::path output = Root.Dir() / "setup-output.txt";
        // stdout and stderr share this file, which is truncated on each call, so every call
        // returns only its own run's messages.
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        auto child = Spawn(arguments, dir, in, out);
        ::close(in);
        ::close(out);
        if (!child) {
            return "<not started>";
        }
        // Setup is expected to exit 0 even when it reports an error. A run that passes the
        // deadline fails the test and is compared as -1.
        const auto code = child->Wait(kDeadlineMs);
        EXPECT_TRUE(code) << "setup did not end";
        EXPECT_EQ(code.value_or(-1), 0);
        return test::ReadFile(output);
    }

    std::optional<TChildProcess> Spawn(const std::vector<std::string>& arguments,
                                       const fs::path& dir, int in, int out) const {
        // argv[0] is the copy's full path, and the test's arguments follow it.
        std::vector<std::string> argv{(Medium / "setup").string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        int error = 0;
        auto child = TChildProcess::Spawn(
            {(Medium / "setup").string(), argv, dir.string(), false, in, out, out}, error);
        EXPECT_TRUE(child) << "setup cannot start: " << error;
        return child;
    }

    // The installer's record, waited for with a deadline that fails the test.
    TInstallerRun WaitForInstaller() {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        // The recording installer renames its record into place, so once the file exists it is
        // complete.
        while (!fs::exists(Record)) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the installer did not start";
                return {};
            }
            std::this_thread::sleep_for(10ms);
        }
        TInstallerRun run;
        std::istringstream lines(test::ReadFile(Record));
        for (std::string line; std::getline(lines, line);) {
            // A line without '=' gives npos; both substr(0, npos) and substr(npos + 1), which
            // wraps to 0, then yield the whole line, and it lands among the arguments.
            const auto equal = line.find('=');
            const std::string key = line.substr(0, equal);
            const std::string value = line.substr(equal + 1);
            if (key == "pid") {
                run.Pid = std::stoi(value);
                // Kept at once so that TearDown ends this installer even if a later expectation
                // fails.
                Installers.push_back(run.Pid);
            } else if (key == "layer") {
                run.Layer = value;
            } else if (key == "exe") {
                run.Program = value;
            } else {
                run.Arguments.push_back(value);
            }
        }
        return run;
    }

    // An archive of the installer with the checksum comment.
    void WriteArchive(const fs::path& file, const char* installer) {
        const fs::path lng = Root.Dir() / "orvsetup.lng";
        std::ofstream(lng) << "language";
        // The writer is given the Windows name of the medium's archive, so the only valid file
        // argument is Medium/orvsetup.zip, which the assertion checks.
        TZipWriter writer("C:\\distr\\orvsetup.zip");
        // The entries are named orvsetup.exe and orvsetup.lng whatever the source files are
        // called.
        writer.AddFile(WindowsPathOf(installer), "orvsetup.exe");
        writer.AddFile(WindowsPathOf(lng), "orvsetup.lng");
        writer.Close();
        ASSERT_EQ(file, Medium / "orvsetup.zip");
    }

    // For example, /tmp/r/x becomes Z:\tmp\r\x.
    static std::string WindowsPathOf(const fs::path& host) { return "Z:" + Backslashed(host); }
    static std::string Backslashed(const fs::path& host) {
        std::string path = host.string();
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    // An installation of the product "AU" of `version` in C:\<dir>, recorded in orv.ini.
    void Install(const std::string& section, const std::string& dir, const std::string& version,
                 bool withInstaller = true) {
        // Written in code page 1251 with template AU, the version exactly as given (a code such as
        // "a01" stays raw) and the product name that messages show.
        Root.Write("drive_c/" + dir + "/setup.ini",
                   Utf8ToCp1251("[Products]\nProduct1=Auto\n[Auto]\nTmpl=AU\nVersion=" + version +
                                "\nProductName1=ОРВ-Авто\n"));
        if (withInstaller) {
            Copy(ORV_TEST_INSTALLER_CURRENT, Root.DriveC() / dir / "orvsetup.exe");
        }
        // OrvIni grows with each call and the whole file is rewritten, so earlier installations
        // stay listed.
        OrvIni += "[" + section + "]\nInstallPath=C:\\" + dir + "\n";
        Root.Write("drive_c/windows/orv.ini", OrvIni);
    }

    test::TNoDisplay NoDisplay;
    test::TTestRoot Root;
    // C:\distr on the scratch machine, which is why kStartup names that folder.
    fs::path Medium = Root.DriveC() / "distr";
    fs::path Record;
    std::vector<pid_t> Installers;
    std::string OrvIni;
};

// The backslash is doubled and there is no trailing one, as StartupOption writes it.
const std::string kStartup = "/STARTUP=C:\\\\distr";
const std::string kNotFound = "Ошибка: Файл orvsetup.exe не найден. Выполнение невозможно.";

TEST_F(TSetupLauncherTest, TheInstallerStartsFromAWorkFolderWithTheMediumsFolder) {
    // Named without .exe, this host program is copied by the launcher to work folder 0 and run
    // from there, with the .lng and .spl files beside it.
    Copy(ORV_TEST_INSTALLER_CURRENT, Medium / "orvsetup");
    std::ofstream(Medium / "orvsetup.lng") << "language";
    std::ofstream(Medium / "orvsetup.spl") << "picture";
    // An empty result means setup printed no message.
    EXPECT_EQ(RunSetup({}), "");
    const TInstallerRun run = WaitForInstaller();
    EXPECT_EQ(run.Arguments, std::vector<std::string>{kStartup});
    EXPECT_EQ(fs::path(run.Program), WorkBase() / "0" / "orvsetup");
    EXPECT_EQ(test::ReadFile(WorkBase() / "0" / "orvsetup.lng"), "language");
    EXPECT_EQ(test::ReadFile(WorkBase() / "0" / "orvsetup.spl"), "picture");
    // No system installer of shim databases here: the layer goes by the environment.
    EXPECT_EQ(run.Layer, "VistaSetUp");
}

TEST_F(TSetupLauncherTest, ArgumentsArePassedOnQuotedUnlessTheyHoldAQuote) {
    Copy(ORV_TEST_INSTALLER_CURRENT, Medium / "orvsetup");
    ::setenv("__COMPAT_LAYER", "RunAsInvoker", 1);
    EXPECT_EQ(RunSetup({"/AUTO", "C:\\my dir", "/X=\"a b\""}), "");
    const TInstallerRun run = WaitForInstaller();
    // "/X="a b"" holds a quote, so it goes bare and arrives as /X=a b. The others are quoted,
    // which keeps the space in C:\my dir, and /STARTUP comes last.
    EXPECT_EQ(run.Arguments, (std::vector<std::string>{"/AUTO", "C:\\my dir", "/X=a b", kStartup}));
    // The launcher's layer is appended to the inherited RunAsInvoker with a space.
    EXPECT_EQ(run.Layer, "RunAsInvoker VistaSetUp");
    ::unsetenv("__COMPAT_LAYER");
}

TEST_F(TSetupLauncherTest, AnInstallerOlderThanFiveGivesWayToTheArchive) {
    Copy(ORV_TEST_INSTALLER_OLD, Medium / "orvsetup");
    WriteArchive(Medium / "orvsetup.zip", ORV_TEST_INSTALLER_CURRENT);
    EXPECT_EQ(RunSetup({}), "");
    const TInstallerRun run = WaitForInstaller();
    EXPECT_EQ(run.Arguments, std::vector<std::string>{kStartup});
    // The installer comes from the archive as orvsetup.exe in work folder 0, identical to the
    // current one, with its language file beside it.
    EXPECT_EQ(fs::path(run.Program), WorkBase() / "0" / "orvsetup.exe");
    EXPECT_EQ(test::ReadFile(run.Program), test::ReadFile(ORV_TEST_INSTALLER_CURRENT));
    EXPECT_EQ(test::ReadFile(WorkBase() / "0" / "orvsetup.lng"), "language");
}

TEST_F(TSetupLauncherTest, AnInstallerWithoutAVersionIsUsed) {
    Copy(ORV_TEST_INSTALLER_PLAIN, Medium / "orvsetup");
    EXPECT_EQ(RunSetup({}), "");
    const TInstallerRun run = WaitForInstaller();
    EXPECT_EQ(fs::path(run.Program), WorkBase() / "0" / "orvsetup");
}

TEST_F(TSetupLauncherTest, WithoutAUsableInstallerNothingStarts) {
    // None at all.
    EXPECT_EQ(RunSetup({}), kNotFound + "\n");
    // Only an old one, without an archive.
    Copy(ORV_TEST_INSTALLER_OLD, Medium / "orvsetup");
    EXPECT_EQ(RunSetup({}), kNotFound + "\n");
    // The old installer is not even copied to a work folder, and nothing starts.
    EXPECT_FALSE(fs::exists(WorkBase() / "0" / "orvsetup"));
    EXPECT_FALSE(fs::exists(Record));
}

TEST_F(TSetupLauncherTest, ADamagedArchiveIsRefused) {
    WriteArchive(Medium / "orvsetup.zip", ORV_TEST_INSTALLER_CURRENT);
    std::string bytes = test::ReadFile(Medium / "orvsetup.zip");
    // The last digit of the checksum comment.
    bytes.back() = bytes.back() == '0' ? '1' : '0';
    std::ofstream(Medium / "orvsetup.zip", std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(RunSetup({}), "Ошибка: Неверная контрольная сумма файла\n");
    // Nothing is extracted once the checksum fails.
    EXPECT_FALSE(fs::exists(WorkBase() / "0" / "orvsetup.exe"));
}

// A pipe under the archive's name is no archive: setup says so and ends
// rather than wait for a writer that never comes.
TEST_F(TSetupLauncherTest, APipeNamedLikeTheArchiveIsAnErrorNotAWait) {
    ASSERT_EQ(::mkfifo((Medium / "orvsetup.zip").c_str(), 0600), 0);
    // The error names the archive by its Windows path, and no installer runs.
    EXPECT_EQ(RunSetup({}), "Ошибка: Отказано в доступе. (C:\\distr\\orvsetup.zip)\n");
    EXPECT_FALSE(fs::exists(Record));
}

TEST_F(TSetupLauncherTest, AWindowsInstallerIsNeverRun) {
    std::ofstream(Medium / "orvsetup.exe", std::ios::binary) << std::string("MZ\x90\0", 4);
    const std::string output = RunSetup({});
    // Only the start of the message is fixed: the launch error with its code, followed by text
    // from the system.
    EXPECT_EQ(output.rfind("Ошибка: Ошибка при запуске orvsetup.exe (193): ", 0), 0U) << output;
}

TEST_F(TSetupLauncherTest, AnUpdateFileGoesToTheInstallationOfItsVersion) {
    // Two AU installations exist, 5.98 in C:\Prog and 6.01 in C:\Later. The medium has no
    // installer, so the run's orvsetup.exe must come from the matching installation.
    Install("Auto1", "Prog", "5.98");
    Install("Auto2", "Later", "6.01");
    Root.Write("drive_c/upd/AU598abc.rnw", "update");
    EXPECT_EQ(RunSetup({(Root.DriveC() / "upd" / "AU598abc.rnw").string()}), "");
    const TInstallerRun run = WaitForInstaller();
    // The update path's backslashes are doubled in /RNW, and /STARTUP names the matching
    // installation rather than the medium.
    EXPECT_EQ(run.Arguments, (std::vector<std::string>{"/UPGRADE", "/RNW=C:\\\\upd\\\\AU598abc.rnw",
                                                       "/STARTUP=C:\\\\Prog"}));
    EXPECT_EQ(fs::path(run.Program), WorkBase() / "0" / "orvsetup.exe");
}

TEST_F(TSetupLauncherTest, AnUpdateFileMissingWhereNamedIsTakenFromTheCurrentFolder) {
    Install("Auto1", "Prog", "5.98");
    Root.Write("drive_c/upd/AU598abc.rnw", "update");
    EXPECT_EQ(RunSetup({"C:\\nowhere\\AU598abc.RNW"}, Root.DriveC() / "upd"), "");
    const TInstallerRun run = WaitForInstaller();
    EXPECT_EQ(run.Arguments, (std::vector<std::string>{"/UPGRADE", "/RNW=C:\\\\upd\\\\AU598abc.RNW",
                                                       "/STARTUP=C:\\\\Prog"}));
}

TEST_F(TSetupLauncherTest, AnUpdateFileWithoutItsInstallationIsExplained) {
    const std::string caption = "Программа установки ООО \"ОРВ\": ";
    Root.Write("drive_c/upd/AU598abc.rnw", "update");
    Root.Write("drive_c/upd/AU598abcd.rnw", "update");
    const std::string file = (Root.DriveC() / "upd" / "AU598abc.rnw").string();
    // With no orv.ini entries there is no installation, so the not-found text follows the caption.
    EXPECT_EQ(RunSetup({file}),
              caption + "Не найдена программа для обновления файлом AU598abc.rnw.\n");

    Install("Auto1", "Prog", "6.01");
    // The version is stored as the raw code "a01", and no installer is copied for it.
    Install("Auto2", "Other", "a01", false);
    Install("Auto3", "Newest", "10.01");
    // The reply names this installation by its stored version and asks for the template plus that
    // code as the file name's start; its lines are joined with CRLF.
    EXPECT_EQ(RunSetup({file}), caption +
                                    "Файл AU598abc.rnw не подходит для обновления программы\r\n"
                                    "ОРВ-Авто (установлена версия a01, название файла\r\n"
                                    "обновления должно начинаться с AUa01).\n");
    // A name of 13 characters never matches.
    EXPECT_EQ(RunSetup({(Root.DriveC() / "upd" / "AU598abcd.rnw").string()}),
              caption + "Не найдена программа для обновления файлом AU598abcd.rnw.\n");
    // No run in this test starts an installer.
    EXPECT_FALSE(fs::exists(Record));
}

TEST_F(TSetupLauncherTest, FinishedRunsAreCleanedAndRunningOnesKept) {
    Copy(ORV_TEST_INSTALLER_CURRENT, Medium / "orvsetup");
    EXPECT_EQ(RunSetup({}), "");
    const TInstallerRun first = WaitForInstaller();
    EXPECT_EQ(fs::path(first.Program), WorkBase() / "0" / "orvsetup");
    // Folder 1 gets an installer that no process holds, folder 2 only a subfolder, and the work
    // base a stray file.
    Copy(ORV_TEST_INSTALLER_CURRENT, WorkBase() / "1" / "orvsetup");
    fs::create_directories(WorkBase() / "2" / "sub");
    Copy(ORV_TEST_INSTALLER_CURRENT, WorkBase() / "orvsetup.exe");

    UseRecord("second.txt");
    EXPECT_EQ(RunSetup({}), "");
    const TInstallerRun second = WaitForInstaller();
    // Folder 0 stays because the first installer still holds it. Folder 1 is cleaned and reused,
    // and folder 2 and the stray file are removed.
    EXPECT_EQ(fs::path(second.Program), WorkBase() / "1" / "orvsetup");
    EXPECT_TRUE(fs::exists(WorkBase() / "0" / "orvsetup"));
    EXPECT_FALSE(fs::exists(WorkBase() / "2"));
    EXPECT_FALSE(fs::exists(WorkBase() / "orvsetup.exe"));
}

TEST_F(TSetupLauncherTest, WithEveryWorkFolderBusyTheLastIsTakenAnyway) {
    Copy(ORV_TEST_INSTALLER_PLAIN, Medium / "orvsetup");
    // Held open without sharing, as a running installer holds its file.
    std::vector<TWinFile> held;
    // Folders 0 to 100, 101 in all, each with its file held.
    for (int n = 0; n <= 100; ++n) {
        const fs::path file = WorkBase() / std::to_string(n) / "orvsetup";
        Copy(ORV_TEST_INSTALLER_PLAIN, file);
        held.emplace_back("Z:" + Backslashed(file), kAccessRead | kAccessWrite, kShareNone,
                          TCreation::OpenExisting);
    }
    const std::string output = RunSetup({});
    // Only the start of the message is fixed; afterwards every held file must still be in place.
    EXPECT_EQ(output.rfind("Ошибка: Системная ошибка.  Код: 32.\r\n", 0), 0U) << output;
    for (int n = 0; n <= 100; ++n) {
        EXPECT_TRUE(fs::exists(WorkBase() / std::to_string(n) / "orvsetup")) << n;
    }
}

TEST_F(TSetupLauncherTest, ASecondLauncherInTheSessionEndsSilently) {
    // The first one stays at its message (no installer on the medium): its
    // output is a full pipe that the test empties only later.
    EmulatedRoot();
    int pipe[2];
    // Both ends start non-blocking so that the filling loop stops when the pipe is full instead of
    // hanging.
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
    const TFileDescriptor reader(pipe[0]);
    TFileDescriptor writer(pipe[1]);
    const std::string filler(4096, ' ');
    // Writes of 4096 bytes continue until one fails, which leaves the pipe full.
    while (::write(writer.Get(), filler.data(), filler.size()) > 0) {
    }
    // Shared with the child, which must wait at the full pipe, not fail.
    ASSERT_EQ(::fcntl(writer.Get(), F_SETFL, 0), 0);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    auto first = Spawn({}, {}, in, writer.Get());
    ::close(in);
    // Closing the test's write end leaves the child as the only writer, so reads reach end of file
    // once it exits.
    writer.Reset();
    ASSERT_TRUE(first);
    // Its work folder shows that it has passed its own look for another.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (!fs::exists(WorkBase() / "0")) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first launcher never ran";
        std::this_thread::sleep_for(10ms);
    }

    // The second setup must exit 0 without printing anything.
    EXPECT_EQ(RunSetup({}), "");
    EXPECT_FALSE(first->Wait(0)) << "the first launcher does not wait at its message";

    // Emptied, the pipe lets the first one say its message and end.
    std::string output;
    // F_SETFL changed only the write end's status flags, so the read end stays non-blocking and
    // each drain stops when the pipe is empty.
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t got; (got = ::read(reader.Get(), buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<std::size_t>(got));
    };
    // Draining between waits keeps the pipe from filling up again before the first launcher can
    // end.
    while (!first->Wait(10)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first launcher never ended";
        drain();
    }
    drain();
    // The output also holds the test's own filler, so the message is searched for rather than
    // compared.
    EXPECT_NE(output.find(kNotFound), std::string::npos);
    EXPECT_FALSE(fs::exists(Record));
}

} // namespace
} // namespace orv
