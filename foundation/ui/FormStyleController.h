#pragma once

#include "foundation/style/FormStyle.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

class QColor;
class QMenu;
class QWidget;

// The window colour controller of the programs' windows: the window colour
// and the font colour, kept in the settings section named after the window's
// class, the palette derived from the window colour applied to the window
// and every widget in it, and the context menu "Цвет формы" / "Цвет шрифта".
// A widget whose property "Tag" is 12345 keeps its own colours, its children
// too; one whose "Tag" is 23456 takes the line colour.
namespace orv {

inline constexpr int kTagKeepColors = 12345;
inline constexpr int kTagLineColor = 23456;

QColor QColorOf(TColor color);
TColor TColorOf(const QColor& color);

class TFormStyleController : public QObject {
public:
    // `formClass` names the settings section; empty: nothing is stored.
    TFormStyleController(QWidget* owner, std::string formClass);
    // Writes the colours while active and storing.
    ~TFormStyleController() override;

    // Activation reads the stored colours (once) and applies them.
    void SetActive(bool active);
    bool Active() const { return IsActive; }
    TColor FormColor() const { return WindowColor; }
    TColor FontColor() const { return TextColor; }
    void SetFormColor(TColor color);
    void SetFontColor(TColor color);
    void SetStoreToIniFile(bool store) { Store = store; }
    // The owner gets the controller's context menu.
    void SetPopupMenu(bool popup);
    // A dialog takes over the colours of the window that opened it (the
    // colour it shows when its own is the default), without the colour
    // commands and without storing them; without such a window it keeps its
    // own and offers its context menu. Either way it is active.
    void FollowWindow(const QWidget* opener);
    // The controller of a window, if it has one.
    static TFormStyleController* Of(const QWidget* window);
    // Re-applies both colours (after widgets were added).
    void Apply();
    // The palette of the window colour in force (the window's own colour for -1).
    TFormPalette Palette() const;

    // Called after a colour change, even a failed one.
    std::function<void()> OnFormColorChange;
    // The colour dialog; tests put their choice here.
    std::function<bool(TColor current, const QString& title, TColor& chosen)> ChooseColor;

    QMenu* Menu() const { return ContextMenu; }

private:
    void Load();
    void ApplyWindowColor(QWidget* widget, const TFormPalette& palette) const;
    void ApplyFontColor(QWidget* widget, TColor font) const;
    void ChooseFormColor();
    void ChooseFontColor();
    void Changed();

    QPointer<QWidget> Owner;
    std::string Section;
    TColor OwnColor;
    TColor WindowColor = kNoColor;
    TColor TextColor = kNoColor;
    bool IsActive = false;
    bool Loaded = false;
    bool Store = true;
    QMenu* ContextMenu = nullptr;
};

} // namespace orv
