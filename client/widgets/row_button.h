#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QPainter;

// Buttons drawn inside rows of a list or table view: one delegate for thousands of rows instead of
// one widget per row. The model gives the cell's Qt::AccessibleTextRole, so screen readers name them.
namespace rowbutton {

enum class Look {
    Filled,   // brand colour, white label
    Outlined, // red outline and red icon (destructive)
    Danger,   // red icon without outline
};

// Paints a button with a label and/or a Material icon in `rect`.
void paint(QPainter* painter, const QRect& rect, const QString& text, const QString& icon, Look look, bool hovered);

} // namespace rowbutton

// A button centred in a table cell; `triggered` names the row clicked (or activated with Enter/Space).
class RowActionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RowActionDelegate(QString text, QString icon, rowbutton::Look look, QSize size, QObject* parent = nullptr);

    // Where the button stands in a cell.
    QRect buttonRect(const QRect& cell) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

Q_SIGNALS:
    void triggered(int row);

private:
    QString m_text;
    QString m_icon;
    rowbutton::Look m_look;
    QSize m_size;
};
