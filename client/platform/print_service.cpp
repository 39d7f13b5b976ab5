#include "platform/print_service.h"

#include "core/log.h"
#include "platform/print_module.h"

#include <QDialog>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Waits until a dialog has been destroyed, which may happen before the wait begins: a listener of
// `presented` can close it at once, and a parent that goes takes it along without its finishing.
// The waiting coroutine resumes from the event loop, never inside the dialog's destructor.
class DialogGone {
public:
    explicit DialogGone(QObject* dialog)
        : m_state(std::make_shared<State>()) {
        QObject::connect(dialog, &QObject::destroyed, [state = m_state] {
            state->gone = true;
            if (std::coroutine_handle<> waiting = std::exchange(state->waiting, {}))
                QTimer::singleShot(0, [waiting] { waiting.resume(); });
        });
    }

    bool await_ready() const noexcept { return m_state->gone; }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { m_state->waiting = waiting; }
    void await_resume() const noexcept {}

private:
    struct State {
        bool gone = false;
        std::coroutine_handle<> waiting;
    };
    std::shared_ptr<State> m_state; // shared with the watch on the dialog, which may outlive the wait
};

} // namespace

PrintService::PrintService(QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window) {}

QCoro::Task<bool> PrintService::printPdf(QString jobName, QByteArray pdf) {
    if (m_keep) {
        m_kept.append({jobName, pdf});
        Q_EMIT documentKept();
        co_return true;
    }
    QString problem;
    PrintModule* module = printmodule::load(&problem);
    if (!module) {
        logLine(QStringLiteral("❌ No print preview: ") + problem);
        co_return false;
    }
    QDialog* dialog = module->printDialog(jobName, std::move(pdf), &m_window);
    // However the dialog ends it goes, and the print is over once it has gone.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    DialogGone gone(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    Q_EMIT presented(dialog);
    co_await gone;
    co_return true;
}
