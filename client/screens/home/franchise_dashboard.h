#pragma once

#include "core/width_class.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class AppContext;
enum class DestinationId;
class PullToRefresh;
class QToolButton;
class ReflowGrid;
class Scaffold;

// A quick action of the dashboard: a white rounded card with the action's icon over its label.
class DashboardTile : public QAbstractButton {
    Q_OBJECT
public:
    DashboardTile(const QString& icon, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {180, 150}; }
    QSize minimumSizeHint() const override { return {120, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_icon;
    bool m_hovered = false;
};

// Home page of a logged-in party: the grid of quick actions.
class Franchisedashboard : public QWidget {
    Q_OBJECT
public:
    explicit Franchisedashboard(AppContext& context, QWidget* parent = nullptr);

    Scaffold& scaffold() const { return *m_scaffold; }
    PullToRefresh& refresher() const;

private:
    void applyWidthClass(WidthClass widthClass);
    void open(DestinationId index);

    AppContext& m_context;
    Scaffold* m_scaffold;
    ReflowGrid* m_grid;
    QList<DashboardTile*> m_tiles;
    QToolButton* m_wideMenu = nullptr; // the program's menu beside the wide title; the title bar has its own
};
