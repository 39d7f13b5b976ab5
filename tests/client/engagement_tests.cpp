// Celebrations and notifications against a scripted server, and the greeting of a demo customer
// against party-backend.
#include "app_fixture.h"
#include "backend_process.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "screens/engagement/celebration/celebration.h"
#include "screens/engagement/user_notification.h"
#include "scripted_server.h"
#include "shell/scaffold.h"
#include "widgets/picture_field.h"
#include "widgets/pull_refresh.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString fetchPath = QStringLiteral("/API/celebration_date_fetch.php");
const QString greetPath = QStringLiteral("/API/celebration_notification.php");
const QString notifyPath = QStringLiteral("/API/send_notification.php");

// The records differ on purpose: one id is a number and the next is text, and the third has null
// for name and mobile and no dob. The bulk run must still send the ids as "1", "2" and "3".
const QByteArray threeBirthdays =
    R"({"success":true,"dob_users":[{"id":1,"name":"Asha","mobile":"900","dob":"1990-05-01"},)"
    R"({"id":"2","name":"Ravi","mobile":"901","dob":"1985-05-01"},{"id":3,"name":null,"mobile":null}],)"
    R"("anniversary_users":[]})";
// The message here is not what the user sees on success. The tests expect the client's own
// "Greeting sent successfully! 🎉", whereas a refusal shows the server's message.
const QByteArray greeted = R"({"success":true,"message":"Greeting sent"})";

// The snack on show: its width tells a floating snack of 400 from the usual one.
QLabel* shownSnack(AppFixture& app) {
    // Snack labels are recognised by their "role" property, and hidden ones are skipped. Returns
    // null when none is visible, so callers that measure the snack must do so while it is still
    // showing.
    for (QLabel* label : app.window().findChildren<QLabel*>())
        if (label->property("role").toString() == QLatin1String("snack") && label->isVisible())
            return label;
    return nullptr;
}

// The raw query strings are compared, so the order of the parameters and the date format count as
// well as their values.
QStringList queries(const ScriptedServer& server) {
    QStringList all;
    for (const ScriptedServer::Request& request : server.requests(fetchPath))
        all << request.query;
    return all;
}

} // namespace

