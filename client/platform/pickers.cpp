/*
 * Asks the user for a file, a save path or a day in a dialog and resolves once the dialog has
 * gone. Each picker builds its dialog, announces it through `presented`, then either takes an
 * answer set beforehand and deletes the dialog unopened, or opens it and waits. A cancelled dialog
 * and one that goes without finishing end alike, with empty text or no date.
 */
#include "platform/pickers.h"

#include "core/settings_store.h"
#include "platform/dialog_gone.h"
#include "platform/qt_workarounds/calendar_navigation.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVBoxLayout>

Pickers::Pickers(QWidget& window, QObject* parent)
    : QObject(parent)
    , m_window(window) {}

namespace {

// The file a dialog ends on, or empty text when it was cancelled or went without finishing.
QCoro::Task<QString> chosenFile(QFileDialog* dialog) {
    QString chosen;
    // The selection is read in the callback, while the dialog still exists; `chosen` lives in the
    // coroutine's frame and so outlasts the wait.
    co_await openUntilGone(dialog, [&chosen, dialog](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            chosen = dialog->selectedFiles().constFirst();
    });
    co_return chosen;
}

} // namespace

QString Pickers::filter(Kind kind) {
    return kind == Kind::Image ? tr("Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)")
                               : tr("Videos (*.mov *.wmv *.mkv *.mp4 *.webm *.avi *.mpeg *.mpg)");
}

QCoro::Task<QString> Pickers::pickFile(Kind kind) {
    auto* dialog =
        new QFileDialog(&m_window, kind == Kind::Image ? tr("Choose a picture") : tr("Choose a video"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), filter(kind));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    Q_EMIT presented(dialog);
    // Checked after `presented`, so a directly connected slot can still set the answer for this
    // very dialog.
    if (m_nextFile) {
        delete dialog;
        // The exchange empties the member, so one answer serves one dialog and the next call opens
        // its own again.
        co_return *std::exchange(m_nextFile, std::nullopt);
    }
    co_return co_await chosenFile(dialog);
}

QString Pickers::lastSaveFolder() {
    const QString folder = settingsStore::read(settingKeys::lastSaveFolder).value_or(QString());
    // A remembered folder may have been deleted or be on a drive that is no longer there; the
    // documents folder then stands in.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QCoro::Task<QString> Pickers::pickSaveFile(QString fileName, QString filter) {
    const QString proposed = lastSaveFolder() + QLatin1Char('/') + fileName;
    auto* dialog = new QFileDialog(&m_window, tr("Save as"), proposed, filter);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(proposed);
    Q_EMIT presented(dialog);
    QString chosen;
    if (m_nextSaveFile) {
        delete dialog;
        chosen = *std::exchange(m_nextSaveFile, std::nullopt);
    } else {
        chosen = co_await chosenFile(dialog);
    }
    // Cancel leaves the remembered folder as it was. An answer set beforehand is remembered like a
    // chosen one: "/home/a/lists/june.pdf" stores "/home/a/lists".
    if (!chosen.isEmpty())
        settingsStore::write(settingKeys::lastSaveFolder, QFileInfo(chosen).absolutePath());
    co_return chosen;
}

QCoro::Task<std::optional<QDate>> Pickers::pickDate(QDate initial, QDate first, QDate last) {
    auto* dialog = new QDialog(&m_window);
    dialog->setWindowTitle(tr("Choose a date"));
    auto* layout = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    calendar->setAccessibleName(tr("Date"));
    qtworkarounds::makeCalendarNavigationReachable(calendar, tr("Previous month"), tr("Next month"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // A double click or Enter on a day accepts it without the OK button.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    Q_EMIT presented(dialog);
    // The outer optional says whether an answer was set, the inner one is the answer: an empty
    // inner value stands for Cancel.
    if (m_nextDate) {
        delete dialog;
        co_return *std::exchange(m_nextDate, std::nullopt);
    }
    std::optional<QDate> chosen;
    // The calendar is a child of the dialog and is destroyed with it, so its day must be read here
    // and not after the wait.
    co_await openUntilGone(dialog, [&chosen, calendar](int result) {
        if (result == QDialog::Accepted)
            chosen = calendar->selectedDate();
    });
    co_return chosen;
}
