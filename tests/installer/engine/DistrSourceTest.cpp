/*
 * Tests TDistrSource, which finds distribution files on a source drive, in a temporary directory,
 * or by asking the host for another disk. The fixture emulates a removable B: holding the
 * distribution and a fixed C: holding the temporary directory. Every host request passes through a
 * recorder, which stores the path and the disk label and then lets the replaceable Answer decide
 * the outcome.
 */
#include "installer/engine/archives/DistrSource.h"

#include "foundation/core/Errors.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/installer/engine/ZipBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// One host request as it arrived; Path is stored before Answer may rewrite it.
struct TRequest {
    std::string Path;
    std::string Label;
};

// A distribution on the floppy drive B: and the engine's temporary directory;
// the host's answers come from `Answer`, which may change the path.
class DistrSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        // Drive C: maps to drive_c and B: to floppy below the test root, and only B: is declared
        // removable.
        Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                                 "[Drive B]\nType=removable\nPath=floppy\n");
        fs::create_directories(Root.Dir() / "floppy");
        fs::create_directories(Root.DriveC() / "temp/DI");
        Distr.SourceDir = "B:\\";
        Distr.TempDir = "C:\\temp\\DI\\";
        // The request is recorded before Answer runs, so Requests keeps the engine's own path even
        // when Answer redirects it. The int returned is the outcome code the engine acts on.
        Distr.OnRequestFile = [this](std::string& path, const std::string& label) {
            Requests.push_back({path, label});
            return Answer(path);
        };
    }
    void Packing(std::string_view text) {
        Distr.PackingList = std::make_unique<TProgramLstFile>();
        Distr.PackingList->LoadFromBytes(text);
    }
    // Returns the EOrvError message, or an empty string when the file is found. Exceptions not
    // derived from EOrvError pass through uncaught.
    std::string Failure(std::string_view name) {
        try {
            Distr.LocateDistrFile(name);
        } catch (const EOrvError& e) {
            return e.what();
        }
        return "";
    }

    test::TTestRoot Root;
    TDistrSource Distr;
    std::vector<TRequest> Requests;
    // The default leaves the path as it is and returns 0.
    std::function<int(std::string&)> Answer = [](std::string&) { return 0; };
};

TEST_F(DistrSourceTest, DiskLabelsComeFromThePackingList) {
    // With no packing list every label is empty. Names match regardless of case, and an entry
    // carrying Dir=Bin is not found by its bare name.
    EXPECT_EQ(Distr.DiskLabel("prog.exe"), "");
    Packing("prog.exe Dsk=1\r\ndata.z0 Dsk=2\r\nbin.zip Dsk=3\r\nsub.exe Dir=Bin Dsk=4\r\n");
    EXPECT_EQ(Distr.DiskLabel("PROG.EXE"), "1");
    EXPECT_EQ(Distr.DiskLabel("sub.exe"), "");
    const struct {
        std::string_view Line;
        std::string_view Label;
    } items[] = {{"prog.exe", "1"},
                 {"other.exe Arc=bin", "3"},
                 {"x.dll Arc=data.zip", "2"},
                 {"data.zip", "2"},
                 {"none.exe", ""}};
    // An item with no entry of its own takes its archive's label. Arc=bin resolves to bin.zip (3),
    // and Arc=data.zip resolves to the first volume, data.z0 (2), as a plain data.zip item does.
    for (const auto& c : items)
        EXPECT_EQ(Distr.ItemDiskLabel(TProgramLstFileItem(c.Line)), c.Label) << c.Line;
}

TEST_F(DistrSourceTest, LocatesLooseFetchedAndRequestedFiles) {
    Root.Write("floppy/a.txt", "a");
    Root.Write("drive_c/temp/DI/b.txt", "b");
    // A file already on B: or in the temporary directory is returned without a request. Only the
    // base name is looked up in the temporary directory, so sub\b.txt resolves there.
    EXPECT_EQ(Distr.LocateDistrFile("a.txt"), "B:\\a.txt");
    EXPECT_EQ(Distr.LocateDistrFile("sub\\b.txt"), "C:\\temp\\DI\\b.txt");
    EXPECT_TRUE(Requests.empty());

    // Found on the disk the host names: copied, so that the disk may go.
    Packing("c.txt Dsk=2\r\n");
    Root.Write("drive_c/elsewhere/c.txt", "c");
    Answer = [](std::string& path) {
        path = "C:\\elsewhere\\c.txt";
        return kRequestFileFound;
    };
    EXPECT_EQ(Distr.LocateDistrFile("c.txt"), "C:\\temp\\DI\\c.txt");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/DI/c.txt"), "c");
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Path, "B:\\c.txt");
    EXPECT_EQ(Requests[0].Label, "2");

    Answer = [](std::string& path) {
        path = "C:\\elsewhere\\none.txt";
        return kRequestFileFound;
    };
    // Found with a nonexistent path reports the host's path. Abort reports cancellation, Skip
    // throws EIgnore, and an unknown code such as 7 reports the original B: path.
    EXPECT_EQ(Failure("d.txt"), "Файл \"C:\\elsewhere\\none.txt\" не найден");
    Answer = [](std::string&) { return kRequestFileAbort; };
    EXPECT_EQ(Failure("d.txt"), "Установка прервана пользователем");
    Answer = [](std::string&) { return kRequestFileSkip; };
    EXPECT_THROW(Distr.LocateDistrFile("d.txt"), EIgnore);
    Answer = [](std::string&) { return 7; };
    EXPECT_EQ(Failure("d.txt"), "Файл \"B:\\d.txt\" не найден");

    // Silent: never a request.
    Requests.clear();
    Distr.Silent = true;
    EXPECT_EQ(Failure("d.txt"), "Файл \"B:\\d.txt\" не найден");
    EXPECT_TRUE(Requests.empty());
}

