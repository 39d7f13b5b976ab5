#pragma once

#include "core/json.h"
#include "widgets/responsive_page.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

class AppContext;
class HeadlineCard;
class PullToRefresh;
class QGridLayout;
class Scaffold;
class StatTile;

class ReportState : public QObject {
    Q_OBJECT
public:
    explicit ReportState(AppContext& context, QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    // The "data" object of the last good answer; absent before one and after an answer without data.
    const std::optional<Json>& figures() const { return m_figures; }

    void getUserId();
    QCoro::Task<> fetchReport();

Q_SIGNALS:
    void changed();

private:
    AppContext& m_context;
    QString m_partyId = QStringLiteral("0");
    const QString m_reportUrl;
    bool m_loading = true;
    std::optional<Json> m_figures;
};

// "Sales Report": the party's revenue overall and for the current day, week, month and year.
class Report : public ResponsivePage {
    Q_OBJECT
public:
    explicit Report(AppContext& context, QWidget* parent = nullptr);

    ReportState& state() const { return *m_state; }
    PullToRefresh& refresher() const;

protected:
    void applyWidthClass(WidthClass widthClass) override;

private:
    void placeTiles(int columns);
    void render();

    ReportState* m_state;
    Scaffold* m_scaffold;
    HeadlineCard* m_overall;
    QGridLayout* m_grid;
    QList<StatTile*> m_tiles;
};
