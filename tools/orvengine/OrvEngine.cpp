/*
 * Parses orvengine's command line and runs one installer operation on a TOrvSetup engine.
 * ParseArguments checks that the options fit the command and the folder count. Then RunOrvEngine
 * builds an engine on the first folder, wires its message and question callbacks through
 * configure, and dispatches on the command. The update command builds a fresh engine for each
 * update file in turn. Error messages are counted across all engines, so an operation that
 * finishes but reported errors still returns 1.
 */
#include "OrvEngine.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "installer/engine/backup/FileList.h"
#include "installer/engine/backup/RenewChain.h"
#include "installer/engine/backup/VersionCode.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/TextReplace.h"

#include <optional>
#include <ostream>
#include <string_view>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvengine install DISTR_DIR TARGET_DIR [--group G]   installs the distribution\n"
    "  orvengine station DIR                                sets up this workstation\n"
    "  orvengine uninstall DIR                              removes the installation\n"
    "  orvengine check DIR                                  checks the installation\n"
    "  orvengine update DIR FILE.rnw [FILE2.rnw ...]        applies update files in order\n"
    "  orvengine restore DIR [--to VERSION] [--user-files]  brings the installation back\n"
    "      to VERSION from its backups (user files too with --user-files); without\n"
    "      --to, lists the versions its backups lead back to\n"
    "  orvengine build DIR OUT_DIR                          builds a distribution of the\n"
    "                                                       installation\n"
    "Options: --yes / --no answer the questions (otherwise they are asked on the\n"
    "terminal, and given the safe answer when nobody is there); --silent runs as\n"
    "the automatic mode does; --backups (install) keeps the files an upgrade\n"
    "replaces, for restore, in this and later upgrades.\n";

// The parsed command line. Dirs holds every positional argument after the command, made absolute.
struct TOptions {
    std::string Command;
    std::vector<std::string> Dirs;
    std::string Group;
    std::optional<int> Answer; // 6 Yes, 7 No
    bool Silent = false;
    bool Backups = false;
    std::optional<std::string> ToVersion;
    bool UserFiles = false;
};

// The folders each command takes; update takes one or more update files too.
std::optional<std::size_t> WantedDirs(const std::string& command) {
    // Install and build take two folders. Station, uninstall, check and restore take one. Every
    // other word, update included, gives nullopt.
    if (command == "install" || command == "build")
        return 2;
    if (command == "station" || command == "uninstall" || command == "check" ||
        command == "restore")
        return 1;
    return std::nullopt;
}

std::optional<TOptions> ParseArguments(const std::vector<std::string>& args) {
    TOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // When both --yes and --no are given, the later one wins.
        if (arg == "--yes" || arg == "--no") {
            options.Answer = arg == "--yes" ? 6 : 7;
        } else if (arg == "--silent") {
            options.Silent = true;
        } else if (arg == "--group" && i + 1 < args.size()) {
            options.Group = args[++i];
        } else if (arg == "--backups") {
            options.Backups = true;
        } else if (arg == "--to" && i + 1 < args.size()) {
            options.ToVersion = args[++i];
        } else if (arg == "--user-files") {
            options.UserFiles = true;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else if (options.Command.empty()) {
            options.Command = arg;
        } else {
            options.Dirs.push_back(FullWindowsPath(arg));
        }
    }
    // Restore-only options with another command, or --backups with any command other than install,
    // make the command line wrong.
    const bool restoreOptions = options.ToVersion || options.UserFiles;
    if ((restoreOptions && options.Command != "restore") ||
        (options.Backups && options.Command != "install"))
        return std::nullopt;
    // Update needs the installation plus at least one file. For example, "update C:\P a.rnw b.rnw"
    // gives three Dirs.
    if (options.Command == "update")
        return options.Dirs.size() >= 2 ? std::optional(options) : std::nullopt;
    const std::optional<std::size_t> wanted = WantedDirs(options.Command);
    if (!wanted || options.Dirs.size() != *wanted)
        return std::nullopt;
    return options;
}

// A question with Yes and No among its buttons takes the given answer.
bool OffersYesNo(unsigned flags) {
    // Only the low four bits of the flags are looked at, and only 3 and 4 count as offering Yes
    // and No.
    const unsigned buttons = flags & 0x0F;
    return buttons == 3 || buttons == 4;
}

