// The print module as the program meets it: not loaded while the first page starts, loaded from
// beside the program on the first print, and the preview it shows is its own dialog. This program
// is built beside the module and, unlike the other tests, has no module built in.
#include "app_fixture.h"
#include "platform/pdf_viewer.h"
#include "platform/print_module.h"
#include "platform/print_service.h"
#include "screens/wallet/admin_amount.h"
#include "scripted_server.h"
#include "viewer_stand_in.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

namespace {

// The libraries that only printing needs.
const QStringList printLibraries = {QStringLiteral("libQt6Pdf"), QStringLiteral("libQt6PdfWidgets"),
                                    QStringLiteral("libQt6PrintSupport"), QStringLiteral("libhpdf")};

#ifdef Q_OS_LINUX
QString mappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}
#endif

#ifndef Q_OS_WIN
QString pdfText(const QByteArray& pdf) {
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(pdf);
    file.flush();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
#endif

Json records() {
    return Json::array(
        {{{"company_amount", 120}, {"withdraw_amount", 0}, {"created_at", "2024-05-01 14:30:00"}},
         {{"company_amount", 0}, {"withdraw_amount", 20}, {"created_at", "2024-05-02 09:00:00"}}});
}

// The points page, its wallet answered with records() and its limit reports with "closed".
struct PointsPage {
    PointsPage() {
        const Json answer = {{"success", true}, {"data", records()}};
        server.answer(QStringLiteral("/API/for_franchise_adminamount.php"),
                      QByteArray::fromStdString(answer.dump()));
        for (const char* path : {"/API/limit_over_general.php", "/API/limit_over.php"})
            server.answer(QString::fromLatin1(path), R"({"success":true,"status":"closed"})");
    }
    // The page once its wallet has loaded; null when it never does.
    AdminAmount* open() {
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<AdminAmount>();
        return app.waitFor([&] { return !page->state().loading(); }) ? page : nullptr;
    }

    ScriptedServer server;
    AppFixture app{server.baseUrl(), QSize(1280, 800)};
};

} // namespace

class PrintModuleTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The real program, from its start to the first paint of the login page, as the dynamic loader
    // reports what it opens.
    void theFirstPageOpensNoPrintLibrary() {
#ifndef Q_OS_LINUX
        QSKIP("reads the report of glibc's dynamic loader");
#endif
        QTemporaryDir settings;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(PARTY_FRANCHISE_BIN), {QStringLiteral("--quit-after-first-paint")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QString opened = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(opened.contains(QStringLiteral("libQt6Widgets")), "the loader reported nothing");
        for (const QString& library : printLibraries)
            QVERIFY2(!opened.contains(library), qPrintable(library));
        QVERIFY(!opened.contains(QStringLiteral(PARTY_PRINT_MODULE_FILE)));
    }

    // Loaded once, from beside the program, with the libraries it needs, and it writes the statement.
    void theFirstPrintLoadsTheModule() {
#ifdef Q_OS_LINUX
        for (const QString& library : printLibraries)
            QVERIFY2(!mappedFiles().contains(library), qPrintable(library));
#endif
        QString error;
        PrintModule* module = printmodule::load(&error);
        QVERIFY2(module, qPrintable(error));
        QCOMPARE(printmodule::load(), module);
#ifdef Q_OS_LINUX
        const QString mapped = mappedFiles();
        for (const QString& library : {QStringLiteral(PARTY_PRINT_MODULE_FILE), QStringLiteral("libhpdf"),
                                       QStringLiteral("libQt6Pdf")})
            QVERIFY2(mapped.contains(library), qPrintable(library));
#endif
        const QByteArray pdf = module->kivoraHistoryPdf(records(), &error);
#ifdef Q_OS_WIN
        // poppler-utils, which reads the text back, is a Linux program: here the bytes must at least
        // be a whole PDF document. The Linux run reads the same writer's text.
        QVERIFY2(pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF"), qPrintable(error));
#else
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Kivora History")), qPrintable(text + error));
        QVERIFY2(text.contains(QStringLiteral("Available: 100.00")), qPrintable(text));
#endif
    }

#ifdef PARTY_PDF_PREVIEW
    // The points page's statement goes through the module to the module's preview, and closing the
    // preview ends the print.
    void theStatementPreviewComesFromTheModule() {
        PointsPage points;
        AppFixture& app = points.app;
        AdminAmount* page = points.open();
        QVERIFY(page);
        QPointer<QDialog> preview;
        connect(&app.context().printService(), &PrintService::presented, this,
                [&](QDialog* dialog) { preview = dialog; });
        QTest::mouseClick(find::button(page, QStringLiteral("Download PDF")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return preview && preview->isVisible(); }));
        QCOMPARE(QString::fromLatin1(preview->metaObject()->className()), QStringLiteral("PdfPrintDialog"));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Print preview: Document"));
        QVERIFY(find::button(preview, QStringLiteral("Print…")));
        preview->reject();
        QVERIFY(app.waitFor([&] { return preview.isNull(); }));
        QVERIFY(app.snacks.isEmpty());
    }
#else
    // Where the module has no preview (Qt PDF has no MinGW build), the points page's statement goes
    // to the system's PDF viewer as a file named after the job, of exactly the module's bytes.
    void theStatementGoesToTheSystemViewer() {
        PointsPage points;
        AppFixture& app = points.app;
        AdminAmount* page = points.open();
        QVERIFY(page);
        ViewerStandIn viewer;
        QTest::mouseClick(find::button(page, QStringLiteral("Download PDF")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !viewer.opened.isEmpty(); }));
        QCOMPARE(viewer.names, QStringList{QStringLiteral("Document.pdf")});
        QString error;
        QCOMPARE(viewer.documents.value(0), printmodule::load()->kivoraHistoryPdf(records(), &error));
        QVERIFY(app.snacks.isEmpty());
    }
