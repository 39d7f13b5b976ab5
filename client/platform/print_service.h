#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>

class PdfViewer;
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

    enum class Outcome {
        Shown,    // in the preview, now closed, or handed to the system's PDF viewer
        NoModule, // the print module is missing
        NoViewer, // the build has no preview, and the system's viewer could not be opened
    };

    explicit PrintService(QWidget& window, QObject* parent = nullptr);
    ~PrintService() override;

    // Shows the print preview and resolves when it has been closed, whether anything was printed
    // or not. Where the print module has no preview, hands the document to the system's PDF viewer
    // and resolves at once.
    QCoro::Task<Outcome> printPdf(QString jobName, QByteArray pdf);
    // What the user is told when nothing on the computer opens PDF files.
    static QString noViewerText();

    void setKeepDocuments(bool keep) { m_keep = keep; }
    const QList<Document>& keptDocuments() const { return m_kept; }

Q_SIGNALS:
    void documentKept();
    void presented(QDialog* dialog);

private:
    QWidget& m_window;
    std::unique_ptr<PdfViewer> m_viewer; // made on the first document it shows
    bool m_keep = false;
    QList<Document> m_kept;
};
