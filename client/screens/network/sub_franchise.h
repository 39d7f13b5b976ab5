#pragma once

#include "core/json.h"
#include "core/notice.h"
#include "core/width_class.h"
#include "widgets/card.h"

#include <QFrame>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

class Api;
class AppContext;
class SessionStore;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ReflowGrid;
class Scaffold;

// What one sub-party's card shows, read from its record.
struct SubPartyCard {
    QString name;
    QStringList lines; // "Code: ", "Address: ", "City: ", "Pincode: ", "GST: ", "Mobile: "
    QString logo;      // backend path of the logo; empty when there is none
};

class SubFranchiseState : public QObject {
    Q_OBJECT
public:
    SubFranchiseState(Api& api, SessionStore& session, QObject* parent = nullptr);

    QString mainPartyId() const { return m_mainPartyId; }
    bool loading() const { return m_loading; }
    const QList<Json>& franchises() const { return m_franchises; }

    // Missing or null members show as "-", the name as "No Name"; values as received, numbers too.
    static SubPartyCard cardOf(const Json& record);

    void getUserId();
    QCoro::Task<> fetchFranchises();

Q_SIGNALS:
    // What the user is told.
    void told(const Notice& notice);
    void changed();

private:
    Api& m_api;
    SessionStore& m_session;
    QString m_mainPartyId;
    bool m_loading = true;
    QList<Json> m_franchises;
};

// One sub-party on a gradient card, with its "View Logo" button.
class SubPartyCardView : public GradientCard {
    Q_OBJECT
public:
    SubPartyCardView(const SubPartyCard& card, QWidget* parent = nullptr);

    QPushButton& viewLogo() const { return *m_viewLogo; }

Q_SIGNALS:
    void logoRequested();

private:
    QPushButton* m_viewLogo;
};

// "Sub Party": the shops attached to the logged-in party, as a grid of cards, and the way to add one.
class SubFranchise : public QWidget {
    Q_OBJECT
public:
    explicit SubFranchise(AppContext& context, QWidget* parent = nullptr);

    SubFranchiseState& state() const { return *m_state; }
    QList<SubPartyCardView*> cards() const;

    // Opens the add-sub-party form on top; the list is not loaded again when it closes.
    void openAdd();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> _showLogo(QString logo);
    void applyWidthClass(WidthClass widthClass);
    void render();
    void fitStates();
    void buildCards();

    AppContext& m_context;
    SubFranchiseState* m_state;
    Scaffold* m_scaffold;
    QWidget* m_states = nullptr; // below the header: the spinner, the empty text or the grid
    ReflowGrid* m_grid = nullptr;
    QToolButton* m_fab;
};