// Names the versions the backups lead back to, or restores one of them.
bool Restore(TOrvSetup& engine, const TOptions& options, std::ostream& out) {
    if (!options.ToVersion) {
        // Unfinished backups are completed first, so the listing sees whole sets. Then each
        // from-version in $BACKUP$ with a chain to the current version is printed with the chain's
        // file names.
        engine.CompleteUnfinishedBackups();
        const TFileList listing =
            ListFiles(engine.InstallDir + "$BACKUP$", engine.Tmpl + "??????.bak");
        for (const auto& [from, names] : TProgramVersionRenewFiles(listing).ByFromVersion) {
            const auto chain = FindRestoreChain(from, engine.Version, listing);
            if (!chain)
                continue;
            out << from << ":";
            for (const auto& [name, item] : chain->Names())
                out << ' ' << name;
            out << '\n';
        }
        return true;
    }
    const auto chain = engine.FindRestoreChainTo(*options.ToVersion);
    // With no chain but the installation already at the target version, the restore counts as
    // done.
    if (!chain &&
        VersionComparisonForm(*options.ToVersion) == VersionComparisonForm(engine.Version)) {
        // A restore run again after it was killed at its very end.
        out << "The installation already is version " << engine.Version << ".\n";
        return true;
    }
    if (!chain) {
        out << "No backups lead from version " << engine.Version << " back to "
            << *options.ToVersion << ".\n";
        return false;
    }
    // UserFiles decides whether the chain also brings back user files.
    engine.RestoreChain(*chain, options.UserFiles);
    return true;
}

} // namespace

int RunOrvEngine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<TOptions> options;
    try {
        options = ParseArguments(args);
    } catch (const std::exception& e) {
        // A path the machine's drives cannot reach.
        err << "orvengine: " << e.what() << '\n';
        return 1;
    }
    if (!options) {
        err << "orvengine: wrong arguments\n" << kUsage;
        return 2;
    }
    int errors = 0;
    // One line per line of a message, as the message log has its rows.
    const auto print = [&out](std::string text) {
        ReplaceAll(text, "\r\n", "\n");
        out << text << '\n';
    };
    try {
        // Makes each engine silent or not, counts error messages, and answers questions.
        const auto configure = [&](TOrvSetup& engine) {
            engine.Silent = options->Silent;
            engine.OnMessage = [&](int kind, const std::string& text, const std::string&) {
                if (kind == kMessageError)
                    ++errors;
                print(text);
            };
            engine.OnQuestion = [&](const std::string& caption, const std::string& text,
                                    unsigned flags) {
                // A question is answered automatically only when --yes or --no was given and it
                // offers Yes and No. The text and the answer are then echoed. Every other question
                // goes to AskQuestion.
                if (options->Answer && OffersYesNo(flags)) {
                    print(text);
                    out << (*options->Answer == 6 ? "> Yes\n" : "> No\n");
                    return *options->Answer;
                }
                return AskQuestion(text, flags, caption);
            };
        };
        if (options->Command == "update") {
            // Each update file over the installation as the one before left it.
            for (std::size_t i = 1; i < options->Dirs.size(); ++i) {
                TOrvSetup engine(options->Dirs[0]);
                configure(engine);
                engine.SetOperation(opUpdate);
                engine.UpdateProgram(options->Dirs[i]);
            }
            return errors == 0 ? 0 : 1;
        }
        TOrvSetup engine(options->Dirs[0]);
        configure(engine);
        // For restore and build, an engine without UpdateMode is treated as having no installation
        // in the folder, which is an error.
        if ((options->Command == "restore" || options->Command == "build") && !engine.UpdateMode)
            throw EOrvError(options->Dirs[0] + " is no installation: it has no InstCfg.ini");
        // The setup description is read before any operation is set.
        engine.ReadSetupDescription(false);
        if (options->Command == "install") {
            engine.SetOperation(opInstall);
            // BackupFiles must be set before InstallProgram runs.
            engine.BackupFiles = options->Backups;
            engine.InstallProgram(options->Dirs[1], options->Group);
        } else if (options->Command == "restore") {
            engine.SetOperation(opRestore);
            if (!Restore(engine, *options, out))
                return 1;
        } else if (options->Command == "build") {
            engine.SetOperation(opBuildDistr);
            engine.BuildDistribution(IncludeTrailingBackslash(options->Dirs[1]));
        } else if (options->Command == "station") {
            engine.SetOperation(opStation);
            engine.SetupStation();
        } else if (options->Command == "uninstall") {
            engine.SetOperation(opUninstall);
            engine.UninstallProgram();
        } else {
            // Parsing lets through only check by this point.
            engine.SetOperation(opCheck);
            engine.CheckProgram();
        }
    } catch (const EAbort&) {
        // An abort returns 1 without printing anything.
        return 1;
    } catch (const std::exception& e) {
        print(e.what());
        return 1;
    }
    return errors == 0 ? 0 : 1;
}

} // namespace orv
