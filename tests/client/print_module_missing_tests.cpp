// A broken install, without the print module: every print says it failed, none pretends to succeed.
// This program is built apart from the module and has none built in.
#include "app_fixture.h"
#include "platform/print_module.h"
#include "platform/print_service.h"
#include "print_refusal.h"
#include "screens/sales/all_user.h"
#include "screens/wallet/admin_amount.h"
#include "scripted_server.h"
#include "shell/navigator.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

class PrintModuleMissingTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theLoaderSaysWhy() {
        QString error;
        QVERIFY(!printmodule::load(&error));
        QCOMPARE(error, QStringLiteral("the print module is not installed"));
    }

    // A list's print is prepared, then the preview cannot be shown: the shop is told it failed.
    void aListPrintSaysItFailed() { checkListPrintFails(); }

    // The statement cannot be written without the module: the failure is logged and nothing opens.
    void theStatementSaysItFailed() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/for_franchise_adminamount.php"),
                      R"({"success":true,"data":[{"company_amount":120,"withdraw_amount":0,)"
                      R"("created_at":"2024-05-01 14:30:00"}]})");
        for (const char* path : {"/API/limit_over_general.php", "/API/limit_over.php"})
            server.answer(QString::fromLatin1(path), R"({"success":true,"status":"closed"})");
        AppFixture app(server.baseUrl(), {1280, 800});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<AdminAmount>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QSignalSpy presented(&app.context().printService(), &PrintService::presented);
        QTest::mouseClick(find::button(page, QStringLiteral("Download PDF")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] {
            return app.logged(QStringLiteral("❌ Error creating PDF: the print module is not installed"));
        }));
        QCOMPARE(presented.count(), 0);
    }
};

QTEST_MAIN(PrintModuleMissingTests)
#include "print_module_missing_tests.moc"
