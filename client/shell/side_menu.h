#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <functional>

class AppContext;
enum class DestinationId;
class QLabel;

// One entry of the side menu: icon and label, white and bold while selected.
class MenuItem : public QAbstractButton {
    Q_OBJECT
public:
    MenuItem(const QString& icon, const QString& label, bool selected, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_icon;
    bool m_selected;
    bool m_hovered = false;
    // Marked only when the keyboard brought the focus: the first entry also takes it when a page
    // opens, and a marked entry there would read as a second current page.
    bool m_keyboardFocus = false;
};

// The navigation column of every wide-layout screen, with the party's status (each newly shown menu
// asks for one check).
class SideMenu : public QWidget {
    Q_OBJECT
public:
    SideMenu(AppContext& context, DestinationId index, std::function<void(DestinationId)> onNavigated = {},
             QWidget* parent = nullptr);

    QString status() const { return m_status; }

    // Asks the context's party status for a check and shows its answer.
    QCoro::Task<> checkAPIStatus();

Q_SIGNALS:
    void statusChanged(const QString& status);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _navigateTo(DestinationId index);
    QWidget* _buildHeader();
    void showStatus(const QString& status);

    AppContext& m_context;
    DestinationId m_index;
    std::function<void(DestinationId)> m_onNavigated;
    QString m_status;
    QLabel* m_chip = nullptr;
    bool m_checked = false;
};
