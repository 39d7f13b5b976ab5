/*
 * Reads a party's sales figures and sales list, and shows them as an overall revenue card, four
 * period tiles and a bar chart that can also be viewed as a table. ReportState owns the data and
 * runs two independent requests. Each finished request, and each change of period, emits
 * changed(), and Report::render redraws from the state. The figures decide whether the page shows
 * content or a failure, while the sales list decides only whether the chart card is visible. The
 * signal must be connected before getUserId() starts the requests. Export takes its rows from the
 * cards' texts and the same chart series.
 */
#include "screens/wallet/report.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "core/sales_series.h"
#include "requests/sales_requests.h"
#include "requests/wallet_requests.h"
#include "shell/destinations.h"
#include "shell/list_export.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "widgets/bar_chart.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/pull_refresh.h"
#include "widgets/reflow_grid.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A figure the layout can show only when it is a JSON number; anything else gets a dash.
QString rupeeFigure(const Json& data, const char* key, QString (*formatter)(double)) {
    // The type is tested before the value is read, so an amount sent as a string, such as "1200",
    // gives "₹ -" just as a null does.
    const Json& value = json::at(data, key);
    return QStringLiteral("₹ ") + (value.is_number() ? formatter(value.get<double>()) : QStringLiteral("-"));
}

} // namespace

// One period's card: its icon in a tinted square, the rounded figure and its label.
class StatTile : public Card {
public:
    // m_body is not managed by any layout of the tile, so resizeEvent sizes it and the size hints
    // ask it for its height.
    StatTile(const QString& key, const QString& icon, const QColor& colour, const QString& label)
        : m_key(key)
        , m_body(new QWidget(this))
        , m_value(new QLabel(m_body)) {
        m_value->setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The content sits in a child of its own: a layout on the tile itself would make its least
        // height the layout's, where the grid's aspect decides it.
        auto* layout = new QVBoxLayout(m_body);
        layout->setContentsMargins(space::lg, space::mdPlus, space::lg, space::mdPlus);
        layout->setSpacing(space::xs);
        layout->addWidget(figures::tintedIcon(icon, colour, 42, 24, false, m_body));
        // The stretch takes the spare height, keeping the icon at the top and the figure and
        // caption at the bottom however tall the grid makes the tile.
        layout->addStretch();
        m_value->setFont(AppTheme::font(TextSize::figure, QFont::Bold));
        m_value->setProperty("role", QStringLiteral("figure"));
        layout->addWidget(m_value);
        auto* caption = new QLabel(label, m_body);
        caption->setProperty("role", QStringLiteral("caption"));
        layout->addWidget(caption);
        m_label = label;
    }

    const QString& label() const { return m_label; }
    // Returns the text on screen, rupee sign included; exportTable passes it through
    // csv::withoutRupee.
    QString figure() const { return m_value->text(); }

    void showFigure(const Json& data) {
        // The temporary from toLatin1() lives until the whole statement ends, so the key pointer
        // stays valid during the call. Don't split it into a stored pointer.
        m_value->setText(rupeeFigure(data, m_key.toLatin1().constData(), format::wholeNumber));
        // Joins caption and figure, so a screen reader hears which period the amount belongs to.
        m_value->setAccessibleName(m_label + QLatin1Char(' ') + m_value->text());
    }
    QSize sizeHint() const override { return {180, m_body->minimumSizeHint().height()}; }
    QSize minimumSizeHint() const override { return {120, m_body->minimumSizeHint().height()}; }

protected:
    // Stretches m_body over the whole tile by hand; without this the content would not follow the
    // size the grid gives.
    void resizeEvent(QResizeEvent* event) override {
        Card::resizeEvent(event);
        m_body->setGeometry(rect());
    }

private:
    QString m_key;
    QString m_label;
    // Must stay declared before m_value: members are initialised in this order, and the label is
    // created with m_body as its parent.
    QWidget* m_body;
    QLabel* m_value;
};

// Keeps a reference to the context, which must outlive this object. Nothing is requested until
// getUserId() is called.
ReportState::ReportState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context) {}

// Sets the party id, "0" when the session has none, before either request uses it. The two fetches
// then run side by side and may finish in either order. Their tasks are not awaited; each reports
// through changed().
void ReportState::getUserId() {
    m_partyId = m_context.session().partyId().value_or(QStringLiteral("0"));
    fetchReport();
    fetchHistory();
}