#endif

    // The file a viewer gets is named after the job, without what a file name cannot hold, so a
    // title cannot lead out of the program's own folder.
    void viewerFileNames_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("file");
        QTest::newRow("statement") << QStringLiteral("Document") << QStringLiteral("Document.pdf");
        QTest::newRow("list") << QStringLiteral("User Purchases") << QStringLiteral("User Purchases.pdf");
        QTest::newRow("separators") << QStringLiteral("..\\..\\a/b") << QStringLiteral("....ab.pdf");
        QTest::newRow("reserved") << QStringLiteral("a<b>c:d\"e|f?g*") << QStringLiteral("abcdefg.pdf");
        QTest::newRow("trailing dot") << QStringLiteral("Report. ") << QStringLiteral("Report.pdf");
        QTest::newRow("nothing left") << QStringLiteral("??") << QStringLiteral("Document.pdf");
    }
    void viewerFileNames() {
        QFETCH(QString, job);
        QFETCH(QString, file);
        QCOMPARE(PdfViewer::fileName(job), file);
    }

    // The viewer's file holds the document's bytes, is the owner's alone where files have modes,
    // a second print of the job replaces it, and the folder goes with the program.
    void viewerGetsTheBytesInAPrivateFile() {
        ViewerStandIn viewer;
        QString folder;
        {
            PdfViewer handOver;
            QVERIFY(handOver.open(QStringLiteral("User Purchases"), "%PDF-first"));
            QVERIFY(handOver.open(QStringLiteral("User Purchases"), "%PDF-second"));
            QCOMPARE(viewer.documents, (QList<QByteArray>{"%PDF-first", "%PDF-second"}));
            const QFileInfo file(viewer.opened.value(1).toLocalFile());
            QCOMPARE(file.fileName(), QStringLiteral("User Purchases.pdf"));
#ifndef Q_OS_WIN
            QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                     QFile::ReadOwner | QFile::WriteOwner);
            QCOMPARE(QFileInfo(file.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                     QFileDevice::Permissions());
#endif
            folder = file.path();
        }
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_MAIN(PrintModuleTests)
#include "print_module_tests.moc"
