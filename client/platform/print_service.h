#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

class QDialog;
class QWidget;

// The platform's print service for finished PDF documents. Tests keep the documents instead of
// showing the dialog.
class PrintService : public QObject {
    Q_OBJECT
public:
    struct Document {
        QString jobName;
        QByteArray pdf;
    };

    explicit PrintService(QWidget& window, QObject* parent = nullptr);

    // Shows the print preview and resolves when it has been closed, whether anything was printed
    // or not: true then, false when there is no preview to show (the print module is missing).
    QCoro::Task<bool> printPdf(QString jobName, QByteArray pdf);

    void setKeepDocuments(bool keep) { m_keep = keep; }
    const QList<Document>& keptDocuments() const { return m_kept; }

Q_SIGNALS:
    void documentKept();
    void presented(QDialog* dialog);

private:
    QWidget& m_window;
    bool m_keep = false;
    QList<Document> m_kept;
};