QCoro::Task<> ReportState::fetchHistory() {
    // The state can be destroyed while the request is pending, for instance when the page closes.
    // The guard is checked after the wait, before any member is touched.
    QPointer self(this);
    ApiReply reply = co_await requests::sales::franchiseHistory(m_context.api(), m_partyId);
    if (!self)
        co_return;
    if (reply.success() && json::at(reply.json, "data").is_array()) {
        // Each good answer makes a new shared object, so a caller still holding the previous list
        // keeps it intact. The reply is not const here, so that the array can be moved out instead
        // of copied.
        m_history = std::make_shared<const Json>(std::move(reply.json["data"]));
    } else {
        // Said only in the log: the report's one message is about its own figures.
        logLine(QStringLiteral("Error fetching sales for the chart: ") +
                (reply.failed() ? reply.error : reply.message(QStringLiteral("no sales list"))));
        // Unlike the figures, an earlier sales list is not kept after a failed read; the chart
        // card then disappears on the next render.
        m_history.reset();
    }
    Q_EMIT changed();
}

// Choosing the current period again emits nothing, which saves a full redraw.
void ReportState::setPeriod(salesseries::Period period) {
    if (period == m_period)
        return;
    m_period = period;
    Q_EMIT changed();
}

// Sums afresh on every call against the clock's present time, so the result can change as the day
// does. Without a sales list it is an empty series.
salesseries::Series ReportState::series() const {
    return m_history ? salesseries::sum(*m_history, m_period, m_context.clock().now())
                     : salesseries::Series();
}

// A failed request keeps the figures already held, an object replaces them and an explicit null
// clears them. Any other answer leaves them as they were.
QCoro::Task<> ReportState::fetchReport() {
    QPointer self(this);
    const ApiReply reply = co_await requests::wallet::partyReport(m_context.api(), m_partyId);
    if (!self)
        co_return;
    // Refers into reply, which stays alive in the coroutine until the end; m_figures takes its own
    // copy.
    const Json& data = json::at(reply.json, "data");
    if (reply.failed()) {
        logLine(QStringLiteral("Error fetching report: ") + reply.error);
    } else if (reply.success() && data.is_object()) {
        m_figures = data;
    } else if (reply.success() && data.is_null()) {
        m_figures.reset();
    }
    // Cleared whatever the outcome and never set again, so a later refresh leaves the content in
    // place. If the sales list arrives first, render() still shows loading, and the chart is drawn
    // when this request ends.
    m_loading = false;
    Q_EMIT changed();
}

Report::Report(AppContext& context, QWidget* parent)
    : QWidget(parent)
    , m_state(new ReportState(context, this))
    , m_scaffold(new Scaffold(context, destinations::salesReport,
                              {.text = tr("Sales Report"), .centred = true}, this))
    , m_overall(new HeadlineCard(tr("OVERALL REVENUE"),
                                 tr("Total revenue generated through your franchise account.")))
    , m_grid(new ReflowGrid) {
    setAccessibleName(tr("Sales Report"));

    QVBoxLayout* body = m_scaffold->body({.wideTitle = tr("Sales Analytics")});
    // Not on "Failed to load data": that view offers no reload.
    m_scaffold->setRefreshIn(Scaffold::ContentState::Content);
    QWidget* content = m_scaffold->bodyWidget();
    body->setSpacing(space::lgPlus);
    // The card and the grid are created in the initialiser list, before the scaffold's body is
    // asked for, so they get their parent here.
    m_overall->setParent(content);
    body->addWidget(m_overall);
    m_grid->setParent(content);
    m_grid->setSpacing(space::lg);
    body->addWidget(m_grid);
    body->addWidget(_buildChartCard());
    body->addStretch();
    // Each key names the field of the answer that its tile reads. The order here is the order in
    // the grid and in the exported rows.
    m_tiles = {new StatTile(QStringLiteral("today_sales"), QStringLiteral("today"), AppTheme::accentBlue,
                            tr("Today's Sales")),
               new StatTile(QStringLiteral("week_sales"), QStringLiteral("date_range"),
                            AppTheme::accentOrange, tr("This Week")),
               new StatTile(QStringLiteral("month_sales"), QStringLiteral("calendar_month"),
                            AppTheme::accentPurple, tr("This Month")),
               new StatTile(QStringLiteral("year_sales"), QStringLiteral("bar_chart"), AppTheme::accentTeal,
                            tr("This Year"))};
    for (StatTile* tile : m_tiles)
        m_grid->addWidget(tile);
    // Starts compact; applyWidthClass rearranges the tiles when the scaffold reports a width
    // class.
    placeTiles(false);

    m_exportAction = m_scaffold->addPageAction(listexport::actionText(), QStringLiteral("file_download"),
                                               Qt::CTRL | Qt::Key_E);
    // The table is built when the action fires, so it holds what the page shows then. The context
    // is captured by reference and must outlive the page.
    connect(m_exportAction, &QAction::triggered, this, [this, &context] {
        listexport::exportCsv(context, QStringLiteral("sales-report"), exportTable());
    });

    // A pull repeats both requests with the party id read at the start; the session is not asked
    // again.
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state, &ReportState::fetchReport);
    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state, &ReportState::fetchHistory);
    connect(m_scaffold, &Scaffold::widthClassChanged, this, &Report::applyWidthClass);
    connect(m_state, &ReportState::changed, this, &Report::render);
    // Draws the loading view first, as the state begins with loading() true; the requests start
    // only once everything they will redraw exists.
    render();
    m_state->getUserId();
}

