#pragma once

#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "installer/app/ui/mainform/MainForm.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

// orvsetup's main window on a machine of its own: drives C: (fixed), D:
// (fixed, without access lists) and N: (network), the distribution of
// product ORVAUTO in C:\distr with the program there, message boxes answered
// and recorded, and the controls found by their names.
class TMainFormTest : public ::testing::Test {
protected:
    TMainFormTest() {
        EmulatedRoot();
        Root.Write("drives.ini", "[Drive C]\nType=fixed\nPath=drive_c\n"
                                 "[Drive D]\nType=fixed\nPath=drive_d\nAcls=no\n"
                                 "[Drive N]\nType=network\nUnc=\\\\server\\share\n"
                                 "[Shares]\n\\\\server\\share=share\n");
        std::filesystem::create_directories(Root.Dir() / "drive_d");
        std::filesystem::create_directories(Root.Dir() / "share");
        Root.Write("drive_c/distr/Setup.ini",
                   Utf8ToCp1251("[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                "ProductName1=Калькулятор\r\nVersion=6.01\r\n"
                                "FilesLst=orvauto.lst\r\nDefaultDir=\\ORV\\Prog\r\n"
                                "TargetGroup=ОРВ\r\n"));
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Boxes.push_back(request.Text);
            return Answer;
        };
        Run.emplace(ESettingsChoice::Setup, "C:\\distr\\orvsetup.exe");
    }
    ~TMainFormTest() override {
        Form.reset();
        Engine.reset();
        LangSetLanguage("", "");
        Run.reset();
        MessageBoxServices().Present = {};
    }

    // The window on the engine of a directory, in its mode, shown.
    TMainForm& Start(const std::string& dir = "C:\\distr\\") {
        Form.reset();
        Engine = std::make_unique<TOrvSetup>(dir);
        Engine->ReadSetupDescription(false);
        Form = std::make_unique<TMainForm>();
        Form->Model().SetEngine(Engine.get());
        Form->Model().SetStartDirectory(dir);
        Form->ShowMode();
        Form->show();
        QApplication::processEvents();
        return *Form;
    }
    // C:\ORV\Prog installed: its InstCfg.ini and Setup.ini.
    void Installed() {
        Root.Write("drive_c/ORV/Prog/Setup.ini", ReadFile(Root.DriveC() / "distr/Setup.ini"));
        Root.Write("drive_c/ORV/Prog/InstCfg.ini",
                   Utf8ToCp1251("[ORVAUTO]\r\nGroupName=Расчеты\r\nBackupFiles=1\r\n"));
    }

    template <typename T> T* Find(const char* name) const {
        T* widget = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The caption of a label, button or group, or the text of an edit or box.
    std::string Text(const char* name) const {
        QObject* object = Form->findChild<QObject*>(QString::fromLatin1(name));
        EXPECT_NE(object, nullptr) << name;
        if (auto* label = qobject_cast<QLabel*>(object))
            return label->text().toStdString();
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return button->text().toStdString();
        if (auto* group = qobject_cast<QGroupBox*>(object))
            return group->title().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(object))
            return edit->text().toStdString();
        if (auto* box = qobject_cast<QComboBox*>(object))
            return box->currentText().toStdString();
        if (auto* action = qobject_cast<QAction*>(object))
            return action->text().toStdString();
        return {};
    }
    bool Shown(const char* name) const { return Find<QWidget>(name)->isVisible(); }
    bool Enabled(const char* name) const { return Find<QWidget>(name)->isEnabled(); }

    // Handles events until the condition holds; false after the deadline.
    template <typename C> static bool WaitFor(C condition, int deadlineMs = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > deadlineMs)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    TTestRoot Root;
    std::optional<TProgramRun> Run;
    std::unique_ptr<TOrvSetup> Engine;
    std::unique_ptr<TMainForm> Form;
    std::vector<std::string> Boxes;
    int Answer = 6; // yes
};

} // namespace orv::test
