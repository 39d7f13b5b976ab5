/*
 * Shows one date as button text and keeps text and accessible name in step by sending each change
 * of date, placeholder or caption through showDate. A click runs pick as a coroutine that waits on
 * the picker and hands a chosen date to setDate, the one place that emits dateChanged.
 */
#include "widgets/date_field.h"

#include "core/clock.h"
#include "platform/pickers.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QLocale>
#include <QPointer>

DateField::DateField(Pickers& pickers, const Clock& clock, QDate first, QDate last, QString displayFormat,
                     QWidget* parent)
    : QPushButton(parent)
    , m_pickers(pickers)
    , m_clock(clock)
    , m_first(first)
    , m_last(last)
    , m_format(std::move(displayFormat)) {
    setProperty("role", QStringLiteral("dateField"));
    setIcon(icons::icon(QStringLiteral("calendar_today"), AppTheme::brand, 20));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &DateField::pick);
    showDate();
}

void DateField::setDate(QDate date) {
    // Setting the date already held emits nothing, so a handler that sets it back does not loop.
    if (date == m_date)
        return;
    m_date = date;
    showDate();
    Q_EMIT dateChanged(date);
}

void DateField::setPlaceholder(const QString& text) {
    m_placeholder = text;
    showDate();
}

void DateField::setCaption(const QString& caption) {
    m_caption = caption;
    showDate();
}

void DateField::pick() {
    // The field is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures die with the lambda.
    [](QPointer<DateField> self) -> QCoro::Task<> {
        const QDate initial =
            self->m_date.isValid() && !self->m_opensOnToday ? self->m_date : self->m_clock.now().date();
        const std::optional<QDate> chosen =
            co_await self->m_pickers.pickDate(initial, self->m_first, self->m_last);
        // The field may be destroyed while the picker is open.
        if (self && chosen)
            self->setDate(*chosen);
    }(this);
}

void DateField::showDate() {
    setText(m_date.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).toString(m_date, m_format)
                             : m_placeholder);
    if (!m_caption.isEmpty())
        setAccessibleName(text().isEmpty() ? m_caption : m_caption + QStringLiteral(": ") + text());
}
