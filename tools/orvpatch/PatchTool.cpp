/*
 * Provides a command line for making a binary patch of two files and for applying one. Make parses
 * the options into TPatchOptions and reads both files whole. It then fills in the new file's date
 * and both names in code page 1251 and writes the patch atomically. Apply hands the work to the
 * installer's ApplyPatch. Wrong usage is signalled by throwing TUsageError, which RunOrvPatch
 * turns into the usage text and status 2; any other exception becomes a message and status 1.
 */
#include "PatchTool.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/patch/PatchMaker.h"
#include "installer/engine/patch/diPatchProgram.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/CodePage1251.h"

#include <optional>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvpatch make OLD NEW PATCH [--mode 0|1|2] [--swap] [--compress]\n"
    "      Writes the patch that turns OLD into NEW. Without --mode the maker\n"
    "      chooses: mode 1 copying unchanged stretches of OLD when OLD has no\n"
    "      \"DS\" markers, else mode 0.\n"
    "      --mode 0   OLD and NEW as they are\n"
    "      --mode 1   OLD and NEW hold raw Deflate streams behind \"DS\" markers\n"
    "      --mode 2   OLD and NEW are block containers (zlib or LZMA blocks)\n"
    "      --swap     exchange the most frequent byte of NEW with 0 before diffing\n"
    "      --compress compress the patch body with Deflate\n"
    "  orvpatch apply OLD PATCH NEW\n"
    "      Writes NEW from OLD and PATCH, with the installer's checks and messages.\n";

// Not derived from std::exception, so it is caught by its own handler before the general one.
struct TUsageError {};

std::string ReadWholeFile(const std::string& path) {
    // Host paths are mapped to Windows paths of the machine before the file is opened.
    return TWinFile(FullWindowsPath(path), kAccessRead, kShareRead, TCreation::OpenExisting)
        .ReadAll();
}

int Make(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    TPatchOptions options;
    bool swap = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A "--mode" without a digit 0 to 2 after it falls through to the unknown-option branch
        // and is a usage error.
        if (args[i] == "--mode" && i + 1 < args.size() && args[i + 1].size() == 1 &&
            args[i + 1][0] >= '0' && args[i + 1][0] <= '2')
            options.Mode = static_cast<std::uint8_t>(args[++i][0] - '0');
        else if (args[i] == "--swap")
            swap = true;
        else if (args[i] == "--compress")
            options.Compress = true;
        else if (args[i].starts_with("--"))
            throw TUsageError{};
        else
            files.push_back(args[i]);
    }
    // Exactly three positional arguments are needed: OLD, NEW and PATCH in that order, wherever
    // the options stand among them.
    if (files.size() != 3)
        throw TUsageError{};
    const std::string oldFile = ReadWholeFile(files[0]);
    const std::string newFile = ReadWholeFile(files[1]);
    if (swap)
        options.Swap = ChooseSwapByte(newFile);
    // When the new file's information cannot be read, the date keeps the options' default.
    if (const std::optional<TFileInfo> info = FileInfo(FullWindowsPath(files[1])))
        options.NewDate = TimeToLocalDateTime(info->LastWrite);
    options.OldName = Utf8ToCp1251(ExtractFileName(FullWindowsPath(files[0])));
    options.NewName = Utf8ToCp1251(ExtractFileName(FullWindowsPath(files[1])));
    const std::string patch = MakePatch(oldFile, newFile, options);
    WriteFileAtomically(FullWindowsPath(files[2]), patch);
    return 0;
}

int Apply(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 4)
        throw TUsageError{};
    const std::string patch = ReadWholeFile(args[2]);
    // A result of 1 means OLD already matches the new version. Nothing is written, and the status
    // stays 0.
    if (ApplyPatch(FullWindowsPath(args[1]), FullWindowsPath(args[3]), patch) == 1)
        out << args[1] << " already is the new version; nothing written.\n";
    return 0;
}

} // namespace

int RunOrvPatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (!args.empty() && args[0] == "make")
            return Make(args);
        if (!args.empty() && args[0] == "apply")
            return Apply(args, out);
        throw TUsageError{};
    } catch (const TUsageError&) {
        err << kUsage;
        return 2;
    } catch (const std::exception& error) {
        err << "orvpatch: " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
