/*
 * Checks that five dialogs take their colours from the window that opens them. The dialogs are
 * built through a table of factories, and each one is made three times. Over an owner whose active
 * form-style controller has a chosen form colour and font colour, the dialog takes both colours
 * and hides its colour commands. Over an owner that only changed its palette, it takes that
 * palette's window colour. Built with no owner, it keeps the default colour, shows the commands
 * and uses a custom context menu. The status frame is checked last, shown over the coloured owner.
 */
#include "DialogFixture.h"
#include "foundation/ui/FormStyleController.h"
#include "foundation/ui/StatusFrm.h"
#include "installer/app/ui/dialogs/LanguageListDialog.h"
#include "installer/app/ui/dialogs/RebootWindowsDialog.h"
#include "installer/app/ui/dialogs/RequestFileDialog.h"
#include "installer/app/ui/dialogs/RestoreVersionDialog.h"
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"

#include <QMenu>
#include <functional>
#include <memory>

namespace orv::test {
namespace {

using TDialogMaker = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;

// The request-file factory captures `memory` by reference, so `memory` must outlive every call to
// the returned makers; the test declares it before the loop for this reason.
std::vector<std::pair<const char*, TDialogMaker>> Dialogs(TRequestFileMemory& memory) {
    return {
        {"TLanguageListDialog",
         [](QWidget* owner) { return std::make_unique<TLanguageListDialog>(owner); }},
        {"TRebootWindowsDialog",
         [](QWidget* owner) { return std::make_unique<TRebootWindowsDialog>(owner); }},
        {"TRequestFileDialog",
         [&memory](QWidget* owner) {
             return std::make_unique<TRequestFileDialog>(
                 owner, "Setup", TRequestFile("C:\\Distr\\a.z01", "", memory));
         }},
        {"TRestoreVersionDialog",
         [](QWidget* owner) {
             return std::make_unique<TRestoreVersionDialog>(
                 owner, TRestoreVersion("C:\\ORV", "ОРВ", "oa", "6.01"));
         }},
        {"TSelectDirectoryDialog",
         [](QWidget* owner) {
             return std::make_unique<TSelectDirectoryDialog>(owner, "C:\\",
                                                             TSelectDirectoryOptions{});
         }},
    };
}

QColor WindowColour(const QWidget& widget) {
    return widget.palette().color(QPalette::Window);
}

// Returns true as soon as one action of the controller's menu is visible, and false when the menu
// has no actions or all of them are hidden.
bool ColourCommandsShown(const QWidget& dialog) {
    const TFormStyleController* controller = TFormStyleController::Of(&dialog);
    EXPECT_NE(controller, nullptr);
    for (const QAction* command : controller->Menu()->actions())
        if (command->isVisible())
            return true;
    return false;
}

TEST_F(DialogTest, DialogsTakeOverTheColoursOfTheWindowThatOpenedThem) {
    TRequestFileMemory memory;
    // A window with a colour chosen and a font colour.
    QWidget chosen;
    TFormStyleController chosenColours(&chosen, "TMainForm");
    chosenColours.SetActive(true);
    chosenColours.SetFormColor(RgbColor(40, 60, 120));
    chosenColours.SetFontColor(RgbColor(250, 250, 200));
    // A window of the default colour showing its own.
    QWidget own;
    QPalette beige = own.palette();
    beige.setColor(QPalette::Window, QColor(236, 220, 188));
    own.setPalette(beige);
    TFormStyleController ownColours(&own, "TOther");
    ownColours.SetActive(true);
    // Each unique_ptr is destroyed at the end of its iteration, so no dialog outlives the owner
    // windows declared above the loop.
    for (const auto& [name, make] : Dialogs(memory)) {
        const std::unique_ptr<QDialog> overChosen = make(&chosen);
        EXPECT_EQ(WindowColour(*overChosen), QColor(40, 60, 120)) << name;
        EXPECT_EQ(overChosen->palette().color(QPalette::WindowText), QColor(250, 250, 200)) << name;
        EXPECT_FALSE(ColourCommandsShown(*overChosen)) << name;
        const std::unique_ptr<QDialog> overOwn = make(&own);
        EXPECT_EQ(WindowColour(*overOwn), QColor(236, 220, 188)) << name;
        // Without such a window a dialog keeps its colours and offers the commands.
        const std::unique_ptr<QDialog> alone = make(nullptr);
        // The expected colour comes from a fresh QWidget's palette, so the check follows whatever
        // default the running application style gives.
        EXPECT_EQ(WindowColour(*alone), QWidget().palette().color(QPalette::Window)) << name;
        EXPECT_TRUE(ColourCommandsShown(*alone)) << name;
        EXPECT_EQ(alone->contextMenuPolicy(), Qt::CustomContextMenu) << name;
    }
    // The status window shades its frame from the window it is shown over.
    TStatusFrm status(&chosen);
    status.ShowStatus("...", {});
    EXPECT_EQ(WindowColour(status), QColor(40, 60, 120));
}

} // namespace
} // namespace orv::test
