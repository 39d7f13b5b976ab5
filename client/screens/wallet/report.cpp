#include "screens/wallet/report.h"

#include "app_context.h"
#include "core/format.h"
#include "core/log.h"
#include "shell/destinations.h"
#include "shell/scaffold.h"
#include "theme/app_theme.h"
#include "widgets/card.h"
#include "widgets/figures.h"
#include "widgets/pull_refresh.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A figure the layout can show only when it is a JSON number; anything else gets a dash.
QString rupeeFigure(const Json& data, const char* key, QString (*formatter)(double)) {
    const Json& value = json::at(data, key);
    return QStringLiteral("₹ ") + (value.is_number() ? formatter(value.get<double>()) : QStringLiteral("-"));
}

} // namespace

// One period's card: its icon in a tinted square, the rounded figure and its label.
class StatTile : public Card {
public:
    StatTile(const QString& key, const QString& icon, const QColor& colour, const QString& label)
        : m_key(key)
        , m_body(new QWidget(this))
        , m_value(new QLabel(m_body)) {
        m_value->setTextFormat(Qt::PlainText);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The content sits in a child of its own: a layout on the tile itself would hide the tile's
        // height-for-width from the grid.
        auto* layout = new QVBoxLayout(m_body);
        layout->setContentsMargins(16, 14, 16, 14);
        layout->setSpacing(6);
        layout->addWidget(figures::tintedIcon(icon, colour, 42, 24, false, m_body));
        layout->addStretch();
        m_value->setFont(AppTheme::font(17, QFont::Bold));
        m_value->setProperty("role", QStringLiteral("figure"));
        layout->addWidget(m_value);
        auto* caption = new QLabel(label, m_body);
        caption->setProperty("role", QStringLiteral("caption"));
        layout->addWidget(caption);
        m_label = label;
    }

    void showFigure(const Json& data) {
        m_value->setText(rupeeFigure(data, m_key.toLatin1().constData(), format::wholeNumber));
        m_value->setAccessibleName(m_label + QLatin1Char(' ') + m_value->text());
    }
    void setRatio(double ratio) {
        m_ratio = ratio;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        return std::max(m_body->minimumSizeHint().height(), qRound(width / m_ratio));
    }
    QSize sizeHint() const override { return {180, heightForWidth(180)}; }
    QSize minimumSizeHint() const override { return {120, m_body->minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        Card::resizeEvent(event);
        m_body->setGeometry(rect());
    }

private:
    QString m_key;
    QString m_label;
    QWidget* m_body;
    QLabel* m_value;
    double m_ratio = 1.1;
};

ReportState::ReportState(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_reportUrl(context.api().getUrl(QStringLiteral("party_report.php"))) {}

void ReportState::getUserId() {
    m_partyId = m_context.session().partyId().value_or(QStringLiteral("0"));
    fetchReport();
}

QCoro::Task<> ReportState::fetchReport() {
    ApiFields query{{QStringLiteral("franchise_id"), m_partyId}};
    QPointer self(this);
    const ApiReply reply = co_await m_context.api().get(m_reportUrl, std::move(query));
    if (!self)
        co_return;
    const Json& data = json::at(reply.json, "data");
    if (reply.failed()) {
        logLine(QStringLiteral("Error fetching report: ") + reply.error);
    } else if (reply.success() && data.is_object()) {
        m_figures = data;
    } else if (reply.success() && data.is_null()) {
        m_figures.reset();
    }
    m_loading = false;
    Q_EMIT changed();
}

Report::Report(AppContext& context, QWidget* parent)
    : ResponsivePage(parent)
    , m_state(new ReportState(context, this))
    , m_scaffold(new Scaffold(context, destinations::salesReport,
                              {QStringLiteral("Sales Report"), true, true}, this))
    , m_overall(new HeadlineCard(QStringLiteral("OVERALL REVENUE"),
                                 QStringLiteral("Total revenue generated through your franchise account.")))
    , m_grid(new QGridLayout) {
    setAccessibleName(QStringLiteral("Sales Report"));

    QVBoxLayout* body =
        m_scaffold->body({.wideTitle = QStringLiteral("Sales Analytics"), .refreshable = true});
    QWidget* content = m_scaffold->bodyWidget();
    body->setSpacing(18);
    m_overall->setParent(content);
    body->addWidget(m_overall);
    m_grid->setSpacing(16);
    body->addLayout(m_grid);
    body->addStretch();
    m_tiles = {new StatTile(QStringLiteral("today_sales"), QStringLiteral("today"), AppTheme::accentBlue,
                            QStringLiteral("Today's Sales")),
               new StatTile(QStringLiteral("week_sales"), QStringLiteral("date_range"),
                            AppTheme::accentOrange, QStringLiteral("This Week")),
               new StatTile(QStringLiteral("month_sales"), QStringLiteral("calendar_month"),
                            AppTheme::accentPurple, QStringLiteral("This Month")),
               new StatTile(QStringLiteral("year_sales"), QStringLiteral("bar_chart"), AppTheme::accentTeal,
                            QStringLiteral("This Year"))};
    for (StatTile* tile : m_tiles)
        tile->setParent(content);
    placeTiles(2);

    connect(m_scaffold->refresher(), &PullToRefresh::refreshRequested, m_state, &ReportState::fetchReport);
    connect(m_state, &ReportState::changed, this, &Report::render);
    render();
    m_state->getUserId();
}

PullToRefresh& Report::refresher() const {
    return *m_scaffold->refresher();
}

void Report::placeTiles(int columns) {
    for (StatTile* tile : m_tiles)
        m_grid->removeWidget(tile);
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
        m_tiles[i]->setRatio(columns == 4 ? 1.5 : 1.1);
    }
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, column < columns ? 1 : 0);
}

void Report::render() {
    if (m_state->loading()) {
        m_scaffold->showLoading();
        return;
    }
    const std::optional<Json>& figures = m_state->figures();
    if (!figures) {
        m_scaffold->showFailed(QStringLiteral("Failed to load data"));
        return;
    }
    m_overall->setFigure(rupeeFigure(*figures, "overall_sales", format::twoDecimals));
    for (StatTile* tile : m_tiles)
        tile->showFigure(*figures);
    m_scaffold->showContent();
}

void Report::applyWidthClass(WidthClass widthClass) {
    const bool wideLayout = widthClass == WidthClass::Desktop;
    m_scaffold->setWide(wideLayout);
    m_overall->setWide(wideLayout);
    placeTiles(wideLayout ? 4 : 2);
}
