#pragma once

#include "requests/offers_requests.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <QCoroTask>

class AppContext;
class DateField;
class FormField;
class PictureField;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class Scaffold;

// One offer being written: six texts as typed, an optional picture and video, sent once.
class AdminOfferState : public QObject {
    Q_OBJECT
public:
    using Texts = requests::offers::OfferTexts;

    explicit AdminOfferState(AppContext& context, QObject* parent = nullptr);

    QString partyId() const { return m_partyId; }
    bool busy() const { return m_busy; }
    const Texts& texts() const { return m_texts; }
    QString picture() const { return m_picture; }
    QString video() const { return m_video; }

    void getUserId();
    void setTexts(const Texts& texts) { m_texts = texts; }
    void setPicture(const QString& path) { m_picture = path; }
    void setVideo(const QString& path) { m_video = path; }
    // Sends the offer (after the page's confirmation); on success goes back and forgets the form.
    QCoro::Task<> submitOffer();
    void clear();

Q_SIGNALS:
    void changed();
    void cleared();

private:
    AppContext& m_context;
    QString m_partyId;
    bool m_busy = false;
    Texts m_texts;
    QString m_picture;
    QString m_video;
};

// "Create Offer": the form that publishes a new offer; it cannot be changed once sent.
class FranchiseOfferCreate : public QWidget {
    Q_OBJECT
public:
    explicit FranchiseOfferCreate(AppContext& context, QWidget* parent = nullptr);

    AdminOfferState& state() const { return *m_state; }
    DateField& startDate() const { return *m_start; }
    DateField& endDate() const { return *m_end; }
    PictureField& pictureField() const { return *m_picture; }
    PictureField& videoField() const { return *m_video; }

    // Asks for confirmation, then sends.
    QCoro::Task<> submitOffer();

private:
    void takeTexts();
    void render();
    void showBoxes();

    AppContext& m_context;
    AdminOfferState* m_state;
    Scaffold* m_scaffold;
    FormField* m_title;
    QPlainTextEdit* m_description;
    FormField* m_discount;
    FormField* m_minPurchase;
    DateField* m_start;
    DateField* m_end;
    PictureField* m_picture;
    PictureField* m_video;
    QWidget* m_videoMark = nullptr;
    QStackedWidget* m_submit;
    QPushButton* m_submitButton;
};
