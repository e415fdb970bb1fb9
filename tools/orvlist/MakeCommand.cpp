/*
 * "orvlist make" builds or refreshes the program list of a folder. It collects every file
 * recursively with its subfolder, indexes the files by distribution name, and walks the old list.
 * An old item found on disk gets a fresh Len and CRC. A plain item missing from disk is dropped,
 * while deleted and archived items are kept. Then each file not yet matched, not named as an
 * item's archive and not the list file itself becomes a new item. The list is saved with the
 * distribution keys first.
 */
#include "OrvList.h"
#include "foundation/core/Crc_32.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextReplace.h"

#include <map>
#include <ostream>
#include <set>

namespace orv {

namespace {

struct TFoundFile {
    // The subfolder relative to the scanned root, joined with backslashes.
    std::string Dir; // below the folder, empty at its top
    std::string Name;
    std::uint64_t Size = 0;
};

// relative is empty at the root. Each subfolder recurses with its path joined by a backslash.
void CollectFiles(const std::string& root, const std::string& relative,
                  std::vector<TFoundFile>& files) {
    const std::string folder = relative.empty() ? root : root + relative + "\\";
    for (const TFileInfo& info : FindFiles(folder + "*")) {
        if (info.IsDirectory())
            CollectFiles(root, relative.empty() ? info.Name : relative + "\\" + info.Name, files);
        else
            files.push_back({relative, info.Name, info.Size});
    }
}

// The distribution builder's keys first, then every other key the items have.
std::vector<std::string> KeysOf(const TProgramLstFile& list) {
    std::vector<std::string> keys = kDistributionKeys;
    for (std::size_t i = 0; i < list.Count(); ++i)
        for (const auto& [key, value] : list.Item(i).Values()) {
            // A key equal (by SameText) to FileName or to a key already collected is skipped, so
            // each key appears once.
            bool known = SameText(key, "FileName");
            for (const std::string& have : keys)
                known = known || SameText(have, key);
            if (!known)
                keys.push_back(key);
        }
    return keys;
}

void SetLengthAndCrc(TProgramLstFileItem& item, const std::string& dir, const TFoundFile& file) {
    const std::string path = dir + (file.Dir.empty() ? "" : file.Dir + "\\") + file.Name;
    item.SetValue("Len", std::to_string(file.Size));
    item.SetValue("CRC", Crc32Text(FileCrc32(path)));
}

} // namespace

int OrvListMake(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args.size() > 2) {
        err << "orvlist make: wrong arguments\n";
        return 2;
    }
    try {
        const std::string dir = IncludeTrailingBackslash(FullWindowsPath(args[0]));
        // An explicit LIST argument wins. Otherwise the list Setup.ini names is used, and if that
        // is empty, files.lst.
        std::string listFile =
            args.size() == 2 ? FullWindowsPath(args[1]) : ReadSetupFilesList(dir);
        if (listFile.empty())
            listFile = dir + "files.lst";
        TProgramLstFile old;
        // Without an existing list file the old list stays empty and every file becomes a new
        // item.
        if (FileExists(listFile))
            old.Load(listFile, false, false);

        // A file lies at its distribution name, as in the distribution copy
        // DISTR of an installation; a built distribution holds a loose file at
        // its bare name, whatever its Dir.
        std::vector<TFoundFile> files;
        CollectFiles(dir, "", files);
        // The map holds pointers into files, so files must not grow after this point. emplace
        // keeps the first file on a duplicate key.
        std::map<std::string, TFoundFile*, TextLess> byDistrName;
        for (TFoundFile& file : files)
            byDistrName.emplace(file.Dir.empty() ? file.Name : file.Dir + "\\" + file.Name, &file);
        std::set<std::string, TextLess> archives;
        std::set<const TFoundFile*> listed;

        TProgramLstFile list;
        for (std::size_t i = 0; i < old.Count(); ++i) {
            auto item = std::make_unique<TProgramLstFileItem>(old.Item(i));
            if (!item->Arc().empty())
                archives.insert(item->Arc());
            // Deleted items are never matched to a file. A plain item with no archive that is not
            // found by DistrName is looked up by its bare FileName.
            auto found = item->Deleted() ? byDistrName.end() : byDistrName.find(item->DistrName());
            if (found == byDistrName.end() && !item->Deleted() && item->Arc().empty())
                found = byDistrName.find(item->FileName());
            if (found != byDistrName.end()) {
                SetLengthAndCrc(*item, dir, *found->second);
                listed.insert(found->second);
            } else if (!item->Deleted() && item->Arc().empty()) {
                continue; // gone from the folder
            }
            list.Add(std::move(item));
        }
        for (const TFoundFile& file : files) {
            const std::string path = dir + (file.Dir.empty() ? "" : file.Dir + "\\") + file.Name;
            // Skips files already matched to an item, files named as an item's Arc, and the list
            // file itself.
            if (listed.count(&file) != 0 || archives.count(file.Name) != 0 ||
                SameText(path, listFile))
                continue;
            auto item = std::make_unique<TProgramLstFileItem>();
            item->SetValue("FileName", file.Name);
            std::string itemDir = file.Dir;
            // The ## prefix of the subfolder becomes "..". For example, "##\Bin" is written as
            // "..\Bin" and a bare "##" as "..".
            ReplaceAll(itemDir, "##\\", "..\\");
            item->SetValue("Dir", itemDir == "##" ? ".." : itemDir);
            SetLengthAndCrc(*item, dir, file);
            list.Add(std::move(item));
        }
        list.Save(listFile, KeysOf(list), {}, "", "", kDistributionWidths);
        out << listFile << ": " << list.Count() << " items, " << list.TotalLength() << " bytes\n";
        return 0;
    } catch (const std::exception& error) {
        err << "orvlist: " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