PullToRefresh& Report::refresher() const {
    return *m_scaffold->refresher();
}

void Report::placeTiles(bool wide) {
    // One row of flatter tiles in the wide layout, two rows of squarer ones in the compact one.
    m_grid->setColumns(wide ? 4 : 2);
    // A larger aspect is a flatter tile: 180 wide gives a height of 120 at 1.5, but about 164 at
    // 1.1.
    m_grid->setAspect(wide ? 1.5 : 1.1);
}

// Loading comes first, then missing figures, then content. It runs on every changed(), so a change
// of period also rewrites the tiles with the same figures.
void Report::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    const std::optional<Json>& figures = m_state->figures();
    m_exportAction->setEnabled(figures.has_value());
    if (!figures) {
        m_scaffold->showFailed(tr("Failed to load data"));
        return;
    }
    m_overall->setFigure(rupeeFigure(*figures, "overall_sales", format::twoDecimals));
    for (StatTile* tile : m_tiles)
        tile->showFigure(*figures);
    m_scaffold->showContent();
    renderChart();
}

// Builds the card once, hidden, and gives it no parent; the caller's layout adopts it. The
// controls must exist before placeChartControls() is called.
QWidget* Report::_buildChartCard() {
    m_chartCard = new Card;
    auto* layout = new QVBoxLayout(m_chartCard);
    layout->setContentsMargins(space::lgPlus, space::lg, space::lgPlus, space::mdPlus);
    layout->setSpacing(space::smPlus);
    m_chartTop = new QGridLayout;
    m_chartTop->setHorizontalSpacing(16);
    m_chartTop->setVerticalSpacing(10);
    auto* title = figures::plainLabel(tr("Sales over time"), m_chartCard);
    title->setFont(AppTheme::font(TextSize::subtitle, QFont::Bold));
    title->setProperty("role", QStringLiteral("ink"));
    m_chartTitle = title;
    m_chartPeriods = new QWidget(m_chartCard);
    auto* switches = new QHBoxLayout(m_chartPeriods);
    switches->setContentsMargins(QMargins());
    switches->setSpacing(space::sm);
    m_perDay = new QPushButton(tr("Per day"), m_chartPeriods);
    m_perMonth = new QPushButton(tr("Per month"), m_chartPeriods);
    // A button group is exclusive by default, so checking one button unchecks the other. Listening
    // to "Per month" alone therefore covers both directions.
    auto* periods = new QButtonGroup(m_chartCard);
    for (QPushButton* button : {m_perDay, m_perMonth}) {
        button->setCheckable(true);
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("role", QStringLiteral("segment"));
        periods->addButton(button);
        switches->addWidget(button);
    }
    // Matches the state's initial Day period, and is done before the connection below so that it
    // sends nothing.
    m_perDay->setChecked(true);
    // On toggled, not clicked: assistive technology's Toggle action never clicks.
    connect(m_perMonth, &QPushButton::toggled, m_state, [this](bool month) {
        m_state->setPeriod(month ? salesseries::Period::Month : salesseries::Period::Day);
    });
    m_asTable = new QCheckBox(tr("Show as table"), m_chartCard);
    m_asTable->setAccessibleName(m_asTable->text());
    placeChartControls(false);
    layout->addLayout(m_chartTop);

    m_chart = new BarChart;
    m_chart->setAccessibleName(tr("Sales over time"));
    m_chart->setValueFormat([](double value) -> QString {
        return QStringLiteral("₹ ") + format::indianGrouping(format::wholeNumber(value));
    });
    // The scale stands beside the scrolling chart, so its values stay in view at any width.
    auto* plotted = new QWidget(m_chartCard);
    auto* plottedRow = new QHBoxLayout(plotted);
    plottedRow->setContentsMargins(QMargins());
    plottedRow->setSpacing(space::none);
    // The scale is built from the chart, so the chart has to be created first.
    m_chartAxis = new BarChartAxis(*m_chart, plotted);
    plottedRow->addWidget(m_chartAxis);
    m_chartScroll = new QScrollArea(plotted);
    plottedRow->addWidget(m_chartScroll, 1);
    m_chartScroll->setWidget(m_chart);
    // The chart fills the viewport while there is room, and scrolls once its minimum width is
    // larger.
    m_chartScroll->setWidgetResizable(true);
    m_chartScroll->setFrameShape(QFrame::NoFrame);
    m_chartScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same height as the table below, so switching views does not make the card jump.
    plotted->setFixedHeight(260);
    m_chartScroll->setFocusPolicy(Qt::NoFocus);
    // The compact chart opens on its newest bar (today, or this month) and keeps it in view as its
    // width changes, unless the user has scrolled back to older bars.
    QScrollBar* sideways = m_chartScroll->horizontalScrollBar();
    // Say the range grows from 0 to 300 while m_chartAtEnd is true: the bar moves to 300 and the
    // flag stays true. Had the user scrolled back to 100, the flag would be false and a new
    // maximum of 400 would leave the position at 100.
    connect(sideways, &QScrollBar::rangeChanged, m_chartScroll, [this, sideways](int, int maximum) {
        if (m_chartAtEnd)
            sideways->setValue(maximum);
    });
    // Recomputed on every move, so scrolling back to the end by hand turns the following on again.
    connect(sideways, &QScrollBar::valueChanged, m_chartScroll,
            [this, sideways](int value) { m_chartAtEnd = value == sideways->maximum(); });
    // The focused bar stays in view when the compact layout scrolls the chart sideways.
    connect(m_chart, &BarChart::currentBarChanged, m_chartScroll, [this](int index) {
        const QRect bar = m_chart->barRect(index);
        // The margin is measured from the bar's centre: a bar 20 wide asks for 44 on each side,
        // which shows 34 beyond its edges and so part of its neighbours.
        m_chartScroll->ensureVisible(bar.center().x(), bar.center().y(), bar.width() + 24, 0);
    });
    m_chartTable = new QTableWidget(0, 2, m_chartCard);
    m_chartTable->setHorizontalHeaderLabels({tr("Date"), tr("Sales")});
    m_chartTable->setAccessibleName(tr("Sales over time"));
    m_chartTable->verticalHeader()->setVisible(false);
    m_chartTable->horizontalHeader()->setStretchLastSection(true);
    m_chartTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_chartTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_chartTable->setFixedHeight(260);
    m_chartViews = new QStackedWidget(m_chartCard);
    m_chartViews->addWidget(plotted);
    m_chartViews->addWidget(m_chartTable);
    layout->addWidget(m_chartViews);
    // The indices follow the order in which the pages were added above: 0 is the chart, 1 the
    // table.
    connect(m_asTable, &QCheckBox::toggled, m_chartViews, [this](bool table) {
        m_chartViews->setCurrentIndex(table ? 1 : 0);
        // As the chart opens on its newest bar, the table opens on its newest rows, today in view.
        if (table)
            m_chartTable->scrollToBottom();
    });
    m_chartNote = figures::plainLabel(QString(), m_chartCard);
    m_chartNote->setProperty("role", QStringLiteral("muted"));
    m_chartNote->setWordWrap(true);
    layout->addWidget(m_chartNote);
    // Stays hidden until renderChart() finds a sales list.
    m_chartCard->setVisible(false);
    return m_chartCard;
}

