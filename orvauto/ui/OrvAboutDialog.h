#pragma once

#include "orvauto/about/AboutInfo.h"

#include <QDialog>

class QLabel;

// "О программе": the program's name, version and the maker's lines, with
// entries that open the portal, the programs and updates, and letters to the
// sales department and the technical support.
namespace orv {

class TOrvAboutDialog : public QDialog {
public:
    TOrvAboutDialog(const QString& versionText, QWidget* parent = nullptr);

    // The largest point size at which the name fits the label's width.
    void FitNameFont();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Opens the entry; the status window shows while the program starts.
    void OpenEntry(const std::string& target, const char* statusText, const char* failureText);

    TAboutInfo Info;
    QLabel* Name;
};

} // namespace orv
