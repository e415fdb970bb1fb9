#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;

// The header of the installer's main window: the picture stretched over the
// width and tinted with the window colour, the title with its silver shadow
// two pixels lower right, and the portal link over the logo. Dragging the
// header with the left button moves the window.
namespace orv {

class TMainFormHeader : public QWidget {
public:
    explicit TMainFormHeader(QWidget* parent);

    void SetPicture(const QPixmap& picture);
    void SetPortalLinkVisible(bool visible);
    // The title in both labels, its font narrowed step by step until it fits.
    void SetTitle(const QString& title);
    // Fits the title again (after the window's size or scale changed).
    void FitTitle();

    std::function<void()> OnPortalClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceLabels();

    QPixmap Picture;
    QLabel* Shadow;
    QLabel* Title;
    QLabel* Portal;
};

} // namespace orv
