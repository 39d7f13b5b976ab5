// Every page worked from the keyboard, as it is shown against the stand-in backend's demo party, in a
// compact and the wide layout: Tab goes through the page in reading order (top to bottom, and left to
// right within a row) and reaches every control a mouse can press; Ctrl+F finds the page's search.
#include "app_fixture.h"
#include "backend_process.h"
#include "page_cases.h"
#include "shell/screens.h"
#include "widgets/row_button.h"
#include "widgets/search_field.h"
#include "widgets/spinner.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

bool loading(QWidget* window) {
    for (Spinner* spinner : window->findChildren<Spinner*>())
        if (spinner->isVisible())
            return true;
    return false;
}

QString describe(const QWidget* widget) {
    QString name = widget->accessibleName();
    if (name.isEmpty())
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            name = button->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

// A part of another control that the control's own keys work (a line edit's clear button, a
// view's viewport, a spin box's editor), or a scroll bar, which the arrow keys of its area move.
bool partOfAControl(const QWidget* widget) {
    if (qobject_cast<const QScrollBar*>(widget))
        return true;
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QLineEdit*>(up) || qobject_cast<const QAbstractItemView*>(up) ||
            qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
            qobject_cast<const QTabBar*>(up) || qobject_cast<const QScrollBar*>(up))
            return true;
    return false;
}

// A list or table that a click acts in: one that selects, or that paints buttons in its rows.
bool pressableView(const QWidget* widget) {
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view)
        return false;
    if (view->selectionMode() != QAbstractItemView::NoSelection ||
        qobject_cast<ButtonDelegate*>(view->itemDelegate()))
        return true;
    for (int column = 0; view->model() && column < view->model()->columnCount(); ++column)
        if (qobject_cast<ButtonDelegate*>(view->itemDelegateForColumn(column)))
            return true;
    return false;
}

// What a mouse can press: buttons, fields, lists, tabs, and any widget that shows the hand pointer.
bool pressable(const QWidget* widget) {
    if (!widget->isVisible() || !widget->isEnabled() || partOfAControl(widget))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           pressableView(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTabBar*>(widget) ||
           (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::PointingHandCursor);
}

// Whether `b` reads after `a`: the two are compared where they part, as the children of their
// nearest common ancestor that hold them, so a column read down before the one beside it counts
// as in order. Below comes after; in the same row (overlapping heights), further right does.
bool readsAfter(const QWidget* a, const QWidget* b) {
    if (a->isAncestorOf(b))
        return true;
    if (b->isAncestorOf(a))
        return false;
    const QWidget* common = a->parentWidget();
    while (!common->isAncestorOf(b))
        common = common->parentWidget();
    const auto holder = [common](const QWidget* widget) {
        while (widget->parentWidget() != common)
            widget = widget->parentWidget();
        return widget->geometry();
    };
    const QRect first = holder(a);
    const QRect second = holder(b);
    constexpr int slack = 4; // rows whose edges touch, or nearly
    if (second.top() >= first.bottom() - slack)
        return true;
    if (first.top() >= second.bottom() - slack)
        return false;
    return second.center().x() > first.center().x();
}

} // namespace

class TabOrderTests : public QObject {
    Q_OBJECT
    std::unique_ptr<BackendProcess> m_backend;

private Q_SLOTS:
    void initTestCase() { m_backend = std::make_unique<BackendProcess>(); }
    void cleanupTestCase() { m_backend.reset(); }

    void tabFollowsTheVisualOrderAndReachesEveryControl_data() { pagecases::addRows({400, 600, 1280}); }
    void tabFollowsTheVisualOrderAndReachesEveryControl() {
        QFETCH(int, page);
        QFETCH(int, width);
        const pagecases::Page& pageCase = pagecases::all().at(page);
        AppFixture app(m_backend->baseUrl(), {width, 800});
        QVERIFY(app.logInAsDemoParty());
        app.show(pageCase.make(app.context().screens()));
        QWidget* window = &app.window();
        // Pictures may stay unloaded; the walk goes on over what is there by then.
        (void)app.waitFor([&] { return !loading(window); }, 5000);

        if (!QApplication::focusWidget())
            QTest::keyClick(window, Qt::Key_Tab);
        QWidget* start = QApplication::focusWidget();
        QVERIFY2(start, "nothing takes the focus");
        QList<QWidget*> chain{start};
        for (int step = 0; step < 400; ++step) {
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            QVERIFY2(next,
                     qPrintable(QStringLiteral("Tab from %1 leaves the window").arg(describe(chain.last()))));
            if (next == start)
                break;
            QVERIFY2(!chain.contains(next), qPrintable(QStringLiteral("Tab from %1 goes round without %2")
                                                           .arg(describe(chain.last()), describe(start))));
            chain << next;
        }
        QVERIFY2(QApplication::focusWidget() == start, "Tab never comes back to where it started");

        // In reading order: once round the cycle, it goes back up only once, from the last to the first.
        QStringList backwards;
        for (qsizetype i = 0; i < chain.size() && chain.size() > 1; ++i) {
            const QWidget* from = chain[i];
            const QWidget* to = chain[(i + 1) % chain.size()];
            if (!readsAfter(from, to))
                backwards << describe(from) + QStringLiteral(" -> ") + describe(to);
        }
        QVERIFY2(backwards.size() <= 1, qPrintable(backwards.join(QStringLiteral("\n"))));

        QStringList missed;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!pressable(widget))
                continue;
            QWidget* stop = widget;
            while (stop->focusProxy())
                stop = stop->focusProxy();
            // Of an exclusive group, Tab reaches the chosen button and the arrow keys the others, as
            // with radio buttons.
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            const bool groupReached = button && button->group() && button->group()->exclusive() &&
                                      std::any_of(chain.cbegin(), chain.cend(), [button](QWidget* stop) {
                                          return button->group()->buttons().contains(stop);
                                      });
            if (!chain.contains(stop) && !groupReached)
                missed << describe(widget);
        }
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("not reached: ") + missed.join(QStringLiteral(", "))));

        // Ctrl+F from anywhere in the window finds the page's search field.
        for (QWidget* stop : chain)
            if (!qobject_cast<SearchField*>(stop))
                stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_F, Qt::ControlModifier);
        auto* search = qobject_cast<SearchField*>(QApplication::focusWidget());
        QCOMPARE(search != nullptr, pageCase.search);
    }
};

QTEST_MAIN(TabOrderTests)
#include "tab_order_tests.moc"
