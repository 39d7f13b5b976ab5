// The accessibility interfaces of the scrolling widgets the program shows, asked as a screen reader
// that counted the children a moment ago asks: by index, at and past the end, while the scroll bars
// come and go. An index out of range must answer nothing, never read past a list (which the
// sanitizer build reports as a crash).
#include "app_fixture.h"
#include "widgets/row_button.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QListView>
#ifdef PARTY_PDF_PREVIEW
#include <QPdfView>
#endif
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// A model tall and wide enough to need both scroll bars in a small view.
QStandardItemModel* bigModel(QObject* parent) {
    auto* model = new QStandardItemModel(60, 8, parent);
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("cell %1 %2").arg(row).arg(column)));
    return model;
}

using Make = std::function<QAbstractScrollArea*(QWidget* parent)>;

} // namespace

Q_DECLARE_METATYPE(Make)

class AccessibilityTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    void aChildPastTheEndIsNothing_data() {
        QTest::addColumn<Make>("make");
        QTest::newRow("scroll area") << Make([](QWidget* parent) {
            auto* area = new QScrollArea(parent);
            auto* content = new QLabel(QStringLiteral("A page of content"));
            content->setMinimumSize(900, 900);
            area->setWidget(content);
            return area;
        });
#ifdef PARTY_PDF_PREVIEW
        QTest::newRow("PDF view") << Make([](QWidget* parent) { return new QPdfView(parent); });
#endif
        QTest::newRow("plain text") << Make([](QWidget* parent) {
            auto* text = new QPlainTextEdit(parent);
            text->setLineWrapMode(QPlainTextEdit::NoWrap);
            text->setPlainText(
                QString(QStringLiteral("a long line of words ").repeated(20) + QLatin1Char('\n'))
                    .repeated(80));
            return text;
        });
        // The program's lists, tables and trees, served as it serves them.
        QTest::newRow("list") << Make([](QWidget* parent) {
            auto* view = new QListView(parent);
            view->setModel(bigModel(view));
            rowbutton::exposeButtons(view);
            return view;
        });
        QTest::newRow("table") << Make([](QWidget* parent) {
            auto* view = new QTableView(parent);
            view->setModel(bigModel(view));
            rowbutton::exposeButtons(view);
            return view;
        });
        QTest::newRow("tree") << Make([](QWidget* parent) {
            auto* view = new QTreeView(parent);
            view->setModel(bigModel(view));
            rowbutton::exposeButtons(view);
            return view;
        });
    }

    void aChildPastTheEndIsNothing() {
        QFETCH(Make, make);
        QWidget window;
        window.resize(200, 200);
        QAbstractScrollArea* area = make(&window);
        area->setGeometry(0, 0, 200, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto askPastTheEnd = [area](const char* when) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
            QVERIFY2(iface && iface->isValid(), when);
            const int count = iface->childCount();
            for (int i = 0; i < count; ++i) {
                QAccessibleInterface* child = iface->child(i);
                if (child && child->object())
                    QCOMPARE(iface->indexOfChild(child), i);
            }
            QVERIFY2(!iface->child(count), when);
            QVERIFY2(!iface->child(count + 5), when);
        };
        const Qt::ScrollBarPolicy policies[] = {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff,
                                                Qt::ScrollBarAsNeeded};
        for (const Qt::ScrollBarPolicy policy : policies) {
            area->setHorizontalScrollBarPolicy(policy);
            area->setVerticalScrollBarPolicy(policy);
            QApplication::processEvents();
            askPastTheEnd(policy == Qt::ScrollBarAlwaysOff ? "scroll bars hidden" : "scroll bars shown");
            if (QTest::currentTestFailed())
                return;
        }
        // A count read just before the scroll bars hide, then the children asked by that count.
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QApplication::processEvents();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
        const int counted = iface->childCount();
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QApplication::processEvents();
        iface = QAccessible::queryAccessibleInterface(area);
        QVERIFY(iface->childCount() <= counted);
        for (int i = iface->childCount(); i < counted; ++i)
            QVERIFY(!iface->child(i));
    }

    // The guard keeps what Qt says about a scroll area: its role, and the viewport as first child.
    void theGuardedScrollAreaReadsAsQtsOwn() {
        QWidget window;
        auto* area = new QScrollArea(&window);
        area->setAccessibleName(QStringLiteral("Page"));
        window.show();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
        QCOMPARE(iface->role(), QAccessible::Client);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Page"));
        QVERIFY(iface->childCount() >= 1);
        QCOMPARE(iface->child(0)->object(), area->viewport());
        QCOMPARE(iface->child(0)->parent()->object(), area);
    }
};

QTEST_MAIN(AccessibilityTests)
#include "accessibility_tests.moc"
