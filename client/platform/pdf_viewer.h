#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Hands a finished PDF to the system's PDF viewer, where the program has no preview of its own
// (a build without Qt PDF, as on Windows with MinGW): the viewer is what users there print PDFs
// with. The viewer needs a file, so the document is written to a folder of this run's own, which
// only the user can read and which goes when the program ends.
class PdfViewer {
public:
    PdfViewer();
    ~PdfViewer();
    PdfViewer(const PdfViewer&) = delete;
    PdfViewer& operator=(const PdfViewer&) = delete;

    // Writes the document as "<jobName>.pdf" and asks the system to open it. False when it cannot
    // be written or nothing opens PDF files.
    bool open(const QString& jobName, const QByteArray& pdf);

    // The file name a job's document gets: its name without what a file name cannot hold.
    static QString fileName(const QString& jobName);

private:
    std::unique_ptr<QTemporaryDir> m_folder; // made on the first document
};
