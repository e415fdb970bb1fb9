#pragma once

#include <QLineEdit>

// A version number field: typed characters other than digits, "." and the
// character 127 are dropped; the editing keys (backspace among them) work.
namespace orv {

class TVersionEdit : public QLineEdit {
public:
    explicit TVersionEdit(QWidget* parent) : QLineEdit(parent) {}

    // Whether a typed character reaches the field.
    static bool Accepts(QChar ch);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orv
