#pragma once

#include "installer/app/dialogs/RequestFile.h"

#include <QDialog>
#include <string>

class QLineEdit;

// The request for a missing distribution file: the folder where it is, the
// file skipped, or the operation abandoned.
namespace orv {

class TRequestFileDialog : public QDialog {
public:
    TRequestFileDialog(QWidget* owner, const QString& caption, TRequestFile request);

    // A TRequestFileAnswer: found (Path() names the file), skip or abort.
    int Answer() const { return Result; }
    const std::string& Path() const { return Found; }

    // "OK" takes only a folder that holds the file.
    void accept() override;

private:
    void Browse();

    TRequestFile Request;
    QLineEdit* Directory;
    int Result;
    std::string Found;
};

// The engine's file request through the dialog: on "OK" `path` names the
// file in the folder the user chose.
int RequestDistrFileDialog(QWidget* owner, const QString& caption, std::string& path,
                           const std::string& diskLabel, TRequestFileMemory& memory);

} // namespace orv
