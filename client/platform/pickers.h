#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class QDialog;
class QWidget;

// File and date pickers, awaited without blocking the window. Tests give the next answer instead of
// a person, and still see the dialog that would have opened through `presented`.
class Pickers : public QObject {
    Q_OBJECT
public:
    enum class Kind { Image, Video };

    explicit Pickers(QWidget& window, QObject* parent = nullptr);

    // The chosen file's path, or empty text when the user cancelled.
    QCoro::Task<QString> pickFile(Kind kind);
    // Where to save a new file, proposing `fileName` in the folder last saved to (the documents
    // folder at first); empty text when the user cancelled. The folder chosen is remembered.
    QCoro::Task<QString> pickSaveFile(QString fileName, QString filter);
    // The chosen day within [first, last], or nothing when the user cancelled.
    QCoro::Task<std::optional<QDate>> pickDate(QDate initial, QDate first, QDate last);

    void setNextFile(const QString& path) { m_nextFile = path; }
    void setNextDate(std::optional<QDate> date) { m_nextDate.emplace(date); }
    // Answers the next save dialog: a path, or empty text for Cancel.
    void setNextSaveFile(const QString& path) { m_nextSaveFile = path; }
    static QString lastSaveFolder();

    static QString filter(Kind kind);

Q_SIGNALS:
    void presented(QDialog* dialog);

private:
    QWidget& m_window;
    std::optional<QString> m_nextFile;
    std::optional<QString> m_nextSaveFile;
    std::optional<std::optional<QDate>> m_nextDate;
};
