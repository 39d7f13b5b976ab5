/*
 * Exercises the application's window shell through Qt Test: page navigation, keyboard shortcuts,
 * window geometry, snackbars, dialogs and pickers. Tests of a running shell build a fresh
 * AppFixture, push bare or framed pages on its navigator, send key events or clicks, and then
 * compare the page stack, the focus or emitted signals. A slot ending in _data fills the rows that
 * the slot of the same name runs through, one fixture or window pair per row. Dialogs are answered
 * from inside the event loop: a handler of the presented signal queues a zero timer, which fires
 * while the test waits for the coroutine.
 */
#include "app_fixture.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "shell/destinations.h"
#include "shell/navigator.h"
#include "shell/scaffold.h"
#include "shell/title_bar.h"
#include "shell/window_memory.h"
#include "theme/app_theme.h"
#include "widgets/pull_refresh.h"
#include "widgets/search_field.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoroTask>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// What an awaited task ends with, or nothing when it has not ended within the usual wait.
template <typename T> std::optional<T> endOf(QCoro::Task<T> task) {
    // The bounded wait comes first because QCoro::waitFor runs an event loop until the task ends,
    // so a task that never ended would hang the whole run instead of failing one test.
    if (!QTest::qWaitFor([&] { return task.isReady(); }))
        return std::nullopt;
    // The task is ready by now, so this only takes the result out. The move has to come after the
    // wait, whose lambda reads the same task by reference.
    return QCoro::waitFor(std::move(task));
}

// The object name is the page's identity in these tests: names() and the checks on top() read it
// back.
QWidget* page(const QString& name) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}
// A page in the frame the screens use, with a page action in its title bar's overflow menu.
QWidget* framedPage(AppContext& context, const QString& name) {
    // Only the outer widget is returned. The scaffold is its child, so tests reach the title bar,
    // the search field and the scaffold itself with findChild.
    QWidget* framed = page(name);
    auto* scaffold = new Scaffold(context, destinations::none, {.text = QStringLiteral("Customers")}, framed);
    scaffold->body({QStringLiteral("Customers")})
        ->addWidget(new SearchField(QStringLiteral("Search by name...")));
    scaffold->addPageAction(QStringLiteral("Export CSV"), QStringLiteral("download"),
                            QKeySequence(Qt::CTRL | Qt::Key_E));
    return framed;
}
// Takes as its own every key offered to it before the window's shortcuts, as a field does with a
// key its platform binds to an edit (an X11 line edit, spin box or date edit: Ctrl+E, end of line),
// or a drawer open over the page with Esc.
class ClaimsEveryKey : public QObject {
public:
    using QObject::QObject;
    // Keeps arrival order and repeats, so a test can compare the exact list as well as ask whether
    // a key was offered at all.
    QList<QKeyCombination> offered;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts. Other
        // events go on to the base class, which lets them through, so the watched widget otherwise
        // behaves as usual.
        if (event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        offered << static_cast<QKeyEvent*>(event)->keyCombination();
        // Accepting tells Qt that the key is taken, so it arrives as an ordinary key press and
        // triggers no shortcut. Returning true then keeps the event from the widget itself, which
        // could otherwise change that answer.
        event->accept();
        return true;
    }
};
// The kinds of field a page holds, by name.
QWidget* field(const QString& kind) {
    // The strings must match those in fieldKinds. A kind that no branch knows falls through to the
    // table view at the end.
    if (kind == QLatin1String("line edit"))
        return new QLineEdit(QStringLiteral("B-17"));
    if (kind == QLatin1String("spin box"))
        return new QSpinBox;
    if (kind == QLatin1String("date edit"))
        return new QDateEdit(QDate(2026, 3, 14));
    if (kind == QLatin1String("combo box") || kind == QLatin1String("editable combo box")) {
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("General"), QStringLiteral("Gold")});
        // Both combo kinds share this branch: "editable combo box" starts with "editable" and gets
        // a line to type in, "combo box" does not.
        combo->setEditable(kind.startsWith(QLatin1String("editable")));
        return combo;
    }
    auto* table = new QTableView;
    // The table is the model's parent because setModel() takes no ownership; this way the model
    // goes when the table does.
    auto* model = new QStandardItemModel(3, 2, table);
    table->setModel(model);
    // The index comes from the model, so the model must be set first. Row 1, column 1 is the last
    // cell of the middle of three rows.
    table->setCurrentIndex(model->index(1, 1));
    return table;
}
// A new kind needs an entry here and a branch in field(); with the entry alone its rows would
// silently test a table view again.
const QStringList fieldKinds{QStringLiteral("line edit"),          QStringLiteral("spin box"),
                             QStringLiteral("date edit"),          QStringLiteral("combo box"),
                             QStringLiteral("editable combo box"), QStringLiteral("table view")};
