#include "platform/pdf_viewer.h"

#include "core/log.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

PdfViewer::PdfViewer() = default;
PdfViewer::~PdfViewer() = default;

QString PdfViewer::fileName(const QString& jobName) {
    QString name;
    for (const QChar c : jobName) {
        // Windows refuses these in a file name, and a separator would lead out of the folder.
        if (c.category() == QChar::Other_Control || QStringLiteral("<>:\"/\\|?*").contains(c))
            continue;
        name += c;
    }
    // Windows also drops trailing blanks and dots, so "Document." and "Document" would meet.
    while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        name.chop(1);
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("Document") : name) + QStringLiteral(".pdf");
}

bool PdfViewer::open(const QString& jobName, const QByteArray& pdf) {
    if (!m_folder) {
        // QTemporaryDir makes its folder for the owner alone.
        m_folder =
            std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("party-franchise-XXXXXX")));
        if (!m_folder->isValid()) {
            logLine(QStringLiteral("❌ No folder for the document: ") + m_folder->errorString());
            m_folder.reset();
            return false;
        }
    }
    QFile file(m_folder->filePath(fileName(jobName)));
    // A viewer may still hold the last print of this job open: then the new one cannot replace it.
    if (file.exists() && !file.remove()) {
        logLine(QStringLiteral("❌ The last document is still open: ") + file.fileName());
        return false;
    }
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(pdf) != pdf.size()) {
        logLine(QStringLiteral("❌ Could not write the document: ") + file.errorString());
        return false;
    }
    file.close();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()))) {
        logLine(QStringLiteral("❌ Nothing opens PDF files here"));
        return false;
    }
    return true;
}
