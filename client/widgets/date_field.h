#pragma once

#include <QDate>
#include <QPushButton>

class Clock;
class Pickers;

// A date shown as text on a button with a calendar icon; pressing it opens the date picker
// within [first, last], on the date shown or today. Cancelling the picker keeps the date.
class DateField : public QPushButton {
    Q_OBJECT
public:
    DateField(Pickers& pickers, const Clock& clock, QDate first, QDate last,
              QString displayFormat = QStringLiteral("yyyy-MM-dd"), QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(QDate date);
    // Text shown while no date is set.
    void setPlaceholder(const QString& text);
    // The picker opens on today even while a date is shown (forms whose dates are usually near now).
    void setOpensOnToday(bool today) { m_opensOnToday = today; }
    // What the date is ("Start Date"): the accessible name, followed by the text shown, so that a
    // screen reader hears the picked date ("Start Date: 2025-03-05").
    void setCaption(const QString& caption);

Q_SIGNALS:
    void dateChanged(QDate date);

private:
    void pick();
    void showDate();

    Pickers& m_pickers;
    const Clock& m_clock;
    QDate m_first;
    QDate m_last;
    QString m_format;
    QString m_placeholder;
    QString m_caption;
    QDate m_date;
    bool m_opensOnToday = false;
};
