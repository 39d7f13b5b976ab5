// The print module as the program meets it: not loaded while the first page starts, loaded from
// beside the program on the first print, and the preview it shows is its own dialog. This program
// is built beside the module and, unlike the other tests, has no module built in.
#include "app_fixture.h"
#include "platform/print_module.h"
#include "platform/print_service.h"
#include "screens/wallet/admin_amount.h"
#include "scripted_server.h"

#include <QDialog>
#include <QFile>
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

QString mappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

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

Json records() {
    return Json::array(
        {{{"company_amount", 120}, {"withdraw_amount", 0}, {"created_at", "2024-05-01 14:30:00"}},
         {{"company_amount", 0}, {"withdraw_amount", 20}, {"created_at", "2024-05-02 09:00:00"}}});
}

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
        const QString text = pdfText(module->kivoraHistoryPdf(records(), &error)).simplified();
        QVERIFY2(text.contains(QStringLiteral("Kivora History")), qPrintable(text + error));
        QVERIFY2(text.contains(QStringLiteral("Available: 100.00")), qPrintable(text));
    }

    // The points page's statement goes through the module to the module's preview, and closing the
    // preview ends the print.
    void theStatementPreviewComesFromTheModule() {
        ScriptedServer server;
        Json answer = {{"success", true}, {"data", records()}};
        server.answer(QStringLiteral("/API/for_franchise_adminamount.php"),
                      QByteArray::fromStdString(answer.dump()));
        for (const char* path : {"/API/limit_over_general.php", "/API/limit_over.php"})
            server.answer(QString::fromLatin1(path), R"({"success":true,"status":"closed"})");
        AppFixture app(server.baseUrl(), QSize(1280, 800));
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<AdminAmount>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QPointer<QDialog> preview;
        connect(&app.context().printService(), &PrintService::presented, this,
                [&](QDialog* dialog) { preview = dialog; });
        QTest::mouseClick(find::button(page, QStringLiteral("Download PDF")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return preview && preview->isVisible(); }));
        QCOMPARE(QString::fromLatin1(preview->metaObject()->className()), QStringLiteral("PdfPrintDialog"));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Document"));
        QVERIFY(find::button(preview, QStringLiteral("Print…")));
        preview->reject();
        QVERIFY(app.waitFor([&] { return preview.isNull(); }));
        QVERIFY(app.snacks.isEmpty());
    }
};

QTEST_MAIN(PrintModuleTests)
#include "print_module_tests.moc"
