#pragma once

#include <QSplitter>
#include <QSplitterHandle>
#include <functional>

// A splitter whose handle, clicked without dragging, opens or closes the
// pane behind it.
namespace orv {

class TFileListSplitter : public QSplitter {
public:
    explicit TFileListSplitter(QWidget* parent);

    std::function<void()> OnToggle;

protected:
    QSplitterHandle* createHandle() override;
};

class TFileListSplitterHandle : public QSplitterHandle {
public:
    TFileListSplitterHandle(Qt::Orientation orientation, TFileListSplitter* splitter);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TFileListSplitter* Owner;
    QPoint PressedAt;
};

} // namespace orv
