/*
 * Draws the buttons and cards that stand inside view items and turns clicks and keys on an item
 * into presses. RowActionDelegate paints in the rectangle its buttonRect gives, and editorEvent
 * tests clicks against that same virtual method, so the drawn area and the reacting area stay one.
 * Click and key both end in press(), which by default emits the row. Hover and focus are read from
 * the style option at each paint, so nothing is stored per item here.
 */
#include "widgets/row_button.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace rowbutton {

void paint(QPainter* painter, const QRect& rect, const QString& text, const QString& icon, Look look,
           bool hovered) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the outline on pixels, so its thin antialiased stroke is not
    // smeared over two rows.
    shape.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor ink = AppTheme::onColour;
    switch (look) {
    case Look::Filled:
        painter->fillPath(shape, hovered ? AppTheme::brandHover : AppTheme::brand);
        break;
    case Look::Outlined:
        ink = AppTheme::error;
        // The tint goes down before the outline, which it would otherwise partly cover.
        if (hovered)
            painter->fillPath(shape, AppTheme::errorTint);
        painter->setPen(QPen(AppTheme::error, 1.2));
        painter->drawPath(shape);
        break;
    case Look::Danger:
        ink = AppTheme::error;
        if (hovered)
            painter->fillPath(shape, AppTheme::errorTint);
        break;
    }
    painter->setPen(ink);
    if (text.isEmpty()) {
        painter->setFont(AppTheme::iconFont(20));
        painter->drawText(rect, Qt::AlignCenter, icons::glyph(icon));
    } else {
        QFont font = AppTheme::font(TextSize::note, QFont::Bold);
        const QFontMetrics metrics(font);
        // The 18-pixel icon box plus a gap of 4. Icon and label are centred as one: with a label
        // 60 wide and the centre at 100, the width is 82, the icon starts at 59 and the label at
        // 81.
        const int iconWidth = icon.isEmpty() ? 0 : 22;
        const int width = iconWidth + metrics.horizontalAdvance(text);
        int x = rect.center().x() - width / 2;
        if (!icon.isEmpty()) {
            painter->setFont(AppTheme::iconFont(18));
            painter->drawText(QRect(x, rect.top(), 18, rect.height()), Qt::AlignCenter, icons::glyph(icon));
            x += iconWidth;
        }
        painter->setFont(font);
        painter->drawText(QRect(x, rect.top(), width, rect.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    painter->restore();
}

} // namespace rowbutton

RowActionDelegate::RowActionDelegate(QString text, QString icon, rowbutton::Look look, QSize size,
                                     QObject* parent)
    : ButtonDelegate(parent)
    , m_text(std::move(text))
    , m_icon(std::move(icon))
    , m_look(look)
    , m_size(size) {}

QRect RowActionDelegate::buttonRect(const QRect& cell) const {
    // Keeps 2 pixels free on each side for the focus ring: a 120x36 button in a 100x40 cell
    // becomes 96x36.
    QRect button(QPoint(), m_size.boundedTo(cell.size() - QSize(4, 4)));
    button.moveCenter(cell.center());
    return button;
}

void RowActionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex&) const {
    const bool hovered = (option.state & QStyle::State_MouseOver) != 0;
    rowbutton::paint(painter, buttonRect(option.rect), m_text, m_icon, m_look, hovered);
    if (option.state & QStyle::State_HasFocus) {
        painter->save();
        painter->setPen(QPen(AppTheme::secondary, 1.5));
        painter->drawRoundedRect(QRectF(buttonRect(option.rect)).adjusted(-2, -2, 2, 2), 11, 11);
        painter->restore();
    }
}

QRect CardButtonDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option) const {
    const QRect card = cardRect(option.rect);
    paintCard(painter, option, card);
    return card;
}

void CardButtonDelegate::paintCard(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QRectF& card) {
    cards::paint(*painter, card, cards::radius, cards::rowElevation, AppTheme::surface);
    if (option.state & QStyle::State_HasFocus) {
        QPainterPath shape;
        shape.addRoundedRect(card, cards::radius, cards::radius);
        painter->setPen(QPen(AppTheme::secondary, 1.5));
        painter->drawPath(shape);
    }
}

// Leaves its pen, brush and font set on the painter, so a caller sets its own before drawing
// further.
void CardButtonDelegate::paintAvatar(QPainter* painter, const QRectF& avatar) {
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::brand);
    painter->drawEllipse(avatar);
    painter->setPen(AppTheme::onColour);
    painter->setFont(AppTheme::iconFont(26));
    painter->drawText(avatar, Qt::AlignCenter, icons::glyph(QStringLiteral("person")));
}

QSize RowActionDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // More than the 4 pixels buttonRect holds back, so a cell of the hinted size shows the button
    // at its full size.
    return m_size + QSize(16, 12);
}

// Returns true only for an event that pressed the button; others go back to the view as unhandled.
// The base class version is not called, so its check box toggling does not apply.
bool ButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            buttonRect(option.rect).contains(mouse->position().toPoint())) {
            press(index);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Keys need no position test, as they concern the item as a whole.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            press(index);
            return true;
        }
    }
    return false;
}

QString ButtonDelegate::buttonName(const QModelIndex& index) const {
    // An item without this role gives an empty name.
    return index.data(Qt::AccessibleTextRole).toString();
}
