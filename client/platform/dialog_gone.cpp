/*
 * Lets a coroutine wait for a dialog's destruction through a State shared with the destroyed
 * connection; openUntilGone has finished store the code and schedule the deletion that ends the
 * wait.
 */
#include "platform/dialog_gone.h"

#include <QCoreApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <memory>
#include <utility>

DialogGone::DialogGone(QObject* dialog)
    : m_state(std::make_shared<State>()) {
    QObject::connect(dialog, &QObject::destroyed, [state = m_state] {
        state->gone = true;
        // An empty handle means that nobody waits yet; await_ready then finds gone set.
        if (std::coroutine_handle<> waiting = std::exchange(state->waiting, {}))
            QTimer::singleShot(0, QCoreApplication::instance(), [waiting] { waiting.resume(); });
    });
}

QCoro::Task<int> openUntilGone(QDialog* dialog, std::function<void(int)> read) {
    // Held by the connection as well as by this frame, which may be gone before the dialog finishes.
    const auto result = std::make_shared<int>(QDialog::Rejected);
    QObject::connect(dialog, &QDialog::finished, dialog, [result, read = std::move(read), dialog](int code) {
        *result = code;
        if (read)
            read(code);
        dialog->deleteLater();
    });
    // Made before open(), so a deletion during open() is noticed.
    DialogGone gone(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    co_await gone;
    co_return *result;
}
