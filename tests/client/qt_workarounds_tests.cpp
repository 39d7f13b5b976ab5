// Each workaround against Qt (client/platform/qt_workarounds) asked two things: does the Qt we run
// still behave as the workaround says (a plain Qt widget, untouched), and does the workaround still
// change that. The first fails when a Qt version fixes the behaviour while the workaround is still
// compiled in for it, or keeps it while the workaround is compiled out; the second fails when Qt
// renames what the workaround reaches for.
#include "app_fixture.h"
#include "platform/qt_workarounds/calendar_navigation.h"
#include "platform/qt_workarounds/line_edit_clear_button.h"
#include "platform/qt_workarounds/table_column_repaint.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

QString accessibleName(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : QObject(widget) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// How often a table of stretching columns paints its rows when its window widens once.
int paintsOnWidening(bool workaround) {
    QWidget window;
    window.resize(400, 300);
    auto* view = new QTableView(&window);
    view->setGeometry(0, 0, 400, 300);
    auto* model = new QStandardItemModel(30, 4, view);
    view->setModel(model);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    if (workaround)
        qtworkarounds::paintResizedColumnsOnce(view);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return -1;
    QApplication::processEvents();
    auto* counter = new PaintCounter(view->viewport());
    view->resize(500, 300);
    for (int turn = 0; turn < 3; ++turn)
        QApplication::processEvents();
    return counter->paints;
}

QAccessibleActionInterface* monthButtonActions(QCalendarWidget* calendar) {
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QAccessibleInterface* iface = month ? QAccessible::queryAccessibleInterface(month) : nullptr;
    return iface ? iface->actionInterface() : nullptr;
}

bool offersPress(QCalendarWidget* calendar) {
    QAccessibleActionInterface* actions = monthButtonActions(calendar);
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// Whether the press action of a calendar's month button opens its month list.
bool monthListOpensOnPress(QCalendarWidget* calendar) {
    QAccessibleActionInterface* actions = monthButtonActions(calendar);
    if (!actions)
        return false;
    bool opened = false;
    // The list, once open, runs its own loop until closed.
    QTimer::singleShot(0, calendar, [&opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    actions->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    return opened;
}

} // namespace

class QtWorkaroundsTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void aTableOfStretchingColumnsPaintsOnce() {
        QTableView plain;
        QVERIFY(qtworkarounds::paintResizedColumnsOnce(&plain));
        // Undone once, the connection is not there a second time: the failure is reported.
        if (qtworkarounds::tableRepaintsResizedColumns) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("columnResized")));
            QVERIFY(!qtworkarounds::paintResizedColumnsOnce(&plain));
        }

        const int ourPaints = paintsOnWidening(true);
        QVERIFY(ourPaints >= 1);
#ifndef Q_OS_WIN
        // Measured where it was found. The Windows build, run under Wine offscreen, paints a
        // widened table once either way, so there it shows neither the fault nor the cure.
        QCOMPARE(paintsOnWidening(false) > ourPaints, qtworkarounds::tableRepaintsResizedColumns);
#endif
    }

    void theClearButtonOfALineEditIsNamed() {
        QLineEdit plain;
        plain.setClearButtonEnabled(true);
        plain.setText(QStringLiteral("text"));
        QLineEdit ours;
        ours.setClearButtonEnabled(true);
        ours.setText(QStringLiteral("text"));
        QVERIFY(qtworkarounds::nameClearButton(&ours, QStringLiteral("Clear search")));
        const auto buttons = plain.findChildren<QToolButton*>();
        QVERIFY(!buttons.isEmpty());
        bool qtNamesIt = false;
        for (QToolButton* button : buttons)
            qtNamesIt = qtNamesIt || !accessibleName(button).isEmpty();
        QCOMPARE(!qtNamesIt, qtworkarounds::lineEditClearButtonUnnamed);
        QStringList named;
        for (QToolButton* button : ours.findChildren<QToolButton*>())
            if (!accessibleName(button).isEmpty())
                named << accessibleName(button);
        QCOMPARE(named, QStringList{QStringLiteral("Clear search")});
    }

    void theCalendarsNavigationIsReachable() {
        QCalendarWidget plain;
        QCalendarWidget ours;
        QVERIFY(qtworkarounds::makeCalendarNavigationReachable(&ours, QStringLiteral("Previous month"),
                                                               QStringLiteral("Next month")));
        plain.show();
        ours.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ours));
        const auto arrow = [](QCalendarWidget& calendar, const char* name) {
            return calendar.findChild<QToolButton*>(QLatin1String(name));
        };
        QVERIFY(arrow(plain, "qt_calendar_prevmonth") && arrow(plain, "qt_calendar_nextmonth"));
        const bool qtLeavesThemOut = accessibleName(arrow(plain, "qt_calendar_prevmonth")).isEmpty() &&
                                     accessibleName(arrow(plain, "qt_calendar_nextmonth")).isEmpty() &&
                                     !offersPress(&plain);
#ifndef Q_OS_WIN
        // The Windows build, run under Wine, does not show the fault the workaround answers: whether it
        // is still needed is measured where it was found. What the workaround does is checked below.
        QCOMPARE(qtLeavesThemOut, qtworkarounds::calendarNavigationUnreachable);
#else
        Q_UNUSED(qtLeavesThemOut)
#endif
        QCOMPARE(accessibleName(arrow(ours, "qt_calendar_prevmonth")), QStringLiteral("Previous month"));
        QCOMPARE(accessibleName(arrow(ours, "qt_calendar_nextmonth")), QStringLiteral("Next month"));
        QVERIFY(offersPress(&ours));
        QVERIFY(monthListOpensOnPress(&ours));
    }
};

QTEST_MAIN(QtWorkaroundsTests)
#include "qt_workarounds_tests.moc"
