#include "app_fixture.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "shell/navigator.h"
#include "theme/app_theme.h"
#include "widgets/search_field.h"

#include <QCalendarWidget>
#include <QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
QWidget* page(const QString& name) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}
QStringList names(const Navigator& navigator) {
    QStringList list;
    for (QWidget* widget : navigator.pages())
        list << widget->objectName();
    return list;
}
} // namespace

class ShellTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void navigatorOperations() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Navigator& navigator = app.context().navigator();
        navigator.push(page(QStringLiteral("login")));
        navigator.replace(page(QStringLiteral("dashboard")));
        QCOMPARE(names(navigator), QStringList{QStringLiteral("dashboard")});
        navigator.push(page(QStringLiteral("a")));
        navigator.push(page(QStringLiteral("b")));
        QCOMPARE(navigator.top()->objectName(), QStringLiteral("b"));
        QVERIFY(navigator.pop());
        QCOMPARE(names(navigator), (QStringList{QStringLiteral("dashboard"), QStringLiteral("a")}));
        navigator.push(page(QStringLiteral("c")));
        navigator.backToFirst();
        QCOMPARE(names(navigator), QStringList{QStringLiteral("dashboard")});
        QVERIFY(!navigator.pop()); // the bottom page stays
        navigator.push(page(QStringLiteral("d")));
        navigator.clearAndShow(page(QStringLiteral("login")));
        QCOMPARE(names(navigator), QStringList{QStringLiteral("login")});
    }

    void backClosesAnOpenBannerFirst() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Navigator& navigator = app.context().navigator();
        navigator.push(page(QStringLiteral("list")));
        navigator.push(page(QStringLiteral("detail")));
        app.context().messenger().showBanner(QStringLiteral("Copied"), QStringLiteral("Offer code copied"),
                                             AppTheme::brand);
        QTest::keyClick(&app.window(), Qt::Key_Escape);
        QVERIFY(!app.context().messenger().bannerOpen());
        QCOMPARE(navigator.depth(), 2);
        QTest::keyClick(&app.window(), Qt::Key_Escape);
        QCOMPARE(navigator.top()->objectName(), QStringLiteral("list"));
    }

    void snackbarsShowOneAfterAnother() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Messenger& messenger = app.context().messenger();
        messenger.setSnackDuration(30);
        messenger.showSnack(QStringLiteral("first"));
        messenger.showSnack(QStringLiteral("second"), Messenger::Look::Failure);
        QCOMPARE(messenger.currentSnack(), QStringLiteral("first"));
        QCOMPARE(app.snacks, QStringList{QStringLiteral("first")});
        QVERIFY(app.waitFor([&] { return messenger.currentSnack() == QStringLiteral("second"); }, 2000));
        QVERIFY(app.waitFor([&] { return messenger.currentSnack().isEmpty(); }, 2000));
        QCOMPARE(app.snacks, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    }

    void confirmDialog() {
        AppFixture app(QStringLiteral("http://127.0.0.1:1/"));
        Dialogs& dialogs = app.context().dialogs();
        QString shownTitle;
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
        dialogs.setNextAnswer(QDialog::Rejected);
        QVERIFY(!QCoro::waitFor(dialogs.confirm(QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                                QStringLiteral("Cancel"), QStringLiteral("Delete"), true)));
    }

    void searchFieldNamesItsClearButtonOnly() {
        SearchField field(QStringLiteral("Search by Bill No..."));
        field.show();
        QTest::keyClicks(&field, QStringLiteral("ab"));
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
        QStringList filters;
        connect(&pickers, &Pickers::presented, this, [&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog))
                filters << files->nameFilters();
            if (auto* calendar = dialog->findChild<QCalendarWidget*>(); calendar && !dialog->isVisible())
                QTimer::singleShot(0, dialog, [dialog, calendar] {
                    calendar->setSelectedDate(QDate(2026, 3, 14));
                    dialog->accept();
                });
        });
        pickers.setNextFile(QStringLiteral("/tmp/offer.png"));
        QCOMPARE(QCoro::waitFor(pickers.pickFile(Pickers::Kind::Image)), QStringLiteral("/tmp/offer.png"));
        pickers.setNextFile(QString());
        QCOMPARE(QCoro::waitFor(pickers.pickFile(Pickers::Kind::Video)), QString());
        QVERIFY(filters.value(0).startsWith(QStringLiteral("Images (")));
        QVERIFY(filters.value(1).startsWith(QStringLiteral("Videos (")));

        const auto chosen =
            QCoro::waitFor(pickers.pickDate(QDate(2026, 1, 1), QDate(2000, 1, 1), QDate(2030, 12, 31)));
        QCOMPARE(chosen, std::optional<QDate>(QDate(2026, 3, 14)));
        pickers.setNextDate(std::nullopt);
        QCOMPARE(QCoro::waitFor(pickers.pickDate(QDate(2026, 1, 1), QDate(2000, 1, 1), QDate(2030, 12, 31))),
                 std::optional<QDate>());
    }
};

QTEST_MAIN(ShellTests)
#include "shell_tests.moc"
