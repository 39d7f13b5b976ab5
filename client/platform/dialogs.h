#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class QDialog;
class QWidget;

// Modal dialogs awaited without blocking the window. Tests answer the next dialog with
// setNextAnswer and still see what it would have shown through `presented`.
class Dialogs : public QObject {
    Q_OBJECT
public:
    explicit Dialogs(QWidget& window, QObject* parent = nullptr);

    QWidget& window() const { return m_window; }

    // Shows the dialog (which this takes over and deletes) and resolves with its result code.
    QCoro::Task<int> ask(QDialog* dialog);

    // A question with two buttons; true when the user chose `accept`.
    QCoro::Task<bool> confirm(QString title, QString text, QString cancel, QString accept,
                              bool destructive = false);

    void setNextAnswer(int answer) { m_nextAnswer = answer; }

Q_SIGNALS:
    void presented(QDialog* dialog);

private:
    QWidget& m_window;
    std::optional<int> m_nextAnswer;
};
