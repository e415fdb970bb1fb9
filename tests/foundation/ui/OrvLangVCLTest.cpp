/*
 * Checks that controls, menu actions and list headers take their texts from the active language
 * file. The fixture writes a language file holding one UTF-16 text block with a TMainForm section
 * and selects it before each test. A global environment creates the QApplication that the widgets
 * need. Each localizing call takes the section and a list of entries naming an object and its
 * keys; keys the language lacks or leaves empty keep the existing text.
 */
#include "foundation/ui/OrvLangVCL.h"

#include "../LanguageFileBytes.h"
#include "foundation/localisation/OrvLang.h"
#include "tests/support/ScratchEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace lngtest;

// Widgets need the application object; it lives for the whole test program.
class QtApplication : public ::testing::Environment {
public:
    // Created when GoogleTest starts the environment, after InitGoogleTest and before any test
    // makes a widget.
    void SetUp() override { App = std::make_unique<QApplication>(Argc, Argv.data()); }
    void TearDown() override { App.reset(); }

private:
    int Argc = 1;
    // QApplication keeps references to argc and argv, so both are members that outlive it; the
    // array ends with a null pointer.
    std::array<char*, 2> Argv{const_cast<char*>("foundation_ui_tests"), nullptr};
    std::unique_ptr<QApplication> App;
};

// A language whose section "TMainForm" has texts for some keys.
class OrvLangVCL : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = Scratch.Path();
        // The leading U+FEFF marks the text as UTF-16; "#32" in a value stands for a space, as the
        // hint expected below shows.
        const std::u16string text = u"\uFEFF[TMainForm]\r\n"
                                    u"Install=&Install\r\n"
                                    u"InstallHint=Install#32the program\r\n"
                                    u"Info=Information\r\n"
                                    u"Group=Options\r\n"
                                    u"Form=ORV Setup\r\n"
                                    u"Menu=&Help\r\n"
                                    u"About=&About\r\n"
                                    u"AboutHint=About the program\r\n"
                                    u"ColFile=File\r\n"
                                    u"ColState=State\r\n"
                                    u"Empty=\r\n";
        std::ofstream(Dir / "orvsetup.lng", std::ios::binary)
            << LanguageFile({Record("English", "$00000409", TextBlock(text))});
        // Every test relies on this language; a failed assertion here stops the test before its
        // body runs.
        ASSERT_TRUE(LangSetLanguage((Dir / "orvsetup.lng").string(), "$00000409"));
    }
    // Switches to a file that is never written before the scratch environment, a member, goes away
    // with the fixture.
    void TearDown() override { LangSetLanguage((Dir / "none.lng").string(), {}); }

    // Its own emulated machine too: language files are opened through it.
    test::TScratchEnvironment Scratch;
    std::filesystem::path Dir;
};

TEST_F(OrvLangVCL, LocalizesCaptionsAndHintsOfControls) {
    QWidget form;
    form.setWindowTitle("Установка ОРВ");
    QPushButton install("&Установить", &form);
    install.setToolTip("Установить программу");
    QLabel info("Информация", &form);
    QGroupBox group("Параметры", &form);
    QCheckBox missing("Резервные копии", &form);
    missing.setToolTip("Подсказка");
    QMenu menu("&Помощь", &form);
    // Each entry is the control, its hint key and its caption key; an empty key is not looked up.
    LangLocalizeControls("TMainForm", {{&form, "", "Form"},
                                       {&install, "InstallHint", "Install"},
                                       {&info, "", "Info"},
                                       {&group, "", "Group"},
                                       {&missing, "NoSuchHint", "Empty"},
                                       {&menu, "", "Menu"}});
    EXPECT_EQ(form.windowTitle(), "ORV Setup");
    EXPECT_EQ(install.text(), "&Install");
    EXPECT_EQ(install.toolTip(), "Install the program");
    EXPECT_EQ(info.text(), "Information");
    EXPECT_EQ(group.title(), "Options");
    EXPECT_EQ(menu.title(), "&Help");
    // Keys the language lacks or leaves empty keep what the window had.
    EXPECT_EQ(missing.text(), "Резервные копии");
    EXPECT_EQ(missing.toolTip(), "Подсказка");
}

TEST_F(OrvLangVCL, EmptyKeysLeaveTextsAlone) {
    QPushButton button("#32Кнопка");
    button.setToolTip("Подсказка");
    LangLocalizeControls("TMainForm", {{&button, "", ""}});
    // With empty keys nothing is looked up, so even the "#32" already in the caption is not turned
    // into a space.
    EXPECT_EQ(button.text(), "#32Кнопка");
    EXPECT_EQ(button.toolTip(), "Подсказка");
}

TEST_F(OrvLangVCL, LocalizesMenuItems) {
    QAction about("&О программе");
    QAction exit("&Выход");
    exit.setStatusTip("Закрыть программу");
    // For actions the hint goes to the status tip; Exit is not in the section, so exit keeps both
    // its texts.
    LangLocalizeMenuItems("TMainForm", {{&about, "AboutHint", "About"}, {&exit, "", "Exit"}});
    EXPECT_EQ(about.text(), "&About");
    EXPECT_EQ(about.statusTip(), "About the program");
    EXPECT_EQ(exit.text(), "&Выход");
    EXPECT_EQ(exit.statusTip(), "Закрыть программу");
}

TEST_F(OrvLangVCL, LocalizesListColumns) {
    QTreeWidget list;
    list.setHeaderLabels({"Файл", "Состояние", "Размер"});
    // Entries name the list, a column index and a caption key.
    LangLocalizeColumns("TMainForm", {{&list, 0, "ColFile"},
                                      {&list, 1, "ColState"},
                                      {&list, 2, "ColSize"},
                                      {&list, 7, "ColFile"}});
    EXPECT_EQ(list.headerItem()->text(0), "File");
    EXPECT_EQ(list.headerItem()->text(1), "State");
    // ColSize is not in the section, so column 2 keeps its label.
    EXPECT_EQ(list.headerItem()->text(2), "Размер");
    // Index 7 lies past the three columns and adds none.
    EXPECT_EQ(list.columnCount(), 3);
}

} // namespace
} // namespace orv

// The environment is registered before RUN_ALL_TESTS, so the QApplication exists for every test.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new orv::QtApplication); // owned by GoogleTest
    return RUN_ALL_TESTS();
}
