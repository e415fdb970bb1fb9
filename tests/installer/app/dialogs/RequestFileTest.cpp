/*
 * Tests the model behind the dialog that asks for a missing distribution file: the prompt text,
 * the folder the browser opens at, and how a chosen folder is checked and remembered. The
 * TRequestFileMemory is shared by all requests of one run.
 */
#include "installer/app/dialogs/RequestFile.h"

#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(RequestFile, TheDiskNumberAndTheFileNameAreInThePrompt) {
    TRequestFileMemory memory;
    EXPECT_EQ(TRequestFile("A:\\DATA\\orv.z02", "2", memory).Prompt(),
              "Вставьте дистрибутивную дискету № 2 в дисковод (укажите A: или B:) или укажите "
              "каталог, где находится файл orv.z02");
    // An empty, zero or blank disk number drops the diskette sentence, so the prompt asks only for
    // the folder.
    for (const char* none : {"", "0", " "})
        EXPECT_EQ(TRequestFile("A:\\DATA\\orv.z02", none, memory).Prompt(),
                  "Укажите каталог, где находится файл orv.z02")
            << '"' << none << '"';
}

TEST(RequestFile, AFolderWithoutTheFileIsRefusedAndOneWithItRemembered) {
    test::TTestRoot root;
    root.Write("drive_c/Disk2/orv.z02", "volume");
    std::filesystem::create_directories(root.DriveC() / "Empty");
    TRequestFileMemory memory;
    const TRequestFile request("D:\\DISTR\\orv.z02", "2", memory);
    EXPECT_EQ(request.InitialDirectory(), "D:\\DISTR");

    std::string refusal;
    EXPECT_FALSE(request.Accept("C:\\Empty", refusal));
    EXPECT_EQ(refusal, "Файл\u00A0C:\\Empty\\orv.z02\u00A0не\u00A0найден");
    EXPECT_FALSE(request.Accept("", refusal));
    EXPECT_FALSE(request.Accept("C:\\Missing", refusal));
    EXPECT_TRUE(memory.Directory.empty()) << "a refusal remembers nothing";

    // Surrounding spaces are trimmed and the file name is appended to the folder. The folder is
    // remembered with its trailing backslash.
    EXPECT_EQ(request.Accept(" C:\\Disk2\\ ", refusal), "C:\\Disk2\\orv.z02");
    EXPECT_EQ(memory.Directory, "C:\\Disk2\\");
    // The next request of the run starts there.
    EXPECT_EQ(TRequestFile("D:\\DISTR\\orv.z03", "3", memory).InitialDirectory(), "C:\\Disk2\\");
}

} // namespace
} // namespace orv
