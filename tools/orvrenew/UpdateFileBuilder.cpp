/*
 * Builds the members and command script of an update file from an old and a new product version.
 * Prepare walks the new program list. New files are copied whole, changed ones go whole or as a
 * patch, and entries changed only in their settings get a Change command. Notes are collected for
 * the cases installations will not follow. Each member is written at once to a numbered file in
 * the staging folder, and Write later packs the members, in the order they were added, into an
 * archive that may be cut into volumes.
 */
#include "UpdateFileBuilder.h"

#include "foundation/core/Errors.h"
#include "foundation/core/Zlib.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/Volumes.h"
#include "installer/engine/archives/ZipWriter.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/patch/PatchMaker.h"
#include "installer/engine/renew/RenewCmdTokens.h"
#include "platform/files/FileOperations.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <optional>

namespace orv {

namespace {

// Patches travel beside the files, under a folder no program list uses.
constexpr std::string_view kPatchFolder = "$RENEW$\\";
constexpr int kHighestLevel = 9;

// What the engine acts on besides the content: the flags, the shortcut and
// its parameters, the registration tool.
bool EntryChanged(const TProgramLstFileItem& item, const TProgramLstFileItem& oldItem) {
    // Only these keys are compared; any other difference in an entry gives no command.
    for (const std::string_view key : {"St", "Caption", "Params", "NetVersion"})
        if (item.Value(key) != oldItem.Value(key))
            return true;
    return false;
}

} // namespace

TUpdateFileBuilder::TUpdateFileBuilder(TProductVersion& oldVersion, TProductVersion& newVersion,
                                       std::string stagingDir)
    : Old(oldVersion), New(newVersion), Staging(IncludeTrailingBackslash(stagingDir)) {}

std::string TUpdateFileBuilder::Stage(std::string_view bytes) {
    // Staged files are named 1, 2, 3 and so on, in the order of the calls.
    const std::string path = Staging + std::to_string(++Staged);
    WriteFileAtomically(path, bytes);
    return path;
}

void TUpdateFileBuilder::AddMember(const std::string& name, std::string_view bytes) {
    // Member names are compared without regard to case, so "A.dll" and "a.DLL" would clash.
    for (const auto& [member, staged] : Members)
        if (SameText(member, name))
            throw EOrvError("two files of the update would have the name " + name);
    Members.emplace_back(name, Stage(bytes));
}

void TUpdateFileBuilder::AddChanged(const TProgramLstFileItem& item,
                                    const TProgramLstFileItem& oldItem) {
    const std::string oldBytes = Old.Bytes(oldItem);
    const std::string newBytes = New.Bytes(item);
    std::optional<std::string> patch;
    try {
        TPatchOptions options;
        options.Compress = true;
        options.OldName = Utf8ToCp1251(oldItem.FileName());
        options.NewName = Utf8ToCp1251(item.FileName());
        patch = MakePatch(oldBytes, newBytes, options);
    } catch (const EOrvError&) {
        // Beyond what a patch can hold: the whole file goes.
    }
    // The archive deflates every member: a patch wins when it is smaller
    // than the new file deflated.
    if (patch && patch->size() < newBytes.size() &&
        patch->size() < RawDeflate(newBytes, kHighestLevel).size()) {
        // The patch is stored in the patch folder under the item's path plus ".rdf", and the Renew
        // command records its size.
        const std::string member = std::string(kPatchFolder) + item.RelPath() + ".rdf";
        AddMember(member, *patch);
        CommandList.push_back({TRenewCommand::Renew, item.RelPath(), member, patch->size()});
        return;
    }
    AddMember(item.RelPath(), newBytes);
    CommandList.push_back({TRenewCommand::Copy, item.RelPath(), item.RelPath(), newBytes.size()});
}

void TUpdateFileBuilder::Prepare() {
    const TSetupDescription& setup = New.Description();
    // The new list file is always the first member, read straight from the new folder.
    AddMember(setup.FilesLst, ReadWholeFile(New.Dir() + setup.FilesLst));
    TProgramLstFile& list = New.List();
    for (std::size_t i = 0; i < list.Count(); ++i) {
        TProgramLstFileItem& item = list.Item(i);
        // The list itself always travels.
        if (item.Deleted() || SameText(item.RelPath(), setup.FilesLst))
            continue;
        const TProgramLstFileItem* oldItem = Old.List().FindByRelPath(item.RelPath());
        // An entry missing from the old list, or deleted there, counts as a new file and is copied
        // whole.
        if (oldItem == nullptr || oldItem->Deleted()) {
            const std::string bytes = New.Bytes(item);
            AddMember(item.RelPath(), bytes);
            CommandList.push_back(
                {TRenewCommand::Copy, item.RelPath(), item.RelPath(), bytes.size()});
            continue;
        }
        item.OldItem = oldItem;
        // A differing Len alone also counts as a content change.
        const bool contentChanged = item.ContentChanged() || item.Len() != oldItem->Len();
        // A Change command is written only when the content is unchanged; a copied or renewed file
        // gets no separate Change.
        if (contentChanged)
            AddChanged(item, *oldItem);
        else if (EntryChanged(item, *oldItem))
            CommandList.push_back({TRenewCommand::Change, item.RelPath(), "", 0});
        // The note is added whether the file went whole or as a patch. The DISTR remark is added
        // only when the item has the keep-copy flags.
        if (contentChanged && !item.HasFlag(kReplaceAlwaysFlags))
            NoteList.push_back(
                item.RelPath() +
                " has none of the flags S, L, C, o: where it is installed the update leaves it as "
                "it is" +
                (item.HasFlag(kKeepDistrCopyFlags) ? " and renews only its copy in DISTR" : ""));
    }
    for (std::size_t i = 0; i < Old.List().Count(); ++i) {
        const TProgramLstFileItem& oldItem = Old.List().Item(i);
        // Old entries gone from the new list get only a note, never a command.
        if (!oldItem.Deleted() && list.FindByRelPath(oldItem.RelPath()) == nullptr)
            NoteList.push_back(
                oldItem.RelPath() +
                " is not in the new list: installations keep it (the flag D deletes it)");
    }
    // The engine reads the new list's name from the update's Setup.ini.
    const bool setupCopied =
        std::any_of(CommandList.begin(), CommandList.end(), [](const TRenewCommand& command) {
            return command.Kind == TRenewCommand::Copy && SameText(command.Member, kSetupIniName);
        });
    // Setup.ini travels as a plain member without a command, unless a Copy command already put it
    // in. Only a member name at the root matches, and adding the file twice would raise the
    // duplicate-name error.
    if (!setupCopied) {
        AddMember(std::string(kSetupIniName),
                  ReadWholeFile(New.Dir() + std::string(kSetupIniName)));
        if (list.FindByRelPath(kSetupIniName) == nullptr)
            NoteList.push_back(
                std::string(kSetupIniName) +
                " is not in the new list: installations keep the old description and version");
    }
    // The script is staged last, after every command exists.
    AddMember("renew.cmd", CommandText());
}

std::string TUpdateFileBuilder::CommandText() const {
    // The first line gives the old and the new version. Each command follows on a line of its own
    // ending in CRLF, and the whole text is converted to code page 1251.
    std::string text =
        RenewCmdLine({"Version", Old.Description().Version, New.Description().Version}) + "\r\n";
    for (const TRenewCommand& command : CommandList) {
        switch (command.Kind) {
        case TRenewCommand::Copy:
            text += RenewCmdLine({"Copy", command.RelPath});
            break;
        case TRenewCommand::Renew:
            // Renew names the member holding the patch first, then the file it renews.
            text += RenewCmdLine({"Renew", command.Member, command.RelPath});
            break;
        case TRenewCommand::Change:
            text += RenewCmdLine({"Change", command.RelPath});
            break;
        }
        text += "\r\n";
    }
    return Utf8ToCp1251(text);
}

int TUpdateFileBuilder::Write(std::string_view target, std::uint64_t volumeSize) {
    TZipWriter writer(target);
    for (const auto& [member, staged] : Members)
        writer.AddFile(staged, member);
    writer.Close();
    if (volumeSize == 0)
        return 0;
    // Volumes are numbered from .rn1 as in the usage text. The single archive is then deleted,
    // leaving only the volumes.
    const int count = CutIntoVolumes(target, ".rn", volumeSize, 1, false);
    DeleteFile(target);
    return count;
}

} // namespace orv
