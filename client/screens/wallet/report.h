#pragma once

#include "core/csv.h"
#include "core/json.h"
#include "core/sales_series.h"
#include "core/width_class.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <memory>
#include <optional>

class AppContext;
class BarChart;
class BarChartAxis;
class HeadlineCard;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class PullToRefresh;
class QGridLayout;
class ReflowGrid;
class Scaffold;
class QAction;
class StatTile;

class ReportState : public QObject {
    Q_OBJECT
public:
    explicit ReportState(AppContext& context, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    // The "data" object of the last good answer; absent before one and after an answer without data.
    const std::optional<Json>& figures() const { return m_figures; }

    // The party's sales, for the chart; absent until read and after a failed read (the chart is then
    // left out, and the figures above it do not depend on it).
    const std::shared_ptr<const Json>& history() const { return m_history; }
    salesseries::Period period() const { return m_period; }
    void setPeriod(salesseries::Period period);
    // The chart's sums as of the context's clock.
    salesseries::Series series() const;

    void getUserId();
    QCoro::Task<> fetchReport();
    QCoro::Task<> fetchHistory();

Q_SIGNALS:
    void changed();

private:
    AppContext& m_context;
    QString m_partyId = QStringLiteral("0");
    std::shared_ptr<const Json> m_history;
    salesseries::Period m_period = salesseries::Period::Day;
    bool m_loading = true;
    std::optional<Json> m_figures;
};

// "Sales Report": the party's revenue overall and for the current day, week, month and year.
class Report : public QWidget {
    Q_OBJECT
public:
    explicit Report(AppContext& context, QWidget* parent = nullptr);

    ReportState& state() const { return *m_state; }
    BarChart* chart() const { return m_chart; }
    BarChartAxis* chartAxis() const { return m_chartAxis; }
    QWidget* chartCard() const { return m_chartCard; }
    QTableWidget* chartTable() const { return m_chartTable; }
    PullToRefresh& refresher() const;

private:
    void applyWidthClass(WidthClass widthClass);
    void placeTiles(bool wide);
    void render();
    QWidget* _buildChartCard();
    void renderChart();
    void placeChartControls(bool wide);
    csv::Table exportTable() const;

    ReportState* m_state;
    Scaffold* m_scaffold;
    HeadlineCard* m_overall;
    ReflowGrid* m_grid;
    QList<StatTile*> m_tiles;
    QAction* m_exportAction = nullptr;
    QWidget* m_chartCard = nullptr;
    QGridLayout* m_chartTop = nullptr; // the chart's title and switches
    QWidget* m_chartTitle = nullptr;
    QWidget* m_chartPeriods = nullptr;
    BarChart* m_chart = nullptr;
    BarChartAxis* m_chartAxis = nullptr;
    QScrollArea* m_chartScroll = nullptr;
    bool m_chartAtEnd = true; // the compact chart shows its newest bar
    QTableWidget* m_chartTable = nullptr;
    QStackedWidget* m_chartViews = nullptr;
    QLabel* m_chartNote = nullptr;
    QPushButton* m_perDay = nullptr;
    QPushButton* m_perMonth = nullptr;
    QCheckBox* m_asTable = nullptr;
};
