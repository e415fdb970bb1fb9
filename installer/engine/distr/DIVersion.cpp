/*
 * Builds a distribution from an installed version. The constructor loads the program list, Prepare
 * sets each item's source path and groups archived items, and Build writes the result, so Prepare
 * must run first. Build creates the target, packs the archives in name order, copies items that
 * have no archive, and saves the list file. Progress and messages go out through OnProgress and
 * OnMessage. Abort is handed to the progress callback, which is the only way it can become
 * nonzero, and it is checked between files.
 */
#include "installer/engine/distr/DIVersion.h"

#include "foundation/core/Errors.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/ZipWriter.h"
#include "installer/engine/distr/DistrDir.h"
#include "installer/engine/lists/ItemLengths.h"
#include "installer/engine/setup/EngineMessages.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <chrono>
#include <cstdio>

namespace orv {

namespace {

std::string Caption() {
    return RuntimeText(149, "Построение дистрибутива");
}

[[noreturn]] void RaiseAborted() {
    RaiseRuntime(84, "Построение дистрибутива прервано пользователем");
}

// Hours without leading zero, minutes and seconds with two digits.
std::string LongTime(std::chrono::steady_clock::duration elapsed) {
    // For example, 3725 seconds gives 1:02:05; hours do not wrap, so 90000 seconds gives 25:00:00.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

std::int64_t SizeOf(const std::string& path) {
    const auto info = FileInfo(path);
    // A file that cannot be queried counts as size 0 instead of raising.
    return info ? static_cast<std::int64_t>(info->Size) : 0;
}

} // namespace

TDIVersion::TDIVersion(std::string version, const std::string& listFile)
    : VersionText(std::move(version)) {
    ProgramList.Load(listFile, false, true);
}

void TDIVersion::Prepare(std::string_view baseDir) {
    const std::string base = IncludeTrailingBackslash(baseDir);
    // Clearing lets Prepare run again, for example with another base, without adding items to
    // archives twice.
    ArchiveList.Clear();
    for (std::size_t i = 0; i < ProgramList.Count(); ++i) {
        TProgramLstFileItem& item = ProgramList.Item(i);
        if (item.Deleted())
            continue;
        if (item.HasFlag(kCheckDistrCopyFlags)) {
            item.TargetPath = base + "DISTR\\" + item.DistrName();
            item.CheckPath = item.TargetFor(base);
        } else {
            item.TargetPath = item.TargetFor(base);
        }
        // Items with no Arc are copied loose by Build instead.
        if (!item.Arc().empty())
            ArchiveList.Add(item);
    }
}

void TDIVersion::Progress(const std::string& caption, const std::string& text, int percent,
                          const std::string& extra) {
    if (OnProgress)
        OnProgress(caption, text, Abort, percent, extra);
}

void TDIVersion::Report(int kind, const std::string& text) {
    if (OnMessage)
        OnMessage(kind, text, "");
}

int TDIVersion::Percent() const {
    return LengthPercent(Done, Total);
}

void TDIVersion::Build(std::string_view targetDir, std::string_view programName,
                       std::string_view listFileName, std::string_view installDir) {
    const std::string target = IncludeTrailingBackslash(targetDir);
    // The target is checked before ForceDirs creates it.
    ValidateDistrDir(target, installDir);
    ForceDirs(target);
    ProgramName = programName;
    Report(kMessageInformation, RuntimeText(209, "Построение дистрибутива версии %s в каталоге %s",
                                            {VersionText, target}));
    const auto start = std::chrono::steady_clock::now();
    // Counters and DistrFiles are reset, so each Build reports only its own output.
    ErrorCount = 0;
    Done = 0;
    Abort = 0;
    Total = ProgramList.TotalLength();
    DistrFiles.clear();

    // Archives come first, in the map's case-insensitive name order.
    for (const auto& [name, archive] : ArchiveList)
        BuildArchive(archive, target);

    for (std::size_t i = 0; i < ProgramList.Count(); ++i) {
        const TProgramLstFileItem& item = ProgramList.Item(i);
        // Deleted items are skipped, and archived items were already packed.
        if (!item.Deleted() && item.Arc().empty())
            CopyLooseFile(item, target);
    }

    // Without its list the distribution is unusable: a stop asked for at the
    // last file still ends the build as stopped.
    if (Abort != 0)
        RaiseAborted();
    // The list is written only after every archive and loose file. Its own name is not entered in
    // DistrFiles.
    ProgramList.Save(target + LowerCase(listFileName), kDistributionKeys, nullptr, VersionText, "",
                     kDistributionWidths);
    // Member errors are raised only after the list is saved, so a build with errors still leaves a
    // complete list in the target.
    if (ErrorCount > 0)
        RaiseRuntime(211, "При построении дистрибутива были ошибки");
    Report(kMessageInformation, RuntimeText(212, "Время построения %s",
                                            {LongTime(std::chrono::steady_clock::now() - start)}));
}

void TDIVersion::BuildArchive(const TDIArchive& archive, const std::string& targetDir) {
    // An existing archive with the same name is deleted, so the writer starts a fresh file.
    const std::string path = targetDir + LowerCase(archive.Name);
    if (FileExists(path))
        DeleteFile(path);
    const std::string caption = Caption();
    const std::string text = RuntimeText(199, "Создание архива %s", {UpperCase(archive.Name)});
    TZipWriter writer(path);
    // Becomes true once any member has flag "f", and then stays true.
    bool firstDisk = false;
    std::int64_t added = 0;
    for (const TProgramLstFileItem* item : archive.Items) {
        if (Abort != 0)
            RaiseAborted();
        Progress(caption, text, -1, UpperCase(item->TargetPath));
        firstDisk = firstDisk || item->HasFlag("f");
        try {
            // The library reads a source only when the archive is written:
            // one that is missing now would fail the whole archive then.
            if (!FileExists(item->TargetPath))
                throw EWinError(2);
            writer.AddFile(item->TargetPath, item->FileName());
            added = AddLength(added, item->ItemLength());
        } catch (const std::exception& e) {
            ++ErrorCount;
            Report(kMessageError,
                   RuntimeText(198, "Архив %s: %s", {archive.Name, std::string(e.what())}));
        }
    }
    writer.Close();
    // Progress advances once per archive, by the lengths of the members actually added.
    Done = AddLength(Done, added);
    Progress(caption, text, Percent(), " ");
    // The size is read after Close, from the written file.
    DistrFiles[LowerCase(archive.Name)] = TDistrFile{SizeOf(path), firstDisk};
    Progress(caption, " ", -1, " ");
}

void TDIVersion::CopyLooseFile(const TProgramLstFileItem& item, const std::string& targetDir) {
    const std::string caption = Caption();
    // Unlike an archive member, a loose file's length is counted before the abort check and the
    // copy.
    Done = AddLength(Done, item.ItemLength());
    Progress(caption, " ", Percent(), " ");
    if (Abort != 0)
        RaiseAborted();
    const std::string target = targetDir + LowerCase(item.FileName());
    Progress(caption, UpperCase(target), -1, UpperCase(item.TargetPath));
    try {
        // A copy failure is not counted but raised at once as message 210, which stops the build.
        CopyFile(item.TargetPath, target, false);
    } catch (const EWinError& e) {
        RaiseRuntime(210, "Ошибка (%d) копирования файла %s => %s",
                     {e.Code, item.TargetPath, target});
    }
    // The entry is keyed by the same lower-case name as the file written.
    DistrFiles[LowerCase(item.FileName())] = TDistrFile{SizeOf(target), item.HasFlag("f")};
}

} // namespace orv
