/*
 * Builds an update file from two versions of a product, driven from the command line. The
 * arguments are parsed into the old folder, the new folder and the target path, plus an optional
 * volume size. Both versions are opened with temporary subfolders of their own. TUpdateFileBuilder
 * prepares the members in a staging folder and then writes the archive, and the commands and notes
 * it collected are printed. Wrong arguments give status 2, and any exception gives status 1.
 */
#include "OrvRenew.h"

#include "ProductVersion.h"
#include "UpdateFileBuilder.h"
#include "foundation/core/Errors.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/backup/FileList.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"

#include <optional>
#include <ostream>
#include <string_view>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvrenew OLD_DIR NEW_DIR UPDATE.rnw [--volume-size SIZE]\n"
    "      Writes the update file that brings installations of the version in\n"
    "      OLD_DIR to the version in NEW_DIR; each folder is a distribution or an\n"
    "      installation of the product. Changed files travel whole or as patches,\n"
    "      whichever is smaller.\n"
    "      --volume-size  cut the file into volumes UPDATE.rn1, UPDATE.rn2, ... of\n"
    "                     SIZE bytes (K and M multiply by 1024 and 1024 * 1024)\n";

// Paths holds the three positional arguments, already as Windows paths. A VolumeSize of 0 means
// one file without volumes.
struct TOptions {
    std::vector<std::string> Paths;
    std::uint64_t VolumeSize = 0;
};

std::optional<TOptions> ParseArguments(const std::vector<std::string>& args) {
    TOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A "--volume-size" given as the last argument, or with a value that does not parse to a
        // positive size, makes the whole command line wrong.
        if (args[i] == "--volume-size" && i + 1 < args.size()) {
            const std::optional<std::int64_t> size = ParseFileSize(args[++i]);
            if (!size || *size <= 0)
                return std::nullopt;
            options.VolumeSize = static_cast<std::uint64_t>(*size);
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            options.Paths.push_back(FullWindowsPath(args[i]));
        }
    }
    if (options.Paths.size() != 3)
        return std::nullopt;
    return options;
}

std::string_view KindName(TRenewCommand::TKind kind) {
    switch (kind) {
    case TRenewCommand::Copy:
        return "Copy";
    case TRenewCommand::Renew:
        return "Renew";
    case TRenewCommand::Change:
        return "Change";
    }
    // Reached only for a value outside the three kinds; nothing is printed for the kind then.
    return "";
}

} // namespace

int RunOrvRenew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        // A path the machine's drives cannot reach fails here already.
        const std::optional<TOptions> options = ParseArguments(args);
        if (!options) {
            err << "orvrenew: wrong arguments\n" << kUsage;
            return 2;
        }
        // The OLD, NEW and RNW subfolders below keep each version's extracted files and the staged
        // members apart.
        const std::string temp = ProgramTempPath();
        if (temp.empty())
            throw EOrvError("orvrenew needs the program's temporary directory");
        TProductVersion oldVersion(options->Paths[0], temp + "OLD\\");
        TProductVersion newVersion(options->Paths[1], temp + "NEW\\");
        const std::string staging = temp + "RNW\\";
        ForceDirs(staging);
        TUpdateFileBuilder builder(oldVersion, newVersion, staging);
        // Prepare must run before Write, because it stages every member that Write packs and fills
        // the lists reported below.
        builder.Prepare();
        const std::string& target = options->Paths[2];
        // The target's folder is created so the archive can be written there.
        ForceDirs(ExtractFilePath(target));
        const int volumes = builder.Write(target, options->VolumeSize);

        out << "Version " << oldVersion.Description().Version << " -> "
            << newVersion.Description().Version << '\n';
        for (const TRenewCommand& command : builder.Commands()) {
            out << KindName(command.Kind) << ' ' << command.RelPath;
            // For Renew the length is the patch's, and for Copy it is the whole file's; Change
            // carries none.
            if (command.Kind == TRenewCommand::Renew)
                out << " (patch of " << command.Length << " bytes)";
            else if (command.Kind == TRenewCommand::Copy)
                out << " (" << command.Length << " bytes)";
            out << '\n';
        }
        for (const std::string& note : builder.Notes())
            out << "Note: " << note << '\n';
        out << target << ": " << builder.Commands().size() << " commands";
        if (volumes > 0)
            out << ", in " << volumes << " volumes";
        out << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "orvrenew: " << e.what() << '\n';
        return 1;
    }
}

} // namespace orv
