/*
 * Fetches language texts by key for widget captions and tool tips, action texts and status tips,
 * and item-view column headers. Each lookup falls back to the current text, and the result is
 * written back in place.
 */
#include "foundation/ui/OrvLangVCL.h"

#include "foundation/localisation/OrvLang.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

namespace orv {

namespace {

QString Localized(std::string_view section, std::string_view key, const QString& current) {
    // The current text goes through UTF-8 as the lookup's default.
    return QString::fromStdString(LangGetText(section, key, current.toStdString()));
}

// Checks the same types in the same order as SetCaption, so the text read is the one written back.
QString Caption(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&control))
        return group->title();
    if (const auto* menu = qobject_cast<const QMenu*>(&control))
        return menu->title();
    return control.windowTitle();
}

void SetCaption(QWidget& control, const QString& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(&control))
        label->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(&control))
        group->setTitle(caption);
    else if (auto* menu = qobject_cast<QMenu*>(&control))
        menu->setTitle(caption);
    else
        control.setWindowTitle(caption);
}

} // namespace

void LangLocalizeControls(std::string_view section, const std::vector<TLangControl>& controls) {
    for (const TLangControl& entry : controls) {
        // Each Control must be non-null, since it is dereferenced without a check.
        QWidget& control = *entry.Control;
        if (!entry.TextKey.empty())
            SetCaption(control, Localized(section, entry.TextKey, Caption(control)));
        if (!entry.HintKey.empty())
            control.setToolTip(Localized(section, entry.HintKey, control.toolTip()));
    }
}

void LangLocalizeMenuItems(std::string_view section, const std::vector<TLangMenuItem>& items) {
    for (const TLangMenuItem& entry : items) {
        QAction& item = *entry.Item;
        if (!entry.CaptionKey.empty())
            item.setText(Localized(section, entry.CaptionKey, item.text()));
        if (!entry.HintKey.empty())
            item.setStatusTip(Localized(section, entry.HintKey, item.statusTip()));
    }
}

void LangLocalizeColumns(std::string_view section, const std::vector<TLangColumn>& columns) {
    for (const TLangColumn& entry : columns) {
        QAbstractItemModel* model = entry.View->model();
        // A view without a model, or a column outside the model's range, is skipped silently.
        if (model == nullptr || entry.Column < 0 || entry.Column >= model->columnCount())
            continue;
        const QString current =
            model->headerData(entry.Column, Qt::Horizontal, Qt::DisplayRole).toString();
        model->setHeaderData(entry.Column, Qt::Horizontal, Localized(section, entry.Key, current),
                             Qt::DisplayRole);
    }
}

} // namespace orv
