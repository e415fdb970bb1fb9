#pragma once

#include "foundation/style/FormStyle.h"
#include "installer/app/letters/LetterForm.h"
#include "installer/app/letters/LetterRules.h"
#include "installer/engine/common/ProductTypes.h"

#include <QDialog>
#include <functional>
#include <span>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace orv {

struct TLetterCaption;
class TFormStyleController;
class TVersionEdit;

// The common letter dialog: the program, the size limits, the address the
// maker sends to, the SMTP server, and the three ways of sending (SMTP, the
// mail program, the clipboard). The update order and the subscription
// dialogs derive from it and lay its controls out with their own.
class TSendLetterDialog : public QDialog {
public:
    // The dialog's values as they stand.
    const TLetterForm& Form();
    // Sets the dialog up for a program: installed directory, identifier, kind
    // (0 update, 1 distribution, 2 currency rates).
    virtual void SetUpForProgram(const std::string& dir, const std::string& id, int kind);
    void LoadSettings();
    void SaveSettings();
    // "Помощь" opens this file (a Windows path); without one it is hidden.
    void SetHelpFile(std::string helpFile);

    // The way the dialog shows a message (an error or an information);
    // ShowMessageBox unless replaced (tests look at the texts).
    std::function<void(bool error, const std::string& text)> ShowMessage;

protected:
    TSendLetterDialog(QWidget* parent, TLetterDialog dialog, const TProductTypeTable& products,
                      std::string_view formClass, TColor formColor);

    // Values of the dialog's own controls into the form and back.
    virtual void ReadOwnControls(TLetterForm& form) const = 0;
    virtual void ShowOwnControls(const TLetterForm& form) = 0;
    virtual void EnableOwnControls(const TLetterEnabling& enabling) = 0;

    // Builds the window: the dialog's own part first, then the common rows.
    void Arrange(QLayout* ownPart, std::span<const TLetterCaption> captions,
                 std::string_view section, const std::vector<QWidget*>& extraButtons);
    // The settings are saved when a dialog goes; its own controls must still
    // be there, so each dialog calls this from its destructor.
    void SaveOnClose() noexcept;
    // After a change of a control: the form follows, then the enabling.
    void Changed();
    void ShowForm();
    // Setting a field's text moves its cursor: only a changed text is set.
    static void ShowText(QLineEdit* edit, std::string_view text);
    QWidget* FieldOf(TLetterField field) const;

    TLetterForm Letter;
    const TProductTypeTable& Products;

    QRadioButton* rbProgramName;
    QComboBox* edtProgramList;
    QGroupBox* gpVersionInfo;
    QLabel* lblFromVersion;
    TVersionEdit* edtFromVersion;
    QRadioButton* rbProgramDistrib;
    QRadioButton* rbCbrCourses;
    QLabel* lblMaxLetterSize;
    QSpinBox* edtMaxLetterSize;
    QLabel* lblMaxLetterSize2;
    QLabel* lblMaxLettersSize;
    QSpinBox* edtMaxLettersSize;
    QLabel* lblMaxLettersSize2;
    QLabel* lblToAddress;
    QLineEdit* edtToAddress;
    QGroupBox* gpSmtpServer;
    QLineEdit* edtServerAddr;
    QLineEdit* edtServerPort;
    QLineEdit* edtSenderEMail;
    QToolButton* btnSenderEMail;
    QLineEdit* edtUserID;
    QLineEdit* edtPassword;
    QCheckBox* cbUseSecureChannel;
    QPushButton* btnExecute;
    QPushButton* btnEMailProgram;
    QPushButton* btnCopyToClipboard;
    QPushButton* btnHelp;
    QPushButton* btnCancel;

private:
    void ReadControls();
    bool Validate(bool smtp);
    void Execute();
    void ToMailProgram();
    void CopyToClipboard();
    void ProgramPicked(int index);
    void KindClicked(TOrderKind kind);

    void OpenHelp();

    TFormStyleController* Style;
    std::string HelpFile;
    bool Showing = false;
};

} // namespace orv
