#include "widgets/reflow_grid.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A cell with nothing to say about its height beyond a small least one.
class Box : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {100, 40}; }
    QSize minimumSizeHint() const override { return {60, 20}; }
};

// The grid as a page holds it: in a column of the given width, at the height it asks for.
struct Page {
    explicit Page(int width) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        layout->addStretch();
        window.resize(width, 2000);
        window.show();
    }
    void settle() {
        // A reflow by width places the cells again, which asks for one more layout pass.
        for (int pass = 0; pass < 3; ++pass) {
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }
    QList<QRect> cells() const {
        QList<QRect> rects;
        for (QWidget* widget : grid->widgets())
            rects << widget->geometry();
        return rects;
    }
    QWidget window;
    ReflowGrid* grid = new ReflowGrid(&window);
};

} // namespace

class ReflowGridTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The columns a rule gives at a width, and where the cells go: row by row, equal widths, the
    // spacing between them.
    void columns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fixed");      // a count set by the page, or zero
        QTest::addColumn<int>("leastWidth"); // a least cell width, or zero
        QTest::addColumn<int>("columns");
        QTest::newRow("four set") << 1000 << 4 << 0 << 4;
        QTest::newRow("two set, wide") << 1000 << 2 << 0 << 2;
        QTest::newRow("three of 300 fit in 1000") << 1000 << 0 << 300 << 3;
        QTest::newRow("exactly two of 400 and a gap") << 816 << 0 << 400 << 2;
        QTest::newRow("one short of two") << 815 << 0 << 400 << 1;
        QTest::newRow("never fewer than one") << 200 << 0 << 400 << 1;
    }
    void columns() {
        QFETCH(int, width);
        QFETCH(int, fixed);
        QFETCH(int, leastWidth);
        QFETCH(int, columns);
        Page page(width);
        page.grid->setSpacing(16, 10);
        for (int i = 0; i < 5; ++i)
            page.grid->addWidget(new Box);
        if (fixed)
            page.grid->setColumns(fixed);
        else
            page.grid->setMinimumCellWidth(leastWidth);
        page.settle();
        QCOMPARE(page.grid->columns(), columns);
        const QList<QRect> cells = page.cells();
        const int cellWidth = (width - (columns - 1) * 16) / columns;
        for (int i = 0; i < cells.size(); ++i) {
            QVERIFY2(qAbs(cells[i].width() - cellWidth) <= 1, qPrintable(QString::number(i)));
            QCOMPARE(cells[i].top(), cells[(i / columns) * columns].top());
            if (i % columns)
                QCOMPARE(cells[i].left(), cells[i - 1].right() + 1 + 16);
            if (i >= columns)
                QCOMPARE(cells[i].top(), cells[i - columns].bottom() + 1 + 10);
        }
    }

    // Fewer columns than before leave no room for the old ones, and the rule can change.
    void changingTheRule() {
        Page page(900);
        page.grid->setSpacing(20);
        for (int i = 0; i < 4; ++i)
            page.grid->addWidget(new Box);
        page.grid->setColumns(4);
        page.settle();
        page.grid->setColumns(2);
        page.settle();
        QCOMPARE(page.cells()[1].right(), 899);
        page.grid->setMinimumCellWidth(250);
        page.settle();
        QCOMPARE(page.grid->columns(), 3);
        page.window.resize(400, 2000);
        page.settle();
        QCOMPARE(page.grid->columns(), 1);
        QCOMPARE(page.cells()[3].width(), 400);
    }

    // With an aspect, a cell is its width over the ratio high, and higher only when its widget
    // needs it; a row is as high as its highest cell.
    void aspect() {
        Page page(620);
        page.grid->setSpacing(20);
        page.grid->setColumns(2);
        page.grid->setAspect(3);
        auto* shortText = new QLabel(QStringLiteral("Name"));
        auto* longText = new QLabel(QStringLiteral("A long address ").repeated(60));
        longText->setWordWrap(true);
        page.grid->addWidget(shortText);
        page.grid->addWidget(new Box);
        page.grid->addWidget(longText);
        page.settle();
        QCOMPARE(shortText->width(), 300);
        QCOMPARE(shortText->height(), 100);
        QCOMPARE(page.cells()[1].height(), 100);
        QVERIFY(longText->height() > 100);
        QCOMPARE(longText->height(), longText->heightForWidth(300));
        page.grid->setAspect(5);
        page.grid->setColumns(1);
        page.settle();
        QCOMPARE(shortText->height(), 124);
    }

    // Clearing hides the widgets at once and lets them go; new ones take their places.
    void clearing() {
        Page page(500);
        page.grid->setColumns(2);
        QPointer<QWidget> first = new Box;
        page.grid->addWidget(first);
        page.grid->addWidget(new Box);
        page.settle();
        page.grid->clear();
        QVERIFY(first && first->isHidden());
        QVERIFY(page.grid->widgets().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        auto* next = new Box;
        page.grid->addWidget(next);
        page.settle();
        QVERIFY(next->isVisible());
        QCOMPARE(next->geometry().topLeft(), QPoint(0, 0));
    }
};

QTEST_MAIN(ReflowGridTests)
#include "reflow_grid_tests.moc"
