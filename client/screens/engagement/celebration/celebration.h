#pragma once

#include "core/json.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class CelebrationList;
class PillButton;
class QBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class Scaffold;

// The customers with a birthday or a wedding anniversary in a period, and the greetings sent to them.
class CelebrationScreenState : public QObject {
    Q_OBJECT
public:
    enum class Which { From, To };

    explicit CelebrationScreenState(AppContext& context, QObject* parent = nullptr);

    bool busy() const { return m_busy; }
    // True from the start of a bulk run to its end, between its uploads too.
    bool bulkRunning() const { return m_bulkRunning; }
    QString filter() const { return m_filter; }
    QDate fromDate() const { return m_fromDate; }
    QDate toDate() const { return m_toDate; }
    const QList<Json>& birthdays() const { return m_birthdays; }
    const QList<Json>& anniversaries() const { return m_anniversaries; }
    // Grows with every successful load, so the page rebuilds its cards only when the lists changed.
    int listVersion() const { return m_listVersion; }

    // The address of the load for the current period.
    QCoro::Task<> fetchData();

    // A filter button ("today", "week", "month"): the dates stay but are no longer sent.
    void chooseFilter(const QString& filter);
    // The refresh button: back to today, both dates cleared.
    void resetPeriod();
    QCoro::Task<> _selectDate(Which which);
    // A picked date; once both are set the period becomes "custom" and loads.
    void setDate(Which which, QDate date);

    QCoro::Task<> _sendGreeting(QString userId, QString title, QString body, QString picture);
    QCoro::Task<> _sendBulkGreetings(QList<Json> list, QString title, QString body, QString picture);

Q_SIGNALS:
    void changed();

private:
    void _showSnack(const QString& text);
    void setBusy(bool busy);

    AppContext& m_context;
    bool m_busy = false;
    bool m_bulkRunning = false;
    int m_loads = 0; // loads not yet answered; the last one to end clears the busy flag
    QString m_filter = QStringLiteral("today");
    QDate m_fromDate;
    QDate m_toDate;
    QList<Json> m_birthdays;
    QList<Json> m_anniversaries;
    int m_listVersion = 0;
};

// "Celebrations Dashboard": the period header over two tabs of customer cards.
class CelebrationScreen : public QWidget {
    Q_OBJECT
public:
    explicit CelebrationScreen(AppContext& context, QWidget* parent = nullptr);

    CelebrationScreenState& state() const { return *m_state; }
    QTabWidget* tabs() const { return m_tabs; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildHeader();
    PillButton* _filterButton(const QString& label, const QString& filter);
    QPushButton* _dateTile(const QString& placeholder, CelebrationScreenState::Which which);
    QCoro::Task<> _showNotificationDialog(Json record, bool birthday);
    QCoro::Task<> _showBulkNotificationDialog(QList<Json> list, bool birthday);
    void render();

    AppContext& m_context;
    CelebrationScreenState* m_state;
    Scaffold* m_scaffold;
    QWidget* m_header = nullptr;
    QBoxLayout* m_headerLayout = nullptr;
    QList<PillButton*> m_pills;
    QPushButton* m_fromTile = nullptr;
    QPushButton* m_toTile = nullptr;
    QTabWidget* m_tabs;
    CelebrationList* m_birthdayList;
    CelebrationList* m_anniversaryList;
    int m_shownVersion = -1;
};
