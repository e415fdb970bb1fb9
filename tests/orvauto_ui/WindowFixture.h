#pragma once

#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/text/DateTools.h"
#include "orvauto/rates/CoursesCache.h"
#include "orvauto/ui/OrvAutoFrame.h"
#include "orvauto/ui/OrvAutoMainForm.h"
#include "tests/support/TestRoot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::test {

inline constexpr const char* kProgramFile = "C:\\ORV\\orvauto.exe";
inline constexpr const char* kCoursesFolder = "C:\\ORV\\Courses";

// The calculator's window on a machine of its own: the program's run with
// its settings, message boxes answered and recorded, and the window found
// by its controls' names.
class TWindowTest : public ::testing::Test {
protected:
    TWindowTest() {
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Boxes.push_back(request.Text);
            return Answer;
        };
        Run.emplace(ESettingsChoice::Auto, kProgramFile);
    }
    ~TWindowTest() override {
        Form.reset();
        Run.reset();
        MessageBoxServices().Present = {};
    }

    TOrvAutoMainForm& Start(bool tray = true) {
        Form = std::make_unique<TOrvAutoMainForm>(tray);
        Form->show();
        QApplication::processEvents();
        return *Form;
    }
    // The window ends as at "Выгрузить" and starts again in the same run.
    TOrvAutoMainForm& Restart() {
        Form.reset();
        return Start();
    }

    template <typename T> T* Find(const char* name) const {
        T* widget = Form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string Text(const char* name) const;

    // Cache file of a date with the euro, the dollar, the tenge and the
    // Belarusian rouble.
    void WriteCache(TDateTime date) const {
        std::filesystem::create_directories(Root.DriveC() / "ORV" / "Courses");
        WriteCoursesFile(CoursesFilePath(kCoursesFolder, date),
                         {{"EUR", "978", 1, 49.5L},
                          {"USD", "840", 1, 35.25L},
                          {"KZT", "398", 100, 19.5L},
                          {"BYR", "974", 10000, 36.0L}},
                         TFormatSettings::FromEnvironment());
    }
    TProgIni& Ini() const { return *ProgIni(); }

    // Handles events until the condition holds; false after the deadline.
    template <typename C> static bool WaitFor(C condition, int deadlineMs = 10000) {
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
    std::unique_ptr<TOrvAutoMainForm> Form;
    std::vector<std::string> Boxes;
    int Answer = 6; // yes
};

} // namespace orv::test