TEST_F(DistrSourceTest, AnArchiveOnlyPresentAsVolumesIsJoinedAndExtracted) {
    const std::string archive = test::ChecksummedZip({{"prog.exe", "program bytes", true}});
    // The split point is one byte past the middle. z0 stays on B:, so only z1 is asked for, with
    // label 2.
    const std::size_t half = archive.size() / 2 + 1;
    Root.Write("floppy/data.z0", archive.substr(0, half));
    // The second volume is on the next disk, which the host asks for.
    Root.Write("drive_c/disk2/data.z1", archive.substr(half));
    Answer = [](std::string& path) {
        if (path == "B:\\data.z1")
            path = "C:\\disk2\\data.z1";
        return kRequestFileFound;
    };
    Packing("data.z0 Dsk=1\r\ndata.z1 Dsk=2\r\n");
    const TProgramLstFileItem item("prog.exe Arc=data.z0 St=v");
    const TSourceFile source = Distr.SourceFileFor(item);
    EXPECT_EQ(source.Path, "C:\\temp\\DI\\prog.exe");
    EXPECT_TRUE(source.Temporary);
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/DI/prog.exe"), "program bytes");
    // The volumes were joined into data.zip in the temporary directory before prog.exe was
    // extracted from it, so both files remain there.
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/DI/data.zip"), archive);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Label, "2");

    const TProgramLstFileItem loose("readme.txt");
    Root.Write("floppy/readme.txt", "r");
    EXPECT_EQ(Distr.SourceFileFor(loose).Path, "B:\\readme.txt");
    EXPECT_FALSE(Distr.SourceFileFor(loose).Temporary);
    Distr.UpdateMode = true;
    const TSourceFile updated = Distr.SourceFileFor(TProgramLstFileItem("a.dll Dir=..\\Common"));
    // In update mode an item with Dir is placed in the temporary directory, with its .. component
    // written as ##.
    EXPECT_EQ(updated.Path, "C:\\temp\\DI\\##\\Common\\a.dll");
    EXPECT_TRUE(updated.Temporary);
}

TEST_F(DistrSourceTest, RemovableDisksInstallInDiskOrder) {
    EXPECT_TRUE(IsOnRemovableDisk("B:\\"));
    EXPECT_TRUE(IsOnRemovableDisk("b:\\distr\\"));
    EXPECT_FALSE(IsOnRemovableDisk("C:\\distr\\"));
    // Only the drive letter counts, in either case; a UNC path containing B: is not removable.
    EXPECT_FALSE(IsOnRemovableDisk("\\\\server\\share\\B:"));

    Packing("a.zip Dsk=2\r\nb.exe Dsk=1\r\nc.z0 Dsk=3\r\ne.exe Dsk=x\r\n");
    TProgramLstFile list;
    list.LoadFromBytes("none.exe\r\nx.dll Arc=a.zip\r\nc.exe\r\ne.exe\r\nb.exe\r\n");
    TProgramLstFileItems items;
    for (std::size_t i = 0; i < list.Count(); ++i)
        items.Add(list.Item(i));
    std::vector<std::string> order;
    for (const TProgramLstFileItem* item : Distr.OrderByDisk(items))
        order.push_back(item->FileName() + ":" + item->Dsk());
    // Numeric labels come first in ascending order, then the non-numeric x, then unlabelled items.
    // x.dll takes 2 from its archive a.zip, and c.exe gets 3, the label of c.z0.
    EXPECT_EQ(order,
              (std::vector<std::string>{"b.exe:1", "x.dll:2", "c.exe:3", "e.exe:x", "none.exe:"}));
}

} // namespace
} // namespace orv
