#pragma once

#include "widgets/responsive_page.h"

#include <QAbstractButton>
#include <QList>

class AppContext;
class PullToRefresh;
class QGridLayout;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class Scaffold;

// A quick action of the dashboard: a white rounded card with the action's icon over its label.
class DashboardTile : public QAbstractButton {
    Q_OBJECT
public:
    DashboardTile(const QString& icon, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {180, 150}; }
    QSize minimumSizeHint() const override { return {120, 100}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qRound(width / 1.2); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_icon;
    bool m_hovered = false;
};

// Home page of a logged-in party: the grid of quick actions.
class Franchisedashboard : public ResponsivePage {
    Q_OBJECT
public:
    explicit Franchisedashboard(AppContext& context, QWidget* parent = nullptr);

    Scaffold& scaffold() const { return *m_scaffold; }
    PullToRefresh& refresher() const { return *m_refresh; }

protected:
    void applyWidthClass(WidthClass widthClass) override;

private:
    void open(int index);
    void placeTiles(int columns);

    AppContext& m_context;
    Scaffold* m_scaffold;
    PullToRefresh* m_refresh;
    QVBoxLayout* m_contentLayout;
    QGridLayout* m_grid;
    QList<DashboardTile*> m_tiles;
    QHBoxLayout* m_headingRow = nullptr; // above the scrolling grid; its margins follow the content's
    QToolButton* m_wideMenu = nullptr; // the program's menu beside the wide title; the title bar has its own
};
