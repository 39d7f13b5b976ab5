// A library beside the program that passes for the print module but belongs to another build: it is
// refused from its metadata alone, before any of its code runs, and every print says it failed.
#include "platform/print_module.h"
#include "print_refusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

class PrintModuleWrongTests : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString mark() const { return m_folder.filePath(QStringLiteral("ran")); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        qputenv("PARTY_WRONG_MODULE_MARK", mark().toUtf8());
    }

    void metadataIsChecked_data() {
        QTest::addColumn<QByteArray>("metaData");
        QTest::addColumn<QString>("problem"); // the start of it; empty: none
        QTest::newRow("this program's module")
            << QByteArray(R"({"IID":")" PartyPrintModule_iid R"(","MetaData":{"build":")" PARTY_BUILD_ID
                          R"("}})")
            << QString();
        QTest::newRow("another build")
            << QByteArray(R"({"IID":")" PartyPrintModule_iid R"(","MetaData":{"build":"0.0.1-x"}})")
            << "it was built for 0.0.1-x, not for this program";
        QTest::newRow("no build named")
            << QByteArray(R"({"IID":")" PartyPrintModule_iid R"("})") << "it was built for another program";
        QTest::newRow("another interface")
            << QByteArray(R"({"IID":"org.example.Other/1","MetaData":{"build":")" PARTY_BUILD_ID R"("}})")
            << "its interface is org.example.Other/1";
        QTest::newRow("not a plugin") << QByteArray("{}") << "its interface is none";
    }
    void metadataIsChecked() {
        QFETCH(QByteArray, metaData);
        QFETCH(QString, problem);
        const QString found = printmodule::metadataProblem(QJsonDocument::fromJson(metaData).object());
        QVERIFY2(problem.isEmpty() ? found.isEmpty() : found.startsWith(problem), qPrintable(found));
    }

    // The library is there, and would load: its metadata refuses it first.
    void theWrongModuleNeverRuns() {
        const QString path =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(PARTY_PRINT_MODULE_FILE));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QString error;
        QVERIFY(!printmodule::load(&error));
        QVERIFY2(error.contains(QStringLiteral("not the print module of this program: it was built for "
                                               "0.0.1-another-build")),
                 qPrintable(error));
        QVERIFY2(!QFile::exists(mark()), "the wrong module's code ran");
    }

    // A list's print ends in the usual failure, and the log says why.
    void aListPrintSaysItFailed() {
        checkListPrintFails();
        QVERIFY2(!QFile::exists(mark()), "the wrong module's code ran");
    }
};

QTEST_MAIN(PrintModuleWrongTests)
#include "print_module_wrong_tests.moc"
