#pragma once

#include "core/json.h"
#include "widgets/card.h"

class QLabel;
class QToolButton;

// One customer: the kind's badge (a cake or a heart), the name, mobile and date, and the send button.
class CelebrationCard : public Card {
    Q_OBJECT
public:
    CelebrationCard(const Json& record, bool birthday, QWidget* parent = nullptr);

    QToolButton* sendButton() const { return m_send; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_name;
    QString m_fullName;
    QToolButton* m_send;
};
