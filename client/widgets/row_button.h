#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;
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
void paint(QPainter* painter, const QRect& rect, const QString& text, const QString& icon, Look look,
           bool hovered);

// Puts the items of `view`, and the buttons that ButtonDelegates paint in them, on the accessibility
// bus: each item answers as a cell (or list item) holding a push button named by the delegate, whose
// press action does what a click does. Every child index answers within the items shown, never past
// them. For flat lists and tables (a tree view's top level); every view of the program uses it.
void exposeButtons(QAbstractItemView* view);

} // namespace rowbutton

// A delegate that draws one button in each item: a click on the button, or Enter or Space on the
// current item, presses it (by default naming the item's row through `triggered`).
class ButtonDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the button stands in an item.
    virtual QRect buttonRect(const QRect& item) const = 0;
    // Whether the item shows its button now.
    virtual bool hasButton(const QModelIndex&) const { return true; }
    // The button's accessible name: its text and what the row is, e.g. "Add Purchase, Asha". By
    // default the item's Qt::AccessibleTextRole, which a model's action column gives that way.
    virtual QString buttonName(const QModelIndex& index) const;
    // What a click on the button does; assistive technology's press action calls it too.
    virtual void press(const QModelIndex& index) { Q_EMIT triggered(index.row()); }
    // Items that open and close (a card showing more, and its button, once open). Assistive
    // technology reads them as expandable, expanded or collapsed, with an action that opens or
    // closes them, which calls toggleExpanded as Enter and a click do.
    virtual bool expandable(const QModelIndex&) const { return false; }
    virtual bool isExpanded(const QModelIndex&) const { return false; }
    virtual void toggleExpanded(const QModelIndex&) {}

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

Q_SIGNALS:
    void triggered(int row);
};

// A white rounded card per list item, with a soft shadow and a focus outline; subclasses draw what
// stands on it, including its button.
class CardButtonDelegate : public ButtonDelegate {
    Q_OBJECT
public:
    using ButtonDelegate::ButtonDelegate;

    static QRect cardRect(const QRect& item) { return item.adjusted(14, 6, -14, -6); }

protected:
    // Paints the card of an item and returns where it stands.
    QRect paintCard(QPainter* painter, const QStyleOptionViewItem& option) const;
    // Paints the card at `card`, for cards that stand elsewhere in their item than cardRect (full
    // width, or a fixed head above an expanding part).
    static void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QRectF& card);
    // The round "person" avatar that opens a customer's card.
    static void paintAvatar(QPainter* painter, const QRectF& avatar);
};

// A button centred in a table cell.
class RowActionDelegate : public ButtonDelegate {
    Q_OBJECT
public:
    RowActionDelegate(QString text, QString icon, rowbutton::Look look, QSize size,
                      QObject* parent = nullptr);

    QRect buttonRect(const QRect& cell) const override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString m_text;
    QString m_icon;
    rowbutton::Look m_look;
    QSize m_size;
};