// Lists the pages in the order the navigator gives them, which the tests expect to be bottom
// first: after pushing a on dashboard, the list is dashboard, a.
QStringList names(const Navigator& navigator) {
    QStringList list;
    for (QWidget* widget : navigator.pages())
        list << widget->objectName();
    return list;
}
} // namespace

// Qt Test finds the tests through the meta-object, so each private slot added here runs as a test
// of its own unless its name ends in _data or is one that Qt Test reserves, such as initTestCase.
class ShellTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one stack through the navigator's operations, so each step depends on the pages the
    // steps before it left.
    void navigatorOperations() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Navigator& navigator = app.context().navigator();
        navigator.push(page(QStringLiteral("login")));
        // Replacing swaps the top page and leaves the depth alone: login alone becomes dashboard
        // alone, not login, dashboard.
        navigator.replace(page(QStringLiteral("dashboard")));
        QCOMPARE(names(navigator), QStringList{QStringLiteral("dashboard")});
        navigator.push(page(QStringLiteral("a")));
        navigator.push(page(QStringLiteral("b")));
        QCOMPARE(navigator.top()->objectName(), QStringLiteral("b"));
        QVERIFY(navigator.pop());
        QCOMPARE(names(navigator), (QStringList{QStringLiteral("dashboard"), QStringLiteral("a")}));
        navigator.push(page(QStringLiteral("c")));
        // The stack is dashboard, a, c here, so two pages have to go in one call.
        navigator.backToFirst();
        QCOMPARE(names(navigator), QStringList{QStringLiteral("dashboard")});
        QVERIFY(!navigator.pop()); // the bottom page stays
        navigator.push(page(QStringLiteral("d")));
        // Unlike backToFirst(), this also removes the bottom page: dashboard, d becomes login
        // alone.
        navigator.clearAndShow(page(QStringLiteral("login")));
        QCOMPARE(names(navigator), QStringList{QStringLiteral("login")});
    }

    // Esc and Alt+Left close what stands over the page first (a banner, a menu, a dialog), then the page.
    void backClosesWhatIsOpenFirst_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("open");
        // Two keys by three layers make six rows, such as "Esc, menu". The key names decay to
        // const char*, which gives both pairs one type and suits the %s of addRow().
        for (const auto& [keyName, key] : {std::pair{"Esc", QKeyCombination(Qt::Key_Escape)},
                                           std::pair{"Alt+Left", QKeyCombination(Qt::ALT, Qt::Key_Left)}})
            for (const char* open : {"banner", "menu", "dialog"})
                QTest::addRow("%s, %s", keyName, open) << key << QString::fromLatin1(open);
    }
    // Presses the same key twice. The first press must close the layer and leave both pages, the
    // second must pop detail and uncover list.
    void backClosesWhatIsOpenFirst() {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, open);
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {600, 800});
        Navigator& navigator = app.context().navigator();
        navigator.push(page(QStringLiteral("list")));
        navigator.push(framedPage(app.context(), QStringLiteral("detail")));
        QApplication::processEvents();
        // Holds the pending confirmation while the key is sent, so that its answer can be read
        // afterwards. It stays empty in the banner and menu rows.
        std::optional<QCoro::Task<bool>> question;
        // Each branch below sets its own test for the open layer, so the key press and the checks
        // after it are the same for all three.
        std::function<bool()> stillOpen;
        if (open == QLatin1String("banner")) {
            app.context().messenger().showBanner(QStringLiteral("Copied"),
                                                 QStringLiteral("Offer code copied"), AppTheme::brand);
            stillOpen = [&] { return app.context().messenger().bannerOpen(); };
        } else if (open == QLatin1String("menu")) {
            QVERIFY(openMenu(navigator.top()->findChild<TitleBar*>()->overflowButton()));
            stillOpen = [] { return QApplication::activePopupWidget() != nullptr; };
        } else {
            question = app.context().dialogs().confirm(QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                                       QStringLiteral("Cancel"), QStringLiteral("Delete"));
            // Two waits are needed: the dialog has to exist as the modal widget, and then has to
            // be the active window, or the key sent to the focus could land in the window below.
            QVERIFY(app.waitFor([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }));
            QVERIFY(app.waitFor(
                [] { return QApplication::activeWindow() == QApplication::activeModalWidget(); }));
            stillOpen = [] { return QApplication::activeModalWidget() != nullptr; };
        }
        // Sent where a user's keyboard sends it: to whatever has the focus.
        QTest::keyClick(static_cast<QWidget*>(nullptr), key.key(), key.keyboardModifiers());
        QVERIFY(app.waitFor([&] { return !stillOpen(); }));
        // One press must not do both jobs: the depth is still 2 although the layer is gone.
        QCOMPARE(navigator.depth(), 2);
        // Closing the dialog by key has to count as a refusal, so the task must end with false.
        if (question)
            QVERIFY(!QCoro::waitFor(*std::move(question)));
        // A window manager gives the activation back to the window; the offscreen platform does not.
        app.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        // Nothing stands over the page any more, so the same key now goes back a page.
        QTest::keyClick(&app.window(), key.key(), key.keyboardModifiers());
        QCOMPARE(navigator.top()->objectName(), QStringLiteral("list"));
    }

    // Each key of the page does the page's job whatever kind of field has the focus, also a field that
    // would take the key for itself; a key the page has no use for at the moment stays the field's.
    void pageKeysWorkFromEveryField_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("pageUsesIt");
        const std::pair<const char*, QKeyCombination> keys[] = {
            {"Ctrl+E", QKeyCombination(Qt::CTRL, Qt::Key_E)},
            {"Ctrl+P", QKeyCombination(Qt::CTRL, Qt::Key_P)},
            {"Ctrl+F", QKeyCombination(Qt::CTRL, Qt::Key_F)},
            {"F5", QKeyCombination(Qt::Key_F5)},
            {"Esc", QKeyCombination(Qt::Key_Escape)},
            {"Alt+Left", QKeyCombination(Qt::ALT, Qt::Key_Left)}};
        // Six kinds by six keys, each with and without a use on the page, make 72 rows.
        for (const QString& kind : fieldKinds)
            for (const auto& [name, key] : keys) {
                QTest::addRow("%s in a %s", name, qPrintable(kind)) << kind << key << true;
                QTest::addRow("%s in a %s, no use on the page", name, qPrintable(kind))
                    << kind << key << false;
            }
    }
    void pageKeysWorkFromEveryField() {
        QFETCH(QString, kind);
        QFETCH(QKeyCombination, key);
        QFETCH(bool, pageUsesIt);
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {600, 800});
        Navigator& navigator = app.context().navigator();
        // Gives Esc and Alt+Left something to go back to. Without this page, detail is the bottom
        // one, which the navigator does not pop, so those keys have no use.
        if (pageUsesIt)
            navigator.push(page(QStringLiteral("list")));
        QWidget* detail = page(QStringLiteral("detail"));
        auto* scaffold =
            new Scaffold(app.context(), destinations::none, {.text = QStringLiteral("Customers")}, detail);
        QVBoxLayout* body = scaffold->body({QStringLiteral("Customers")});
        auto* search = new SearchField(QStringLiteral("Search by name..."));
        body->addWidget(search);
        scaffold->setSearchField(search);
        QWidget* input = field(kind);
        body->addWidget(input);
        QAction* exportCsv = scaffold->addPageAction(QStringLiteral("Export CSV"), QStringLiteral("download"),
                                                     QKeySequence(Qt::CTRL | Qt::Key_E));
        QAction* print =
            scaffold->addPageAction(QStringLiteral("Print"), QStringLiteral("print"), QKeySequence::Print);
        // Decides whether the other keys have a job: F5 needs refreshing switched on, while
        // Ctrl+E, Ctrl+P and Ctrl+F need the two actions and the search field enabled.
        if (pageUsesIt)
            scaffold->setRefreshIn(Scaffold::everyState);
        else {
            exportCsv->setEnabled(false);
            print->setEnabled(false);
            search->setEnabled(false);
        }
        navigator.push(detail);
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        input->setFocus();
        QVERIFY(app.waitFor([&] { return input->hasFocus(); }));
        // Installed only once the field has the focus, so it sees just the key under test. It is
        // destroyed before the fixture, and Qt drops a destroyed filter by itself.
        ClaimsEveryKey claims;
        input->installEventFilter(&claims);
        QSignalSpy exported(exportCsv, &QAction::triggered);
        QSignalSpy printed(print, &QAction::triggered);
        // The refresher is asked for only in rows that switch refreshing on. In the others the
        // empty optional makes the F5 check below come out false.
        std::optional<QSignalSpy> refreshed;
        if (pageUsesIt)
            refreshed.emplace(scaffold->refresher(), &PullToRefresh::refreshRequested);
        const int depth = navigator.depth();

        QTest::keyClick(static_cast<QWidget*>(nullptr), key.key(), key.keyboardModifiers());

        const QKeySequence pressed(key);
        // Picks the evidence that fits the pressed key; Esc and Alt+Left match none of the
        // sequences and reach the depth check, for example 2 going down to 1. Counts are compared
        // with exactly 1, so a key that triggers its action twice fails too. Print, Find and
        // Refresh are the platform's standard keys, so the table's Ctrl+P, Ctrl+F and F5 must be
        // among their bindings.
        const bool jobDone = pressed == QKeySequence(Qt::CTRL | Qt::Key_E)  ? exported.count() == 1
                             : pressed == QKeySequence(QKeySequence::Print) ? printed.count() == 1
                             : pressed == QKeySequence(QKeySequence::Find)  ? search->hasFocus()
                             : pressed == QKeySequence(QKeySequence::Refresh)
                                 ? refreshed && refreshed->count() == 1
                                 : navigator.depth() == depth - 1;
        // Checks both directions: the job is done in the rows where the page uses the key and left
        // undone in the others.
        QCOMPARE(jobDone, pageUsesIt);
        // A key the page does not use is offered to the field as before.
        QCOMPARE(claims.offered.contains(key), !pageUsesIt);
    }

    // What a page opens over itself and which takes a key (a drawer that Esc closes) keeps it: only
    // fields give the page's keys up.
    void aLayerOverThePageKeepsItsKeys() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {600, 800});
        Navigator& navigator = app.context().navigator();
        navigator.push(page(QStringLiteral("list")));
        QWidget* detail = framedPage(app.context(), QStringLiteral("detail"));
        navigator.push(detail);
        // A child added to a page that is already visible stays hidden until show(), and no layout
        // places it, hence the explicit geometry over the whole page.
        auto* drawer = new QWidget(detail);
        drawer->setFocusPolicy(Qt::StrongFocus);
        drawer->setGeometry(detail->rect());
        drawer->show();
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        drawer->setFocus();
        QVERIFY(app.waitFor([&] { return drawer->hasFocus(); }));
        // Plays the drawer's own handling of Esc. The drawer is a plain widget, not one of the
        // field kinds, which is the difference this test is about.
        ClaimsEveryKey claims;
        drawer->installEventFilter(&claims);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
        // The exact list shows that the drawer was offered Esc once and nothing else.
        QCOMPARE(claims.offered, QList<QKeyCombination>{QKeyCombination(Qt::Key_Escape)});
        // There is a page to go back to, so a shell that took Esc for itself would show up here as
        // a depth of 1.
        QCOMPARE(navigator.depth(), 2);
    }

    // A control's key stands in its tooltip and its accessible description, as the platform writes it.
    void shortcutsAreShownWhereUsersLook() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"), {600, 800});
        Navigator& navigator = app.context().navigator();
        navigator.push(page(QStringLiteral("list")));
        QWidget* detail = framedPage(app.context(), QStringLiteral("detail"));
        navigator.push(detail);
        QAbstractButton* back = find::button(detail, QStringLiteral("Back"));
        // Alt+Left goes back as well, but the tooltip is expected to name Esc alone.
        QCOMPARE(back->toolTip(), QStringLiteral("Back (Esc)"));
        QCOMPARE(back->accessibleDescription(), QStringLiteral("Esc"));
        auto* field = detail->findChild<SearchField*>();
        QCOMPARE(field->toolTip(), QStringLiteral("Search (Ctrl+F)"));
        QCOMPARE(field->accessibleDescription(), QStringLiteral("Ctrl+F"));
        QMenu* menu = openMenu(detail->findChild<TitleBar*>()->overflowButton());
        QVERIFY(menu);
        // QMenu leaves the tooltips of its actions hidden unless this property is set, so the
        // right text on the action would not be enough.
        QVERIFY(menu->toolTipsVisible());
        QCOMPARE(menu->actions().value(0)->toolTip(), QStringLiteral("Export CSV (Ctrl+E)"));
        menu->close();
        // In the wide form the page action is looked up as a button of its own rather than as a
        // menu entry, and it must carry the same texts there.
        detail->findChild<Scaffold*>()->setWide(true);
        QAbstractButton* exportButton = find::button(detail, QStringLiteral("Export CSV"));
        QVERIFY(exportButton);
        QCOMPARE(exportButton->toolTip(), QStringLiteral("Export CSV (Ctrl+E)"));
        QCOMPARE(exportButton->accessibleDescription(), QStringLiteral("Ctrl+E"));
    }

    // The window reopens as it closed, or as it stood when the application quit without closing it (a
    // session that ends); a place off every screen is brought whole onto the primary one.
    void theWindowReopensWhereItClosed_data() {
        // The place is the window's normal geometry, also in the maximised rows. The onScreen
        // column says whether exactly that place must come back, or only one that fits the primary
        // screen.
        QTest::addColumn<QRect>("place");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<bool>("quitOpen");
        QTest::newRow("normal") << QRect(30, 20, 620, 570) << false << true << false;
        QTest::newRow("maximised") << QRect(50, 25, 500, 560) << true << true << false;
        QTest::newRow("normal, the application quits") << QRect(40, 30, 640, 560) << false << true << true;
        QTest::newRow("maximised, the application quits") << QRect(60, 35, 510, 580) << true << true << true;
        // The right edge lies at 500 + 620 = 1120, past the end of a screen 800 wide.
        QTest::newRow("half off the screen") << QRect(500, 20, 620, 570) << false << false << false;
        QTest::newRow("off every screen") << QRect(9000, 7000, 620, 570) << false << false << false;
        // Moving the window is not enough at 3000 by 2000: on a smaller screen it must shrink as
        // well to fit.
        QTest::newRow("larger than the screen, off it")
            << QRect(-9000, 200, 3000, 2000) << false << false << false;
    }
    void theWindowReopensWhereItClosed() {
        QFETCH(QRect, place);
        QFETCH(bool, maximised);
        QFETCH(bool, onScreen);
        QFETCH(bool, quitOpen);
        prepareApplication();
        // Declared before both windows, so the directory is removed only after they are gone.
        QTemporaryDir settings;
        isolateSettings(settings.path());
        {
            // The inner scope destroys this window before the next one is made, so the two never
            // exist together.
            AppWindow closed;
            windowmemory::keep(closed);
            // Set before showMaximized(), so that this is the normal geometry the window goes back
            // to when it is no longer maximised.
            closed.setGeometry(place);
            if (maximised)
                closed.showMaximized();
            else
                closed.show();
            QVERIFY(QTest::qWaitForWindowExposed(&closed));
            QCOMPARE(closed.isMaximized(), maximised);
            if (quitOpen) {
                // The event loop ends under the open window, which gets no close event (quit()
                // would close the windows first).
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
                QCoreApplication::exec();
                // Confirms that the row tests what it says: the loop has ended and the window is
                // still open.
                QVERIFY(closed.isVisible());
            } else {
                closed.close();
            }
        }
        AppWindow reopened;
        // A size that no row uses, set before the stored place is applied. If nothing were
        // restored, the window would keep this size and the exact comparison would fail.
        reopened.resize(1280, 800);
        windowmemory::keep(reopened);
        reopened.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reopened));
        QCOMPARE(reopened.isMaximized(), maximised);
        if (onScreen) {
            // The geometry of a maximised window is that of the maximised state, so the normal
            // geometry is compared, which is right for both states.
            QCOMPARE(reopened.normalGeometry(), place);
        } else {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // The frame is checked rather than the client area, so the title bar and borders must
            // fit too, within the part of the screen that panels leave free.
            QVERIFY2(screen.contains(reopened.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                               .arg(reopened.x())
                                                                               .arg(reopened.y())
                                                                               .arg(reopened.width())
                                                                               .arg(reopened.height())));
        }
    }

    void snackbarsShowOneAfterAnother() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Messenger& messenger = app.context().messenger();
        // Shortened to keep the test quick, yet each message must stay long enough for the waits
        // below to catch it.
        messenger.setSnackDuration(30);
        messenger.showSnack(QStringLiteral("first"));
        messenger.showSnack(QStringLiteral("second"), Messenger::Look::Failure);
        QCOMPARE(messenger.currentSnack(), QStringLiteral("first"));
        // The second message was handed over already, but is recorded only when its turn comes.
        QCOMPARE(app.snacks, QStringList{QStringLiteral("first")});
        // Waits for the second message and then for none, so the queue must both move on and run
        // empty.
        QVERIFY(app.waitFor([&] { return messenger.currentSnack() == QStringLiteral("second"); }, 2000));
        QVERIFY(app.waitFor([&] { return messenger.currentSnack().isEmpty(); }, 2000));
        QCOMPARE(app.snacks, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    void confirmDialog() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Dialogs& dialogs = app.context().dialogs();
        QString shownTitle;
        // Stays connected for both confirmations below, so the second one also passes through this
        // handler.
        connect(&dialogs, &Dialogs::presented, this, [&](QDialog* dialog) {
            shownTitle = dialog->windowTitle();
            // A person presses the red button.
            if (!dialog->isVisible())
                QTimer::singleShot(0, dialog, [dialog] {
                    for (QPushButton* button : dialog->findChildren<QPushButton*>())
                        if (button->text() == QStringLiteral("Delete"))
                            button->click();
                });
        });
        QVERIFY(QCoro::waitFor(dialogs.confirm(QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                               QStringLiteral("Cancel"), QStringLiteral("Delete"), true)));
        QCOMPARE(shownTitle, QStringLiteral("Delete"));
        // Prepares the refusal in advance. The result must be false although the handler above is
        // still there to press Delete.
        dialogs.setNextAnswer(QDialog::Rejected);
        QVERIFY(!QCoro::waitFor(dialogs.confirm(QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                                QStringLiteral("Cancel"), QStringLiteral("Delete"), true)));
    }

    void searchFieldNamesItsClearButtonOnly() {
        SearchField field(QStringLiteral("Search by Bill No..."));
        field.show();
        QTest::keyClicks(&field, QStringLiteral("ab"));
        // Counts instead of stopping at the first match, so the test fails when no tool button has
        // the name and also when several do.
        int named = 0;
        for (QToolButton* button : field.findChildren<QToolButton*>())
            named += button->accessibleName() == QStringLiteral("Clear search");
        QCOMPARE(named, 1);
        find::button(&field, QStringLiteral("Clear search"))->click();
        QCOMPARE(field.text(), QString());
    }

    void pickers() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Pickers& pickers = app.context().pickers();
        // Collects the name filters in the order the dialogs are presented: images first, then
        // videos.
        QStringList filters;
        connect(&pickers, &Pickers::presented, this, [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                filters << files->nameFilters();
            // Only a dialog with a calendar is answered here; the file dialogs get their answers
            // from setNextFile().
            if (auto* calendar = dialog->findChild<QCalendarWidget*>(); calendar && !dialog->isVisible())
                QTimer::singleShot(0, dialog, [dialog, calendar] {
                    // The date has to be selected before accept(), which ends the dialog.
                    calendar->setSelectedDate(QDate(2026, 3, 14));
                    dialog->accept();
                });
        });
        // The test never creates this file; it is only a path that must come back unchanged.
        pickers.setNextFile(QStringLiteral("/tmp/offer.png"));
        QCOMPARE(QCoro::waitFor(pickers.pickFile(Pickers::Kind::Image)), QStringLiteral("/tmp/offer.png"));
        // An empty path stands for a cancelled file dialog.
        pickers.setNextFile(QString());
        QCOMPARE(QCoro::waitFor(pickers.pickFile(Pickers::Kind::Video)), QString());
        // value() gives an empty string for a missing entry, so a dialog that was never presented
        // fails the check instead of reading past the list. Index 1 belongs to the videos as long
        // as the image dialog offers a single filter.
        QVERIFY(filters.value(0).startsWith(QStringLiteral("Images (")));
        QVERIFY(filters.value(1).startsWith(QStringLiteral("Videos (")));

        // Starts on 1 January 2026, so the 14 March expected below can only come from the
        // handler's choice, not from the initial date.
        const auto chosen =
            QCoro::waitFor(pickers.pickDate(QDate(2026, 1, 1), QDate(2000, 1, 1), QDate(2030, 12, 31)));
        QCOMPARE(chosen, std::optional<QDate>(QDate(2026, 3, 14)));
        // Cancelling must give no date at all, not the initial one.
        pickers.setNextDate(std::nullopt);
        QCOMPARE(QCoro::waitFor(pickers.pickDate(QDate(2026, 1, 1), QDate(2000, 1, 1), QDate(2030, 12, 31))),
                 std::optional<QDate>());
    }

    // A dialog its window deletes while a caller awaits it ends the wait as a cancel: the caller (a
    // page's operation) goes on instead of hanging for ever.
    void anAwaitedDialogDeletedEndsItsWait_data() {
        QTest::addColumn<QString>("dialog");
        // The names select the branch in the test; "date" has no comparison of its own and takes
        // the last one.
        for (const char* dialog : {"question", "file", "save file", "date"})
            QTest::newRow(dialog) << QString::fromLatin1(dialog);
    }
    void anAwaitedDialogDeletedEndsItsWait() {
        QFETCH(QString, dialog);
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Dialogs& dialogs = app.context().dialogs();
        Pickers& pickers = app.context().pickers();
        // Guards against an empty success: a task that ended before its dialog was shown would
        // give the same cancel result.
        bool shownWhenDeleted = false;
        const auto deleteOnceShown = [&](QDialog* shown) {
            // The pointer is captured by value because the parameter is gone when the timer fires.
            // The flag is captured by reference, so it must outlive the wait.
            QTimer::singleShot(0, shown, [&shownWhenDeleted, shown] {
                // Read before the delete, after which the dialog must not be touched.
                shownWhenDeleted = shown->isVisible();
                delete shown;
            });
        };
        connect(&dialogs, &Dialogs::presented, this, deleteOnceShown);
        connect(&pickers, &Pickers::presented, this, deleteOnceShown);
        if (dialog == QLatin1String("question")) {
            // The outer optional separates the outcomes: false means the wait ended as a cancel,
            // while an empty optional from endOf() means it never ended.
            QCOMPARE(endOf(dialogs.confirm(QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                           QStringLiteral("Cancel"), QStringLiteral("Delete"))),
                     std::optional<bool>(false));
        } else if (dialog == QLatin1String("file")) {
            QCOMPARE(endOf(pickers.pickFile(Pickers::Kind::Image)), std::optional<QString>(QString()));
        } else if (dialog == QLatin1String("save file")) {
            QCOMPARE(endOf(pickers.pickSaveFile(QStringLiteral("list.csv"), QStringLiteral("CSV (*.csv)"))),
                     std::optional<QString>(QString()));
        } else {
            // Two layers are needed here: the outer one is filled because the task ended, the
            // inner one is empty because no date was chosen.
            QCOMPARE(endOf(pickers.pickDate(QDate(2026, 1, 1), QDate(2000, 1, 1), QDate(2030, 12, 31))),
                     std::optional<std::optional<QDate>>(std::optional<QDate>()));
        }
        QVERIFY(shownWhenDeleted);
    }
};

// Supplies main() with the application object that widgets need. The moc file must follow because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ShellTests)
#include "shell_tests.moc"
