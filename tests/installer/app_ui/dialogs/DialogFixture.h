#pragma once

#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "tests/support/TestRoot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace orv::test {

// orvsetup's run on a machine of its own, with message boxes answered and
// recorded, and the controls of a dialog found by their names.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Boxes.push_back(request);
            return Answer;
        };
        Run.emplace(ESettingsChoice::Setup, "C:\\ORV\\orvsetup.exe");
    }
    ~DialogTest() override {
        Run.reset();
        MessageBoxServices().Present = {};
    }

    template <typename T> static T* Find(const QWidget& dialog, const char* name) {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void Click(const QWidget& dialog, const char* name) {
        if (auto* button = Find<QAbstractButton>(dialog, name))
            button->click();
        QApplication::processEvents();
    }

    TTestRoot Root;
    std::optional<TProgramRun> Run;
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = id::Yes;
};

} // namespace orv::test
