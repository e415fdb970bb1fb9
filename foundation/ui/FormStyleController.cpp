/*
 * Holds a window's chosen window and font colours: it reads them once from the settings section,
 * writes them back on destruction, and pushes a derived palette through the window's widget tree.
 * Each change, whether a setter, a context-menu choice or activation, goes through Changed.
 * Changed applies the colours when active and then calls the change callback. A dialog can instead
 * copy its opener's colours through FollowWindow, and then neither stores them nor shows the menu
 * commands. kNoColor leaves the window's own colour or font colour in force.
 */
#include "foundation/ui/FormStyleController.h"

#include "foundation/run/ProgramRun.h"

#include <QAbstractSpinBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace orv {

namespace {

// A widget without the property gives 0.
int TagOf(const QWidget* widget) {
    return widget->property("Tag").toInt();
}

// The widgets whose input area is painted with the palette's Base colour.
bool IsEditLike(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr;
}

} // namespace

// Alpha is dropped both ways; every converted QColor is opaque.
QColor QColorOf(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor TColorOf(const QColor& color) {
    return RgbColor(color.red(), color.green(), color.blue());
}

TFormStyleController::TFormStyleController(QWidget* owner, std::string formClass)
    : QObject(owner), Owner(owner), Section(std::move(formClass)),
      OwnColor(TColorOf(owner->palette().color(QPalette::Window))), Store(!Section.empty()) {
    ContextMenu = new QMenu(owner);
    ContextMenu->addAction(QString::fromUtf8("Цвет формы"), this, [this] { ChooseFormColor(); });
    ContextMenu->addAction(QString::fromUtf8("Цвет шрифта"), this, [this] { ChooseFontColor(); });
    // A cancelled dialog gives an invalid colour, and the choice is dropped.
    ChooseColor = [](TColor current, const QString& title, TColor& chosen) {
        const QColor color = QColorDialog::getColor(QColorOf(current), nullptr, title);
        if (!color.isValid())
            return false;
        chosen = TColorOf(color);
        return true;
    };
}

// Nothing is written without a current program run; a colour still at kNoColor is written as
// kNoColor.
TFormStyleController::~TFormStyleController() {
    if (!IsActive || !Store)
        return;
    if (TProgramRun* run = TProgramRun::Current()) {
        try {
            WriteFormStyleInteger(run->Settings(), Section, "FormColor", WindowColor);
            WriteFormStyleInteger(run->Settings(), Section, "FontColor", TextColor);
        } catch (...) {
            // The colours are a convenience; a settings store that refuses them loses nothing else.
        }
    }
}

void TFormStyleController::Load() {
    // Marked loaded even when not storing or without a program run, so stored colours are never
    // read later.
    Loaded = true;
    if (!Store)
        return;
    if (TProgramRun* run = TProgramRun::Current()) {
        WindowColor = ReadFormStyleInteger(run->Settings(), Section, "FormColor", kNoColor);
        TextColor = ReadFormStyleInteger(run->Settings(), Section, "FontColor", kNoColor);
    }
}

// Deactivation applies nothing and leaves the palettes already set in place.
void TFormStyleController::SetActive(bool active) {
    IsActive = active;
    if (!IsActive)
        return;
    if (!Loaded)
        Load();
    Changed();
}

void TFormStyleController::SetFormColor(TColor color) {
    WindowColor = color;
    Changed();
}

void TFormStyleController::SetFontColor(TColor color) {
    TextColor = color;
    Changed();
}

void TFormStyleController::SetPopupMenu(bool popup) {
    if (!Owner)
        return;
    Owner->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    if (popup)
        connect(Owner, &QWidget::customContextMenuRequested, ContextMenu,
                [this](const QPoint& at) { ContextMenu->popup(Owner->mapToGlobal(at)); });
}

// Without an opener's controller, the menu is offered only while the owner keeps the default menu
// policy, so a custom menu survives. With one, Loaded is set so SetActive does not read stored
// colours over the copied ones.
void TFormStyleController::FollowWindow(const QWidget* opener) {
    IsActive = false;
    const TFormStyleController* followed = opener != nullptr ? Of(opener->window()) : nullptr;
    if (followed == nullptr) {
        if (Owner && Owner->contextMenuPolicy() == Qt::DefaultContextMenu)
            SetPopupMenu(true);
        SetActive(true);
        return;
    }
    // A window of the default colour shows its own; the dialog looks like it
    // rather than keeping a default colour of its own.
    WindowColor = followed->FormColor() != kNoColor ? followed->FormColor() : followed->OwnColor;
    TextColor = followed->FontColor();
    for (QAction* command : ContextMenu->actions())
        command->setVisible(false);
    Store = false;
    Loaded = true;
    SetActive(true);
}

// Only direct children are searched, and the first controller found wins.
TFormStyleController* TFormStyleController::Of(const QWidget* window) {
    if (window == nullptr)
        return nullptr;
    for (QObject* child : window->children())
        if (auto* controller = dynamic_cast<TFormStyleController*>(child))
            return controller;
    return nullptr;
}

void TFormStyleController::Changed() {
    Apply();
    // Called even while inactive, when Apply did nothing.
    if (OnFormColorChange)
        OnFormColorChange();
}

TFormPalette TFormStyleController::Palette() const {
    return MakeFormPalette(WindowColor != kNoColor ? WindowColor : OwnColor, OwnColor);
}

// An unreadable font colour is replaced by a contrast colour only on screen; TextColor itself
// keeps the chosen value.
void TFormStyleController::Apply() {
    if (!IsActive || !Owner)
        return;
    // Without visual themes a window of the default colour keeps its own.
    const TFormPalette palette = Palette();
    ApplyWindowColor(Owner, palette);
    if (TextColor != kNoColor)
        ApplyFontColor(Owner, IsReadable(TextColor, palette.Main) ? TextColor
                                                                  : ContrastColor(palette.Main));
    Owner->update();
}

// A widget tagged to keep its colours stops the recursion, so its whole subtree keeps them too.
// Child windows are skipped. Edit fields change their Base only when disabled or not pure white,
// so white input areas stay white.
void TFormStyleController::ApplyWindowColor(QWidget* widget, const TFormPalette& p) const {
    if (TagOf(widget) == kTagKeepColors)
        return;
    QPalette colours = widget->palette();
    const QColor main = QColorOf(TagOf(widget) == kTagLineColor ? p.Line : p.Main);
    colours.setColor(QPalette::Window, main);
    colours.setColor(QPalette::Button, main);
    colours.setColor(QPalette::Highlight, QColorOf(p.Highlight));
    colours.setColor(QPalette::HighlightedText, QColorOf(ContrastColor(p.Highlight)));
    colours.setColor(QPalette::Mid, QColorOf(p.Line));
    colours.setColor(QPalette::Dark, QColorOf(p.Line));
    colours.setColor(QPalette::AlternateBase, QColorOf(ShiftColor(p.Header, 48)));
    if (IsEditLike(widget)) {
        const TColor base = TColorOf(widget->palette().color(QPalette::Base));
        if (!widget->isEnabled() || (base != RgbColor(255, 255, 255)))
            colours.setColor(QPalette::Base, main);
    }
    widget->setPalette(colours);
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            ApplyWindowColor(w, p);
}

// Edit fields keep their own text colour unless it is unreadable on their Base; other widgets take
// the font colour for plain and button text.
void TFormStyleController::ApplyFontColor(QWidget* widget, TColor font) const {
    if (TagOf(widget) == kTagKeepColors)
        return;
    QPalette colours = widget->palette();
    if (IsEditLike(widget)) {
        const TColor base = TColorOf(colours.color(QPalette::Base));
        if (!IsReadable(font, base))
            colours.setColor(QPalette::Text, QColorOf(ContrastColor(base)));
    } else {
        colours.setColor(QPalette::WindowText, QColorOf(font));
        colours.setColor(QPalette::ButtonText, QColorOf(font));
    }
    widget->setPalette(colours);
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            ApplyFontColor(w, font);
}

void TFormStyleController::ChooseFormColor() {
    const QString title = QString::fromUtf8("Цвет формы");
    TColor chosen = 0;
    if (!ChooseColor(WindowColor != kNoColor ? WindowColor : OwnColor, title, chosen))
        return;
    WindowColor = chosen;
    // Unlike Apply, this stores the contrast colour as the new font colour.
    if (TextColor != kNoColor && !IsReadable(TextColor, chosen))
        TextColor = ContrastColor(chosen);
    Changed();
}

void TFormStyleController::ChooseFontColor() {
    const QString title = QString::fromUtf8("Цвет шрифта");
    TColor chosen = 0;
    const TColor current =
        TextColor != kNoColor ? TextColor : TColorOf(Owner->palette().color(QPalette::WindowText));
    if (!ChooseColor(current, title, chosen))
        return;
    TextColor = chosen;
    Changed();
}

} // namespace orv
