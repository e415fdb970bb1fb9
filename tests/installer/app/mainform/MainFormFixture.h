#pragma once

#include "foundation/run/ProgramRun.h"
#include "installer/app/mainform/MainFormModel.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace orv::test {

// A machine with a fixed drive C:, a fixed drive D:, a network drive N:, a
// removable drive A: and a distribution of product ORVAUTO in C:\distr.
class TMainFormModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                                 "[Drive D]\nType=fixed\nPath=drive_d\nAcls=no\n"
                                 "[Drive A]\nType=removable\n"
                                 "[Drive N]\nType=network\nUnc=\\\\server\\share\n"
                                 "[Shares]\n\\\\server\\share=share\n");
        std::filesystem::create_directories(Root.Dir() / "drive_d");
        std::filesystem::create_directories(Root.Dir() / "share");
        Root.Write("drive_c/distr/Setup.ini",
                   Utf8ToCp1251("[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                "ProductName1=Калькулятор\r\nVersion=6.01\r\n"
                                "FilesLst=orvauto.lst\r\nDefaultDir=\\ORV\\Prog\r\n"
                                "TargetGroup=ОРВ\r\n"));
        Run.emplace(ESettingsChoice::None, "C:\\distr\\orvsetup.exe");
    }
    void TearDown() override {
        Model.reset();
        Engine.reset();
        Run.reset();
    }

    // The model on the engine of a directory, the description read.
    TMainFormModel& Start(const std::string& dir = "C:\\distr\\") {
        Model = std::make_unique<TMainFormModel>();
        Engine = std::make_unique<TOrvSetup>(dir);
        Engine->ReadSetupDescription(false);
        Model->SetEngine(Engine.get());
        Model->SetStartDirectory(dir);
        Model->ApplyMode();
        return *Model;
    }
    // C:\ORV\Prog installed: its InstCfg.ini and Setup.ini.
    void Installed(const std::string& options) {
        Root.Write("drive_c/ORV/Prog/Setup.ini", ReadFile(Root.DriveC() / "distr/Setup.ini"));
        Root.Write("drive_c/ORV/Prog/InstCfg.ini",
                   Utf8ToCp1251("[ORVAUTO]\r\nGroupName=Расчеты\r\n" + options));
    }

    TTestRoot Root;
    std::optional<TProgramRun> Run;
    std::unique_ptr<TOrvSetup> Engine;
    std::unique_ptr<TMainFormModel> Model;
};

} // namespace orv::test
