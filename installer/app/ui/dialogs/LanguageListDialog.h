#pragma once

#include "installer/app/dialogs/LanguageList.h"

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QTreeWidget;

// "Список языков": the languages of the languages file; double click or
// "Выбрать" takes the focused one.
namespace orv {

class TLanguageListDialog : public QDialog {
public:
    explicit TLanguageListDialog(QWidget* owner);

    // The chosen identifier after "Выбрать"; nothing when no row is focused.
    std::optional<std::string> ChosenId() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<TLanguageRow> Rows;
    QTreeWidget* List;
};

// Shows the dialog; the chosen identifier, or nothing when the user cancelled
// or no row was focused.
std::optional<std::string> SelectLanguage(QWidget* owner);

} // namespace orv
