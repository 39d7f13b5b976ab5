#pragma once

#include "core/json.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class ReflowGrid;

// One tab: "No records for this period", or the total with "Send to All" over a grid of cards that
// reflows to as many 400-wide columns as fit.
class CelebrationList : public QWidget {
    Q_OBJECT
public:
    CelebrationList(bool birthday, QWidget* parent = nullptr);

    QPushButton* sendAllButton() const { return m_sendAll; }

    // Replaces the cards; `onSend` is called with the record whose send button was pressed.
    void setRecords(const QList<Json>& records, const std::function<void(const Json&)>& onSend);

private:
    bool m_birthday;
    QStackedWidget* m_pages;
    QLabel* m_total;
    QPushButton* m_sendAll;
    ReflowGrid* m_grid;
};
