#pragma once

#include "core/json.h"

#include <QList>
#include <QWidget>

#include <functional>

class CelebrationCard;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

// One tab: "No records for this period", or the total with "Send to All" over a grid of cards that
// reflows to as many 400-wide columns as fit.
class CelebrationList : public QWidget {
    Q_OBJECT
public:
    CelebrationList(bool birthday, QWidget* parent = nullptr);

    QPushButton* sendAllButton() const { return m_sendAll; }

    // Replaces the cards; `onSend` is called with the record whose send button was pressed.
    void setRecords(const QList<Json>& records, const std::function<void(const Json&)>& onSend);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reflow();

    bool m_birthday;
    QStackedWidget* m_pages;
    QLabel* m_total;
    QPushButton* m_sendAll;
    QGridLayout* m_grid;
    QList<CelebrationCard*> m_cards;
    int m_columns = 0;
};
