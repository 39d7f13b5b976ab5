// Where the program lets Windows look for the libraries it loads while running: a library of the
// same name planted in the current folder or in a folder on PATH is not loaded, while Qt still
// loads its plugins. The libraries linked to the program load before main, from its own folder.
#include "platform/library_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

namespace {

bool loads(const QString& name) {
    HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t*>(name.utf16()));
    if (module)
        FreeLibrary(module);
    return module != nullptr;
}

} // namespace

class LibrarySearchTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plantedLibrariesAreNotLoaded() {
        QTemporaryDir current;
        QTemporaryDir onPath;
        // Built beside this program.
        const QString planted =
            QCoreApplication::applicationDirPath() + QStringLiteral("/planted_library.dll");
        for (const QString& copy : {current.filePath(QStringLiteral("planted-control.dll")),
                                    current.filePath(QStringLiteral("planted-here.dll")),
                                    onPath.filePath(QStringLiteral("planted-on-path.dll"))})
            QVERIFY(QFile::copy(planted, copy));
        QVERIFY(QDir::setCurrent(current.path()));
        const QString path = QDir::toNativeSeparators(onPath.path()) + u';' + qEnvironmentVariable("PATH");
        QVERIFY(SetEnvironmentVariableW(L"PATH", reinterpret_cast<const wchar_t*>(path.utf16())));

        // Windows' own search finds a library in the current folder: the planting works.
        QVERIFY(loads(QStringLiteral("planted-control.dll")));

        restrictLibrarySearch();
        QVERIFY(!loads(QStringLiteral("planted-here.dll")));
        QVERIFY(!loads(QStringLiteral("planted-on-path.dll")));
        QLibrary library(QStringLiteral("planted-on-path"));
        QVERIFY(!library.load());
        // Qt's plugins still load, from where Qt keeps them.
        QVERIFY(QImageReader::supportedImageFormats().contains("jpeg"));
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }
};

QTEST_GUILESS_MAIN(LibrarySearchTests)
#include "library_search_tests.moc"
