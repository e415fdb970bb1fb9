#pragma once

#include <QDialog>

// "Перезапуск Windows": asks to restart after an operation that replaced
// files in use.
namespace orv {

class TRebootWindowsDialog : public QDialog {
public:
    explicit TRebootWindowsDialog(QWidget* owner);
};

// True when the user chose "Продолжить".
bool AskRebootWindows(QWidget* owner);

} // namespace orv
