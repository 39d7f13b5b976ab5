#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Scaffold;
class SideMenu;
class Spinner;

// A free-form notification to the party's users: a title and a body, nothing else.
class SendNotificationState : public QObject {
    Q_OBJECT
public:
    explicit SendNotificationState(AppContext& context, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QString body() const { return m_body; }
    bool busy() const { return m_busy; }
    void setTitle(const QString& title) { m_title = title; }
    void setBody(const QString& body) { m_body = body; }

    // Only status 200 counts as sent; the answer's body is not read. Does nothing while a send runs.
    QCoro::Task<> _sendNotification();

Q_SIGNALS:
    void changed();

private:
    AppContext& m_context;
    QString m_title;
    QString m_body;
    bool m_busy = false;
};

// "Send Notification": one centred card to compose and send a notification.
class SendNotification : public QWidget {
    Q_OBJECT
public:
    explicit SendNotification(AppContext& context, QWidget* parent = nullptr);

    SendNotificationState& state() const { return *m_state; }
    // The side menu, slid in over the page from the title bar's menu button.
    void openDrawer();
    void closeDrawer();
    bool drawerOpen() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildCard();
    void render();

    AppContext& m_context;
    SendNotificationState* m_state;
    Scaffold* m_scaffold;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_body = nullptr;
    QPushButton* m_send = nullptr;
    Spinner* m_spinner = nullptr;
    QWidget* m_drawer = nullptr;
    SideMenu* m_drawerMenu = nullptr;
};
