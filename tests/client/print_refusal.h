// What a print shows when the program has no print module it can use (none beside it, or one of
// another build): the list's print says it could not be prepared and opens nothing.
#pragma once

#include "app_fixture.h"
#include "platform/print_service.h"
#include "screens/sales/all_user.h"
#include "scripted_server.h"
#include "shell/navigator.h"

#include <QSignalSpy>
#include <QTest>

inline void checkListPrintFails() {
    ScriptedServer server;
    server.answer(QStringLiteral("/API/alluserdata.php"),
                  R"({"success":true,"data":[{"id":1,"name":"Ravi Shah","mobile":"9822000002"}]})");
    AppFixture app(server.baseUrl(), {1280, 800});
    auto* page = app.open<AllUser>();
    QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
    QSignalSpy presented(&app.context().printService(), &PrintService::presented);
    QVERIFY(app.context().navigator().triggerTop(QKeySequence(QKeySequence::Print)));
    QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("Could not prepare the print")); }));
    QCOMPARE(app.snackLooks.last(), Messenger::Look::Failure);
    QVERIFY(app.logged(QStringLiteral("❌ No print preview: ")));
    QCOMPARE(presented.count(), 0);
}
