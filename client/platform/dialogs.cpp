/*
 * Puts dialogs in front of the user and hands their result to the waiting coroutine. Every
 * question goes through ask, which announces the dialog and then either uses up a preset answer or
 * opens it and waits until it has gone; confirm only builds a two-button dialog and passes it on.
 */
#include "platform/dialogs.h"

#include "platform/dialog_gone.h"
#include "theme/app_theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Dialogs::Dialogs(QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window) {}

QCoro::Task<int> Dialogs::ask(QDialog* dialog) {
    // Announced first, so that a listener sees the finished dialog even when a preset answer keeps
    // it from opening.
    Q_EMIT presented(dialog);
    if (m_nextAnswer) {
        // The exchange empties m_nextAnswer, so one preset answer serves one dialog and the next
        // opens normally.
        const int answer = *std::exchange(m_nextAnswer, std::nullopt);
        delete dialog;
        co_return answer;
    }
    co_return co_await openUntilGone(dialog);
}

QCoro::Task<bool> Dialogs::confirm(QString title, QString text, QString cancel, QString accept,
                                   bool destructive) {
    auto* dialog = new QDialog(&m_window);
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(340);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(space::xxl, space::xl, space::xxl, space::lg);
    layout->setSpacing(space::mdPlus);
    auto* heading = new QLabel(dialog);
    // Plain text, so that markup in a caller's title or text is shown as written.
    heading->setTextFormat(Qt::PlainText);
    heading->setText(title);
    QFont headingFont = heading->font();
    headingFont.setPointSize(15);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto* body = new QLabel(dialog);
    body->setTextFormat(Qt::PlainText);
    body->setText(text);
    body->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* no = buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    QPushButton* yes = buttons->addButton(accept, QDialogButtonBox::AcceptRole);
    no->setProperty("link", true);
    yes->setProperty(destructive ? "link" : "primary", true);
    if (destructive)
        yes->setProperty("tone", QStringLiteral("destructive"));
    no->setAccessibleName(cancel);
    yes->setAccessibleName(accept);
    // Enter must not delete: a destructive question defaults to its safe answer.
    (destructive ? no : yes)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addWidget(buttons);
    // Closing the dialog without a button gives Rejected, so it counts as a no.
    co_return co_await ask(dialog) == QDialog::Accepted;
}