void Report::placeChartControls(bool wide) {
    // One row in the wide layout; in the compact one the switches go under the title, so that the
    // card never grows wider than a narrow window.
    for (QWidget* control : {m_chartTitle, m_chartPeriods, static_cast<QWidget*>(m_asTable)})
        m_chartTop->removeWidget(control);
    m_chartTop->addWidget(m_chartTitle, 0, 0);
    // Wide puts title, switches and check box in columns 0, 1 and 2 of row 0. Compact moves the
    // switches to row 1, column 0, and the check box to row 1, column 2. Column 0 takes the spare
    // width in both.
    m_chartTop->addWidget(m_chartPeriods, wide ? 0 : 1, wide ? 1 : 0, Qt::AlignLeft);
    m_chartTop->addWidget(m_asTable, wide ? 0 : 1, 2, Qt::AlignRight);
    m_chartTop->setColumnStretch(0, 1);
}

// Fills the chart and the table from one series in one pass, whichever of them is in view, so
// switching views needs no redraw.
void Report::renderChart() {
    m_chartCard->setVisible(m_state->history() != nullptr);
    if (!m_state->history())
        return;
    const salesseries::Period period = m_state->period();
    const salesseries::Series series = m_state->series();
    QList<BarChart::Bar> bars;
    // Drops surplus rows when the new period has fewer buckets; setItem below replaces the
    // remaining cells and deletes their old items.
    m_chartTable->setRowCount(int(series.buckets.size()));
    int row = 0;
    for (const salesseries::Bucket& bucket : series.buckets) {
        const QString amount = QStringLiteral("₹ ") + format::twoDecimals(bucket.sum);
        const QString when = salesseries::longLabel(bucket, period);
        //: A bar of the sales chart, as a tooltip and a screen reader give it: %1 a day, %2 its sales in
        //: rupees
        const QString perDay = tr("Sales on %1: %2");
        //: A bar of the sales chart, as a tooltip and a screen reader give it: %1 a month, %2 its sales in
        //: rupees
        const QString perMonth = tr("Sales in %1: %2");
        // Both sentences are whole strings, so a translator can word days and months differently.
        // Giving arg() both texts at once fills the markers in one pass, so a percent sign in the
        // first text is not taken for a marker.
        bars << BarChart::Bar{salesseries::shortLabel(bucket, period),
                              (period == salesseries::Period::Day ? perDay : perMonth).arg(when, amount),
                              bucket.sum, amount};
        m_chartTable->setItem(row, 0, new QTableWidgetItem(salesseries::longLabel(bucket, period)));
        auto* sum = new QTableWidgetItem(amount);
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_chartTable->setItem(row, 1, sum);
        ++row;
    }
    m_chart->setBars(std::move(bars));
    // Every redraw returns the table to its newest rows, even if the user had scrolled up.
    m_chartTable->scrollToBottom();
    const QString note = salesseries::leftOutNote(series);
    m_chartNote->setText(note);
    m_chartNote->setAccessibleName(note);
    // An empty note is hidden, so it takes no space under the chart.
    m_chartNote->setVisible(!note.isEmpty());
}

