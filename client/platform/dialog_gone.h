#pragma once

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>

class QDialog;
class QObject;

// Waits until a dialog has been destroyed, which may happen before the wait begins: a listener of
// `presented` can close it at once, and a parent that goes takes it along without its finishing.
// The waiting coroutine resumes from the event loop, never inside the dialog's destructor.
// Awaiting a dialog's `finished` alone would never resume once its window deletes it first, and the
// caller would hang for ever: whoever awaits a dialog connects `finished` to what it reads and to
// deleteLater, and awaits this.
class DialogGone {
public:
    explicit DialogGone(QObject* dialog);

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

// Opens the dialog window-modal and resolves once it has gone, with its result code, or Rejected
// when it went without finishing. `read` runs as it finishes, while what it shows still exists.
QCoro::Task<int> openUntilGone(QDialog* dialog, std::function<void(int)> read = {});
