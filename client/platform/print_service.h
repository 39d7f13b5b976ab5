#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

class QPrintPreviewDialog;
class QWidget;

// The platform's print service for finished PDF documents: a print dialog with a preview of
// exactly the given bytes, from which the user prints them or saves them as a file. Tests keep the
// documents instead of showing the dialog.
class PrintService : public QObject {
    Q_OBJECT
public:
    struct Document {
        QString jobName;
        QByteArray pdf;
    };

    explicit PrintService(QWidget& window, QObject* parent = nullptr);

    // Shows the dialog and resolves when it has been closed, whether anything was printed or not.
    QCoro::Task<> printPdf(QString jobName, QByteArray pdf);

    void setKeepDocuments(bool keep) { m_keep = keep; }
    const QList<Document>& keptDocuments() const { return m_kept; }

Q_SIGNALS:
    void documentKept();
    void presented(QPrintPreviewDialog* dialog);

private:
    QWidget& m_window;
    bool m_keep = false;
    QList<Document> m_kept;
};