// The first five rows repeat the cards' texts and the rest come from the series: 30 buckets give
// 35 rows below the header. Without a sales list only the five remain.
csv::Table Report::exportTable() const {
    // Two columns: each card's caption and figure, then each bar of the chart as it stands.
    QList<QStringList> rows{{tr("OVERALL REVENUE"), csv::withoutRupee(m_overall->figure())}};
    for (const StatTile* tile : std::as_const(m_tiles))
        rows << QStringList{tile->label(), csv::withoutRupee(tile->figure())};
    if (m_state->history()) {
        const salesseries::Period period = m_state->period();
        // Summed again at the moment of export, with the period now selected; the amounts are
        // formatted without a rupee sign, so none has to be removed.
        const salesseries::Series series = m_state->series();
        for (const salesseries::Bucket& bucket : series.buckets)
            rows << QStringList{tr("Sales, %1").arg(salesseries::longLabel(bucket, period)),
                                format::twoDecimals(bucket.sum)};
    }
    return csv::rowsOf({tr("Item"), tr("Amount")}, rows);
}

// Only Desktop counts as wide; every other class gets the compact arrangement. The headline, tiles
// and chart controls must switch together.
void Report::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_overall->setWide(wideLayout);
    placeTiles(wideLayout);
    placeChartControls(wideLayout);
}
