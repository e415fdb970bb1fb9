/*
 * Checks that every control listed by RenewOrderCaptions and SubscribeCaptions shows the
 * translation of its own key. SetUp writes a language file where key k of a dialog's section
 * translates to a one-letter prefix followed by k, so any control showing the wrong key gives a
 * visible mismatch. `CaptionOf` reads the window title when the control name is the dialog's
 * object name. Otherwise it reads the text of a label or button, or the title of a group box.
 */
#include "LngCompiler.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/ui/QtText.h"
#include "installer/app/letters/LetterTexts.h"
#include "installer/app/ui/letters/RenewOrderDialog.h"
#include "installer/app/ui/letters/SubscribeDialog.h"
#include "platform/files/FileOperations.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Every caption key of a section, translated as "<prefix><key>".
std::string Section(std::string_view name, std::string_view prefix, int last) {
    // For example, Section("X", "R", 2) gives "[X]\n0=R0\n1=R1\n2=R2\n".
    std::string text = "[" + std::string(name) + "]\n";
    for (int key = 0; key <= last; ++key)
        text += std::to_string(key) + "=" + std::string(prefix) + std::to_string(key) + "\n";
    return text;
}

std::string CaptionOf(QWidget& dialog, std::string_view control) {
    if (QtText(control) == dialog.objectName())
        return dialog.windowTitle().toStdString();
    QWidget* widget = dialog.findChild<QWidget*>(QtText(control));
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title().toStdString();
    // A missing control, or one of another type, yields a marker that names the control, so the
    // failed expectation stays readable.
    return "<no control " + std::string(control) + ">";
}

class LetterCaptions : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        WriteFileAtomically(
            "C:\\letters.lng",
            BuildLanguageFile(
                {{"English", "$00000409",
                  Section("TRenewOrderDialog", "R", 29) + Section("TSubscribeDialog", "S", 33) +
                      "[TSendLetterDialog]\n6=No program chosen.\n"}}));
        ASSERT_TRUE(LangSetLanguage("C:\\letters.lng", "$00000409"));
    }
    void TearDown() override { LangSetLanguage("C:\\no-languages.lng", ""); }

    test::TTestRoot Root;
    TProductTypeTable Products;
};

TEST_F(LetterCaptions, EveryControlOfTheOrderDialogTakesItsKey) {
    TRenewOrderDialog dialog(nullptr, Products);
    for (const TLetterCaption& caption : RenewOrderCaptions())
        EXPECT_EQ(CaptionOf(dialog, caption.Control), "R" + std::to_string(caption.Key))
            << caption.Control;
    std::string shown;
    dialog.ShowMessage = [&](bool, const std::string& text) { shown = text; };
    // With no program set, copying to the clipboard reports key 6 of the send-letter section
    // through ShowMessage.
    dialog.SetUpForProgram("", "", 0);
    dialog.findChild<QAbstractButton*>("btnCopyToClipboard")->click();
    EXPECT_EQ(shown, "No program chosen.");
}

TEST_F(LetterCaptions, EveryControlOfTheSubscriptionDialogTakesItsKey) {
    TSubscribeDialog dialog(nullptr, Products);
    for (const TLetterCaption& caption : SubscribeCaptions()) {
        // Subscription-mode entries are named without the "rgp" prefix in the table, while their
        // controls carry it.
        const std::string control = caption.Control.starts_with("SubscribeMode")
                                        ? "rgp" + std::string(caption.Control)
                                        : std::string(caption.Control);
        EXPECT_EQ(CaptionOf(dialog, control), "S" + std::to_string(caption.Key)) << control;
    }
}

} // namespace
} // namespace orv