// The tests share a pattern: script the answers, open the screen, wait for its first load, act,
// then compare what the server received with what the screen shows. Scripted answers for one path
// are used in the order they were added. Dialogs and pickers are answered in advance, and
// Dialogs::presented gives a test its chance to read or edit a dialog before the answer takes
// effect.
class EngagementTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each period control asks for the URL of its period; a lone date asks for nothing.
    void requestUrls_data() {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("expected"); // every query sent, in order
        QTest::addColumn<QStringList>("tiles");    // what the two date tiles show at the end
        const QString today = QStringLiteral("filter=today");
        // The custom period sends ISO dates, while the tiles show the same days as "01 Jan 2025"
        // and "31 Jan 2025".
        const QString range = QStringLiteral("filter=custom&from_date=2025-01-01&to_date=2025-01-31");
        QTest::newRow("opening") << QStringList{} << QStringList{today}
                                 << QStringList{"From Date", "To Date"};
        // Picking the first date changes its tile but sends nothing, so the opening query remains
        // the sole one.
        QTest::newRow("one date only")
            << QStringList{"from 2025-01-01"} << QStringList{today} << QStringList{"01 Jan 2025", "To Date"};
        QTest::newRow("custom range")
            << QStringList{"from 2025-01-01", "to 2025-01-31"} << QStringList{today, range}
            << QStringList{"01 Jan 2025", "31 Jan 2025"};
        // Choosing a preset period leaves the picked dates standing in their tiles, although the
        // query no longer carries them.
        QTest::newRow("week after custom")
            << QStringList{"from 2025-01-01", "to 2025-01-31", "This Week"}
            << QStringList{today, range, "filter=week"} << QStringList{"01 Jan 2025", "31 Jan 2025"};
        // Refresh does more than reload: it drops both dates and goes back to today, even though
        // This Month was the chosen period.
        QTest::newRow("refresh clears the dates")
            << QStringList{"from 2025-01-01", "to 2025-01-31", "This Month", "Refresh"}
            << QStringList{today, range, "filter=month", today} << QStringList{"From Date", "To Date"};
        // F5, unlike the Refresh button, repeats the current query with its dates, so the range
        // appears twice.
        QTest::newRow("F5 reloads the period")
            << QStringList{"from 2025-01-01", "to 2025-01-31", "F5"} << QStringList{today, range, range}
            << QStringList{"01 Jan 2025", "31 Jan 2025"};
        // "cancel" does not parse as a date, so requestUrls() passes on an empty optional, which
        // stands for a picker closed without a choice.
        QTest::newRow("cancelled picker")
            << QStringList{"from cancel"} << QStringList{today} << QStringList{"From Date", "To Date"};
    }
    void requestUrls() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, tiles);
        ScriptedServer server;
        server.answer(fetchPath, threeBirthdays);
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        // Both conditions are needed: the count shows that the request reached the server, and
        // busy() shows that the page has finished with the answer. Either one could hold too early
        // by itself.
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 1 && !page->state().busy(); }));
        // The tiles are looked up once, by their opening text. After a pick the text becomes a
        // date and a search for "From Date" would find nothing.
        QAbstractButton* fromTile = find::button(page, QStringLiteral("From Date"));
        QAbstractButton* toTile = find::button(page, QStringLiteral("To Date"));
        QVERIFY(fromTile && toTile);
        for (const QString& action : actions) {
            if (action.startsWith(QLatin1String("from ")) || action.startsWith(QLatin1String("to "))) {
                // Takes what follows the first space: "from 2025-01-01" gives "2025-01-01" and
                // "from cancel" gives "cancel", which makes an invalid date.
                const QString value = action.section(QLatin1Char(' '), 1);
                const QDate date = QDate::fromString(value, Qt::ISODate);
                // The date has to be ready before the click, since the click is what asks the
                // picker for it.
                app.context().pickers().setNextDate(date.isValid() ? std::optional<QDate>(date)
                                                                   : std::nullopt);
                QTest::mouseClick(action.startsWith(QLatin1String("from")) ? fromTile : toTile,
                                  Qt::LeftButton);
            } else if (action == QLatin1String("F5")) {
                // The key goes to the widget that has the focus, as a real keystroke would. The
                // tile serves as the target when nothing on the page is focused.
                QTest::keyClick(page->focusWidget() ? page->focusWidget() : fromTile, Qt::Key_F5);
            } else {
                QAbstractButton* button = find::button(page, action);
                QVERIFY2(button, qPrintable(action));
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // Lets work queued by the action begin before busy() is read, so that the wait does
            // not end before the load has started. Finishing one load before the next action also
            // keeps the queries in the order of the actions.
            QCoreApplication::processEvents();
            QVERIFY(app.waitFor([&] { return !page->state().busy(); }));
        }
        // A request may still be on its way when the page is idle again: wait for the count.
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == expected.size(); }));
        // Comparing the complete list catches a wrong order and a wrong period, which the count
        // alone would miss.
        QCOMPARE(queries(server), expected);
        QCOMPARE(fromTile->text(), tiles[0]);
        QCOMPARE(toTile->text(), tiles[1]);
    }

    // However a period pill is pressed, it chooses its period, and exactly one pill is ever on:
    // pressing another loads that period, pressing the chosen one again keeps it on and reloads.
    void everyWayOfPressingAPillChoosesItsPeriod_data() {
        QTest::addColumn<QString>("how");
        // The last two rows go through the accessibility interface, the others through simulated
        // input events.
        for (const char* how : {"mouse", "Space", "Enter", "accessible Toggle", "accessible Press"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void everyWayOfPressingAPillChoosesItsPeriod() {
        QFETCH(QString, how);
        ScriptedServer server;
        server.answer(fetchPath, threeBirthdays);
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 1 && !page->state().busy(); }));
        const QStringList names{"Today", "This Week", "This Month"};
        QList<QAbstractButton*> pills;
        for (const QString& name : names) {
            pills << find::button(page, name);
            QVERIFY2(pills.last(), qPrintable(name));
        }
        // Presses a pill in the manner the row names. The keyboard rows need the focus on the pill
        // first, and the "Enter" row sends Key_Return.
        const auto press = [&](QAbstractButton* pill) {
            if (how == QLatin1String("mouse")) {
                QTest::mouseClick(pill, Qt::LeftButton);
            } else if (how == QLatin1String("Space") || how == QLatin1String("Enter")) {
                pill->setFocus();
                QTest::keyClick(pill, how == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
            } else {
                QAccessibleActionInterface* actions =
                    QAccessible::queryAccessibleInterface(pill)->actionInterface();
                QVERIFY(actions);
                // A checkable button offers only Toggle on the bus; Press is what other clients
                // (UI Automation's Invoke) may still call.
                const bool toggle = how.endsWith(QLatin1String("Toggle"));
                // The advertised action names are checked for Toggle alone. Press is called
                // without that check.
                if (toggle)
                    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
                actions->doAction(toggle ? QAccessibleActionInterface::toggleAction()
                                         : QAccessibleActionInterface::pressAction());
            }
        };
        // Collects the text of each checked pill, so comparing with a one-element list rejects
        // both no pill on and two pills on.
        const auto checked = [&] {
            QStringList on;
            for (QAbstractButton* pill : pills)
                if (pill->isChecked())
                    on << pill->text();
            return on;
        };
        press(pills[1]);
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 2 && !page->state().busy(); }));
        QCOMPARE(checked(), QStringList{"This Week"});
        // A plain checkable button would switch off at the second press. The pill has to stay on
        // and load its period once more, which brings the count from 2 to 3.
        press(pills[1]);
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 3 && !page->state().busy(); }));
        QCOMPARE(checked(), QStringList{"This Week"});
        QCOMPARE(queries(server), (QStringList{"filter=today", "filter=week", "filter=week"}));
    }

    void listsAndRefusals() {
        ScriptedServer server;
        // The first answer has no anniversary_users key, and its record has neither mobile nor
        // dob. The missing list must count as empty, giving "Anniversaries (0)", and the missing
        // values must show as "-".
        server.answer(fetchPath, R"({"success":true,"dob_users":[{"id":7,"name":"Asha"}]})");
        server.answer(fetchPath, R"({"success":false})");
        server.answer(fetchPath, R"({"success":true,"dob_users":[],"anniversary_users":[]})");
        AppFixture app(server.baseUrl(), {600, 800});
        app.context().messenger().setSnackDuration(1);
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        QTabWidget* tabs = page->tabs();
        QVERIFY(tabs->isVisibleTo(page));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Birthdays (1)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Anniversaries (0)"));
        QVERIFY(find::shows(page, QStringLiteral("Mobile: -")));
        QVERIFY(find::shows(page, QStringLiteral("Date: -")));
        // One empty list has its own text inside the tab, different from the page-wide text when
        // both lists are empty. Leaving the second tab open also sets up the check that a refusal
        // returns to the first.
        tabs->setCurrentIndex(1);
        QVERIFY(find::shows(page, QStringLiteral("No records for this period")));

        // A refusal without a message keeps the earlier lists and reopens the first tab.
        QTest::mouseClick(find::button(page, QStringLiteral("This Week")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 2; }));
        // The snack gets a wait of its own because it may appear after the page has become idle.
        QVERIFY(app.waitFor([&] { return app.snacks.contains(QStringLiteral("Failed to fetch data")); }));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Birthdays (1)"));
        QCOMPARE(tabs->currentIndex(), 0);

        QTest::mouseClick(find::button(page, QStringLiteral("This Month")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 3; }));
        // With both lists empty the tabs disappear altogether and one text for the whole period
        // takes their place.
        QVERIFY(!tabs->isVisibleTo(page));
        QVERIFY(find::shows(page, QStringLiteral("No celebrations found for this period")));
    }

    // The period header stands while the list below it loads, and pulling down reloads whatever the
    // list shows: the spinner, the cards or the empty view.
    void headerStandsAndEveryStateReloads() {
        ScriptedServer server;
        // The first answer is withheld to keep the page loading for as long as the checks need.
        // The second is sent at once, and the third has two empty lists to bring up the empty
        // view.
        ScriptedServer::Answer held{threeBirthdays};
        held.hold = true;
        server.answer(fetchPath, held);
        server.answer(fetchPath, threeBirthdays);
        server.answer(fetchPath, R"({"success":true,"dob_users":[],"anniversary_users":[]})");
        AppFixture app(server.baseUrl(), {600, 800});
        auto* page = app.open<CelebrationScreen>();
        // Just the count can be awaited here, since the page stays busy while the answer is
        // withheld.
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 1; }));
        auto* scaffold = page->findChild<Scaffold*>();
        QVERIFY(scaffold && scaffold->refresher());
        PullToRefresh* refresher = scaffold->refresher();
        QCOMPARE(scaffold->contentState(), Scaffold::ContentState::Loading);
        QVERIFY(find::button(page, QStringLiteral("This Week"))->isVisibleTo(page));
        QVERIFY(find::button(page, QStringLiteral("From Date"))->isVisibleTo(page));
        QVERIFY(!page->tabs()->isVisibleTo(page));

        // Pulling down during the first load must send a second request and not be ignored. The
        // first answer is released only when the server has seen that request, so the two loads
        // truly overlap.
        refresher->trigger();
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 2; }));
        server.release();
        QVERIFY(app.waitFor([&] { return !page->state().busy(); }));
        QCOMPARE(scaffold->contentState(), Scaffold::ContentState::Content);
        QVERIFY(page->tabs()->isVisibleTo(page));
        // The indicator has to be off once the load is over, or the next pull would start from a
        // refresher that is still running.
        QVERIFY(!refresher->refreshing());

        refresher->trigger();
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 3 && !page->state().busy(); }));
        QCOMPARE(scaffold->contentState(), Scaffold::ContentState::Empty);
        QVERIFY(find::shows(page, QStringLiteral("No celebrations found for this period")));
        QVERIFY(!refresher->refreshing());

        // This pull starts from the empty view. What the fourth load brings is not checked, only
        // that it is sent, finishes, and leaves the period buttons visible.
        refresher->trigger();
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == 4 && !page->state().busy(); }));
        QVERIFY(find::button(page, QStringLiteral("This Week"))->isVisibleTo(page));
    }

    // A load that fails says "Error: " and why, in the brand colour, 400 wide; the lists stay.
    void loadFailuresKeepTheLists_data() {
        QTest::addColumn<QByteArray>("answer");
        // A value of -1 sends the answer whole. The dropped connection row uses 10, so the server
        // breaks off early in the body.
        QTest::addColumn<qsizetype>("cutAfter");
        QTest::addColumn<QString>("snack"); // how it starts
        QTest::newRow("not JSON") << QByteArray("<html>") << qsizetype(-1) << "Error: Unreadable answer";
        // Just the prefix is fixed, because the remaining text depends on how the network layer
        // describes the failure.
        QTest::newRow("connection dropped") << QByteArray(threeBirthdays) << qsizetype(10) << "Error: ";
        // In this row and the next, one list has the wrong type and the other is valid, so a
        // single bad list must be enough to reject the answer.
        QTest::newRow("dob_users not a list")
            << QByteArray(R"({"success":true,"dob_users":{"id":9},"anniversary_users":[]})") << qsizetype(-1)
            << "Error: the answer's celebration lists are not lists";
        QTest::newRow("anniversary_users not a list")
            << QByteArray(R"({"success":true,"dob_users":[],"anniversary_users":"none"})") << qsizetype(-1)
            << "Error: the answer's celebration lists are not lists";
    }
    void loadFailuresKeepTheLists() {
        QFETCH(QByteArray, answer);
        QFETCH(qsizetype, cutAfter);
        QFETCH(QString, snack);
        ScriptedServer server;
        // The good answer comes first, so that there are three birthdays to keep when the second
        // load fails.
        server.answer(fetchPath, threeBirthdays);
        ScriptedServer::Answer failing{answer};
        failing.cutAfter = cutAfter;
        server.answer(fetchPath, failing);
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        QTest::mouseClick(find::button(page, QStringLiteral("This Week")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 2; }));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        // constFirst() is the earliest snack, and passing its full text to QVERIFY2 shows the
        // actual wording when the prefix does not match.
        QVERIFY2(app.snacks.constFirst().startsWith(snack), qPrintable(app.snacks.constFirst()));
        QCOMPARE(app.snackLooks, QList<Messenger::Look>{Messenger::Look::Brand});
        // The snack must still be on screen to be measured, so this test leaves the snack duration
        // at its normal length.
        QCOMPARE(shownSnack(app)->width(), 400);
        // The count must stay at 3 from the first load. In the last row dob_users is a valid empty
        // list, so storing it before checking the anniversaries would show "Birthdays (0)" here.
        QCOMPARE(page->tabs()->tabText(0), QStringLiteral("Birthdays (3)"));
    }

    // A greeting that cannot be sent says so; a bulk run stops at a record that is no object.
    void greetingFailures() {
        ScriptedServer server;
        // The plain number 5 sits between two usable records, so the run has one customer before
        // the broken entry and one after it.
        server.answer(fetchPath, R"({"success":true,"dob_users":[{"id":1,"name":"Asha"},5,{"id":3}]})");
        // The unreadable answer goes to the single greeting below. The next one serves the first
        // customer of the bulk run.
        server.answer(greetPath, "<html>");
        server.answer(greetPath, greeted);
        AppFixture app(server.baseUrl(), {1280, 800});
        app.context().messenger().setSnackDuration(1);
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(page, QStringLiteral("Send Greeting to Asha")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QVERIFY2(app.snacks.constFirst().startsWith(QStringLiteral("Error sending greeting: ")),
                 qPrintable(app.snacks.constFirst()));

        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(page, QStringLiteral("Send to All")), Qt::LeftButton);
        // Three snacks are due: the error of the single greeting, the success for Asha in the bulk
        // run, and the closing message about the broken record.
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 3 && !page->state().bulkRunning(); }));
        QCOMPARE(app.snacks.at(1), QStringLiteral("Greeting sent successfully! 🎉"));
        QCOMPARE(app.snacks.at(2),
                 QStringLiteral("Completed with some errors: a record is not an object: 5"));
        // One request from the single greeting and one from the bulk run make 2. A refusal by the
        // server is treated differently: bulkRun() shows the run going on after it.
        QCOMPARE(server.count(greetPath), 2); // the record after the broken one is not sent
    }

    // The anniversary tab prefills its own title, in the single and the bulk dialog.
    void anniversaryPrefill() {
        ScriptedServer server;
        server.answer(fetchPath,
                      R"({"success":true,"dob_users":[],"anniversary_users":[{"id":4,"name":"Meera"}]})");
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        // The open tab decides which list "Send to All" addresses and which title the dialogs
        // start with.
        page->tabs()->setCurrentIndex(1);
        QStringList shown; // dialog title, greeting title, message
        connect(&app.context().dialogs(), &Dialogs::presented, page, [&](QDialog* dialog) {
            // Three texts are stored per dialog, so the two dialogs give the 6 entries awaited
            // below.
            shown << dialog->windowTitle() << find::field(dialog, QStringLiteral("Title"))->text()
                  << dialog->findChild<QPlainTextEdit*>()->toPlainText();
        });
        // Rejecting the dialogs lets the test read the prefilled texts without sending a greeting.
        // The answer is set again for the second dialog because it applies to the next one only.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        QTest::mouseClick(find::button(page, QStringLiteral("Send Greeting to Meera")), Qt::LeftButton);
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        QTest::mouseClick(find::button(page, QStringLiteral("Send to All")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return shown.size() == 6; }));
        // The single message begins with "Hi Meera, wishing", while the bulk message has no name
        // and starts with a capital. The bulk heading takes its number from the anniversary list,
        // which has one entry.
        QCOMPARE(shown, (QStringList{"Send Greeting", "Happy Anniversary! ❤️",
                                     "Hi Meera, wishing you a wonderful day filled with joy and happiness!",
                                     "Bulk Greeting (1 Users)", "Happy Anniversary! ❤️",
                                     "Wishing you a wonderful day filled with joy and happiness!"}));
    }

    // The single greeting: prefilled texts, the fields as typed (not trimmed), in their order.
    void singleGreeting() {
        ScriptedServer server;
        server.answer(fetchPath, threeBirthdays);
        server.answer(greetPath, greeted);
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        QString shownTitle;
        QString shownBody;
        QString heading;
        QString pictureName; // what a screen reader says for the picture box
        // The prefilled texts are read before the title is overwritten. The edit made here must
        // reach the upload, so the dialog's fields are read after this slot has run.
        connect(&app.context().dialogs(), &Dialogs::presented, page, [&](QDialog* dialog) {
            heading = dialog->windowTitle();
            QLineEdit* title = find::field(dialog, QStringLiteral("Title"));
            auto* body = dialog->findChild<QPlainTextEdit*>();
            shownTitle = title->text();
            shownBody = body->toPlainText();
            QAbstractButton* picture = find::button(dialog, QStringLiteral("Add Image (Optional)"));
            // A missing picture button yields an empty name, so the test fails at the comparison
            // below and does not dereference null inside the slot.
            pictureName =
                picture ? QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Name) : QString();
            title->setText(QStringLiteral(" Hello "));
        });
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QAbstractButton* send = find::button(page, QStringLiteral("Send Greeting to Ravi"));
        QVERIFY(send);
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Greeting sent successfully! 🎉")); }));
        QCOMPARE(heading, QStringLiteral("Send Greeting"));
        QCOMPARE(pictureName, QStringLiteral("Add Image (Optional)"));
        QCOMPARE(shownTitle, QStringLiteral("Happy Birthday! 🎂"));
        QCOMPARE(shownBody,
                 QStringLiteral("Hi Ravi, wishing you a wonderful day filled with joy and happiness!"));
        // value(0) returns an empty request if none arrived, and the check on the number of parts
        // then fails before any part is indexed.
        const ScriptedServer::Request request = server.requests(greetPath).value(0);
        // Exactly three parts also means that no empty image part is sent when no picture was
        // chosen.
        QCOMPARE(request.parts.size(), 3);
        QCOMPARE(request.parts[0].name, QStringLiteral("user_id"));
        QCOMPARE(request.parts[1].name, QStringLiteral("title"));
        QCOMPARE(request.parts[2].name, QStringLiteral("body"));
        // Ravi's id is text in the list and is sent unchanged. The title keeps the spaces at both
        // ends, unlike in the notification form, which trims.
        QCOMPARE(request.part(QStringLiteral("user_id")).value_or(QString()), QStringLiteral("2"));
        QCOMPARE(request.part(QStringLiteral("title")).value_or(QString()), QStringLiteral(" Hello "));
        QCOMPARE(page->tabs()->currentIndex(), 0);
    }

    // A bulk run is strictly sequential, reports each upload in list order and the summary last, and
    // goes on past a refusal; with a picture, every upload carries the same file.
    void bulkRun_data() {
        QTest::addColumn<bool>("picture");
        QTest::newRow("without picture") << false;
        QTest::newRow("with picture") << true;
    }
    void bulkRun() {
        QFETCH(bool, picture);
        // The folder deletes itself at the end of the test. Being declared before the application,
        // it is destroyed after it, so the picture exists for as long as an upload could read it.
        QTemporaryDir folder;
        const QString picturePath = folder.filePath(QStringLiteral("cake.png"));
        // The length of 8 is given for the header, and 3000 filler bytes follow, so each upload
        // must return 3008 identical bytes.
        const QByteArray pictureBytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'x');
        {
            // The inner block closes the file, which writes out its buffer before an upload opens
            // the same path.
            QFile file(picturePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pictureBytes);
        }
        ScriptedServer server;
        server.answer(fetchPath, threeBirthdays);
        server.answer(greetPath, greeted);
        // The refusal is placed in the middle, so that both the snacks and the uploads show
        // whether the run continued with the third customer.
        server.answer(greetPath, R"({"success":false,"message":"Customer not found"})");
        server.answer(greetPath, greeted);
        AppFixture app(server.baseUrl(), {1280, 800});
        app.context().messenger().setSnackDuration(1);
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        QString heading;
        // Setting the path directly on the picture field replaces choosing a file. This must
        // happen while the dialog is open, before its accepted answer starts the run.
        connect(&app.context().dialogs(), &Dialogs::presented, page, [&](QDialog* dialog) {
            heading = dialog->windowTitle();
            if (picture)
                dialog->findChild<PictureField*>()->setPath(picturePath);
        });
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(page, QStringLiteral("Send to All")), Qt::LeftButton);
        // The number is the size of the list: it stays 3 although the second customer was refused.
        const QString summary = QStringLiteral("Greetings sent successfully to 3 users! 🎊");
        QVERIFY(app.waitFor([&] { return app.snacks.contains(summary); }));
        QCOMPARE(heading, QStringLiteral("Bulk Greeting (3 Users)"));
        const QString ok = QStringLiteral("Greeting sent successfully! 🎉");
        // The exact list proves the order: success, the server's refusal text, success, and the
        // summary after the last upload.
        QCOMPARE(app.snacks, (QStringList{ok, QStringLiteral("Customer not found"), ok, summary}));
        const QList<ScriptedServer::Request> uploads = server.requests(greetPath);
        QCOMPARE(uploads.size(), 3);
        QStringList ids;
        for (const ScriptedServer::Request& upload : uploads) {
            ids << upload.part(QStringLiteral("user_id")).value_or(QString());
            QCOMPARE(upload.part(QStringLiteral("title")).value_or(QString()),
                     QStringLiteral("Happy Birthday! 🎂"));
            QCOMPARE(upload.part(QStringLiteral("body")).value_or(QString()),
                     QStringLiteral("Wishing you a wonderful day filled with joy and happiness!"));
            // The image part must be present with a picture and absent without one, and the
            // comparison with the flag covers both rows.
            QCOMPARE(upload.part(QStringLiteral("image")).has_value(), picture);
            if (picture) {
                // The picture is expected after the text fields, as the last part of the form.
                const ScriptedServer::Part& image = upload.parts.last();
                QCOMPARE(image.name, QStringLiteral("image"));
                QCOMPARE(image.fileName, QStringLiteral("cake.png"));
                // The type stays generic and is not derived from the .png ending.
                QCOMPARE(image.contentType, QStringLiteral("application/octet-stream"));
                QCOMPARE(image.body, pictureBytes);
            }
        }
        // The third customer, who has no name and no mobile, is greeted like the others. An id is
        // sent as text whether the list gave it as a number or as text.
        QCOMPARE(ids, (QStringList{"1", "2", "3"}));
        // The summary snack may appear shortly before the run clears its flag, so the end of the
        // run is awaited separately.
        QVERIFY(app.waitFor([&] { return !page->state().bulkRunning(); }));
        QCOMPARE(page->tabs()->currentIndex(), 0);
    }

    // Closing the screen mid-run ends it after the upload under way: nothing more is sent.
    void closingStopsBulkRun() {
        ScriptedServer server;
        server.answer(fetchPath, threeBirthdays);
        // The withheld answer stops the run at the first of three uploads, which gives the test a
        // fixed point at which to leave.
        ScriptedServer::Answer held{greeted};
        held.hold = true;
        server.answer(greetPath, held);
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        QVERIFY(app.waitFor([&] { return !page->state().busy() && server.count(fetchPath) == 1; }));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(page, QStringLiteral("Send to All")), Qt::LeftButton);
        // The upload must have reached the server before the screen closes. Leaving earlier would
        // test a run that had not yet sent anything.
        QVERIFY(app.waitFor([&] { return server.count(greetPath) == 1; }));
        QVERIFY(app.leaveWithAnswerInFlight(server, greetPath));
        // Customers 2 and 3 must not be contacted, so the count stays at 1 after the screen has
        // gone.
        QCOMPARE(server.count(greetPath), 1);
    }

    void notification_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QStringList>("sent"); // title and body sent; empty when nothing was sent
        QTest::addColumn<bool>("emptied");
        // The look travels through the data table as an int and is cast back to Messenger::Look in
        // notification().
        QTest::addColumn<int>("look"); // Messenger::Look
        // A title made of spaces counts as empty. Nothing is sent, and the typed texts stay in the
        // fields.
        QTest::newRow("blank title") << "   "
                                     << "Sale today" << 200 << QByteArray("{}") << "Please fill all fields"
                                     << QStringList{} << false << int(Messenger::Look::Floating);
        // The HTTP status alone decides: 200 is a success even though the body says success false.
        // Both texts lose their outer white space, so "\n50% off \t" is sent as "50% off".
        QTest::newRow("trimmed, 200 with a refusal body")
            << " Sale "
            << "\n50% off \t" << 200 << QByteArray(R"({"success":false,"message":"No"})")
            << "Notification sent successfully" << QStringList{"Sale", "50% off"} << true
            << int(Messenger::Look::Success);
        QTest::newRow("200 without JSON")
            << "Sale"
            << "Today" << 200 << QByteArray("OK") << "Notification sent successfully"
            << QStringList{"Sale", "Today"} << true << int(Messenger::Look::Success);
        // The reverse case: status 400 is a failure although the body says success true, and the
        // fields keep their texts for another attempt.
        QTest::newRow("refused") << "Sale"
                                 << "Today" << 400 << QByteArray(R"({"success":true})")
                                 << "Failed to send notification" << QStringList{"Sale", "Today"} << false
                                 << int(Messenger::Look::Failure);
    }
    void notification() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(QStringList, sent);
        QFETCH(bool, emptied);
        QFETCH(int, look);
        ScriptedServer server;
        ScriptedServer::Answer reply{answer};
        reply.status = status;
        server.answer(notifyPath, reply);
        AppFixture app(server.baseUrl(), {600, 800});
        auto* page = app.open<SendNotification>();
        QLineEdit* titleEdit = find::field(page, QStringLiteral("Notification Title"));
        auto* bodyEdit = page->findChild<QPlainTextEdit*>();
        QVERIFY(titleEdit && bodyEdit);
        QCOMPARE(bodyEdit->accessibleName(), QStringLiteral("Message Body"));
        titleEdit->setText(title);
        bodyEdit->setPlainText(body);
        QTest::mouseClick(find::button(page, QStringLiteral("Send Notification")), Qt::LeftButton);
        // Each row ends in a snack, including the one that sends nothing, so waiting for it works
        // where waiting for a request would not.
        QVERIFY(app.waitFor([&] { return app.snacks.contains(snack); }));
        const QList<ScriptedServer::Request> requests = server.requests(notifyPath);
        // An empty sent list means that no request may go out. Otherwise exactly one is expected,
        // with title before body.
        QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(requests[0].fields(),
                     (QList<std::pair<QString, QString>>{{"title", sent[0]}, {"body", sent[1]}}));
        }
        // The two fields are either both cleared after a success or both kept, so one flag serves
        // for both.
        QCOMPARE(titleEdit->text().isEmpty(), emptied);
        QCOMPARE(bodyEdit->toPlainText().isEmpty(), emptied);
        // Comparing with a one-element list also makes sure that no second snack follows the
        // first.
        QCOMPARE(app.snackLooks, QList<Messenger::Look>{Messenger::Look(look)});
        QCOMPARE(shownSnack(app)->width(), 400);
    }

    // A connection that drops before any answer: "Something went wrong", red, and the texts stay.
    void notificationDroppedConnection() {
        // A plain TCP server is used because the connection has to end before any HTTP answer. It
        // runs in this thread, so it accepts connections while waitFor processes events.
        QTcpServer dropping;
        QVERIFY(dropping.listen(QHostAddress::LocalHost));
        connect(&dropping, &QTcpServer::newConnection, this, [&dropping] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left. abort() closes the socket at once, without waiting for pending data.
            while (QTcpSocket* peer = dropping.nextPendingConnection()) {
                peer->abort();
                peer->deleteLater();
            }
        });
        // The port is chosen by the system in listen(), so the address can be built only after
        // that call has succeeded.
        AppFixture app(QStringLiteral("http://127.0.0.1:%1/").arg(dropping.serverPort()), {1280, 800});
        auto* page = app.open<SendNotification>();
        find::field(page, QStringLiteral("Notification Title"))->setText(QStringLiteral("Sale"));
        page->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Today"));
        QTest::mouseClick(find::button(page, QStringLiteral("Send Notification")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Something went wrong")});
        QCOMPARE(app.snackLooks, QList<Messenger::Look>{Messenger::Look::Failure});
        // The user sees a general message, while the reason for the failure goes to the log behind
        // "Error: ".
        QVERIFY(app.logged(QStringLiteral("Error: ")));
        QCOMPARE(find::field(page, QStringLiteral("Notification Title"))->text(), QStringLiteral("Sale"));
    }

    void notificationBusyIgnoresSecondPress() {
        ScriptedServer server;
        ScriptedServer::Answer held{"{}"};
        // Withholding the answer keeps the form in its sending state while the second attempts are
        // made.
        held.hold = true;
        server.answer(notifyPath, held);
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<SendNotification>();
        find::field(page, QStringLiteral("Notification Title"))->setText(QStringLiteral("Sale"));
        page->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Today"));
        QAbstractButton* send = find::button(page, QStringLiteral("Send Notification"));
        QTest::mouseClick(send, Qt::LeftButton);
        // The request must have arrived before the button is pressed again, so the later count of
        // 1 can only belong to the first press.
        QVERIFY(app.waitFor([&] { return server.count(notifyPath) == 1; }));
        QCOMPARE(send->text(), QStringLiteral("Sending..."));
        QTest::mouseClick(send, Qt::LeftButton);
        // Return in the title field is tried as a second way of submitting, and it has to be
        // ignored in the same way as the click.
        QTest::keyClick(find::field(page, QStringLiteral("Notification Title")), Qt::Key_Return);
        server.release();
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Notification sent successfully")); }));
        // Checked after the answer has been handled, when a press that was queued and not ignored
        // could also have reached the server.
        QCOMPARE(server.count(notifyPath), 1);
        QCOMPARE(send->text(), QStringLiteral("Send Notification"));

        // The side menu opens as a drawer from the title bar, on a wide window too.
        QAbstractButton* menu = find::button(page, QStringLiteral("Menu"));
        // At 1280 the dashboard shows its side menu permanently, but this screen keeps the menu
        // button and opens a drawer.
        QVERIFY(menu && menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton);
        QVERIFY(page->drawerOpen());
    }

    // The demo customers with a birthday today show, and one of them is greeted.
    void demoBirthdays() {
        BackendProcess backend;
        AppFixture app(backend.baseUrl(), {1280, 800});
        auto* page = app.open<CelebrationScreen>();
        // There is no scripted server to count requests here, so a list version of 1 serves as the
        // sign that the first load has been stored.
        QVERIFY(app.waitFor([&] { return !page->state().busy() && page->state().listVersion() == 1; }));
        QVERIFY(!page->state().birthdays().isEmpty());
        QCOMPARE(page->tabs()->tabText(0),
                 QStringLiteral("Birthdays (%1)").arg(page->state().birthdays().size()));
        // The name comes from the loaded data and not from a constant, because which demo
        // customers have a birthday depends on the day. It is used to find that customer's own
        // button.
        const QString name = json::text(json::at(page->state().birthdays().first(), "name"));
        QAbstractButton* send = find::button(page, QStringLiteral("Send Greeting to ") + name);
        QVERIFY2(send, qPrintable(name));
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Greeting sent successfully! 🎉")); }));

        // The notification screen is opened in the same application, so its form is sent to the
        // same running backend.
        auto* notify = app.open<SendNotification>();
        find::field(notify, QStringLiteral("Notification Title"))->setText(QStringLiteral("Diwali sale"));
        notify->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("20% off all week"));
        QTest::mouseClick(find::button(notify, QStringLiteral("Send Notification")), Qt::LeftButton);
        QVERIFY(app.waitFor(
            [&] { return app.snacks.contains(QStringLiteral("Notification sent successfully")); }));
    }
};

// Supplies main() with the application object the widgets need. The moc output follows because the
// test class lives in this source file.
QTEST_MAIN(EngagementTests)
#include "engagement_tests.moc"
