#pragma once

#include <QTreeWidget>
#include <functional>

// The message list of the installer's main window: one column
// ("clMessageText"), one row per message line with its kind (0 error,
// 1 information, 2 warning) as its state image, a hint with the whole text
// of a row wider than the column, and two layouts: the column sized to the
// list (auto-sized), or to its longest row.
namespace orv {

class TMessageList : public QTreeWidget {
public:
    explicit TMessageList(QWidget* parent);

    // Appends rows in one batch; the last one becomes the focused row.
    void AddRows(const std::vector<std::pair<int, QString>>& rows);
    // Auto-sized: the column follows the list's width.
    bool AutoSized() const { return AutoSize; }
    void SetAutoSized(bool autoSize);
    int Kind(int row) const;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void FitColumn();

    bool AutoSize = true;
};

} // namespace orv
