/*
 * Shows the installer's messages as a flat, single-column, read-only list. AddRows appends a batch
 * of rows, giving each an icon for its kind and storing the kind in the item under kKindRole. Kind
 * reads that value back, or gives -1 for a row that does not exist. SetAutoSized switches the
 * column between stretching with the list and an interactive width fitted to the contents. Mouse
 * moves over the viewport show a row's full text as a tooltip when the row does not fit.
 */
#include "installer/app/ui/mainform/MessageList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace orv {

namespace {

// Qt::UserRole already holds the column name on the header item, so the kind uses the next role.
constexpr int kKindRole = Qt::UserRole + 1;

QIcon KindImage(const QStyle& style, int kind) {
    // Any kind other than 0 or 2, including 1 and unknown values, gets the information icon.
    switch (kind) {
    case 0:
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case 2:
        return style.standardIcon(QStyle::SP_MessageBoxWarning);
    default:
        return style.standardIcon(QStyle::SP_MessageBoxInformation);
    }
}

} // namespace

TMessageList::TMessageList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("tlMessages");
    setColumnCount(1);
    setHeaderLabels({QString::fromUtf8("Сообщение")});
    headerItem()->setData(0, Qt::UserRole, QStringLiteral("clMessageText"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setMouseTracking(true);
    header()->setStretchLastSection(false);
    SetAutoSized(true);
}

void TMessageList::AddRows(const std::vector<std::pair<int, QString>>& rows) {
    if (rows.empty())
        return;
    // Repaints are held off during the batch, so a long batch is drawn once.
    setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const auto& [kind, text] : rows) {
        auto* item = new QTreeWidgetItem({text});
        item->setIcon(0, KindImage(*style(), kind));
        item->setData(0, kKindRole, kind);
        items.append(item);
    }
    addTopLevelItems(items);
    // In the fitted layout the column is refitted after each batch, because the new rows may be
    // longer. In the stretched layout the header sizes the column.
    if (!AutoSize)
        FitColumn();
    setCurrentItem(items.last());
    scrollToItem(items.last());
    setUpdatesEnabled(true);
}

int TMessageList::Kind(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(0, kKindRole).toInt() : -1;
}

void TMessageList::SetAutoSized(bool autoSize) {
    AutoSize = autoSize;
    header()->setSectionResizeMode(0, AutoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!AutoSize)
        FitColumn();
}

void TMessageList::FitColumn() {
    resizeColumnToContents(0);
}

bool TMessageList::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        QString hint;
        // No hint appears while a button is held, and an empty hint clears any earlier tooltip.
        // For example, text 300 pixels wide needs 16 + 8 + 300 = 324 pixels. In a 320-pixel column
        // that exceeds 318, so the full text becomes the hint.
        if (move->buttons() == Qt::NoButton) {
            if (const QModelIndex index = indexAt(move->position().toPoint()); index.isValid()) {
                const int textWidth = iconSize().width() + 8 +
                                      fontMetrics().horizontalAdvance(index.data().toString());
                if (textWidth > columnWidth(0) - 2)
                    hint = index.data().toString();
            }
        }
        viewport()->setToolTip(hint);
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace orv
