#pragma once

#include "api.h"

#include <QString>

#include <QCoroTask>

// What the offers screens ask of the backend: each request's kind, endpoint and fields, in the order
// the backend has always received them. Answers come back decoded, to be read by key where shown.
namespace requests::offers {

// The party's own offers (form).
QCoro::Task<ApiReply> partyOffers(Api& api, const QString& partyId);
QCoro::Task<ApiReply> deleteOffer(Api& api, const QString& offerId);
// The scheme's offers to every party (GET).
QCoro::Task<ApiReply> schemeOffers(Api& api);

// The six texts of an offer, as typed.
struct OfferTexts {
    QString title;
    QString description;
    QString discountValue;
    QString minPurchase;
    QString startDate;
    QString endDate;
};
struct NewOffer {
    OfferTexts texts;
    QString partyId;
    QString picture; // files, each sent only when chosen
    QString video;
};
// A new offer with its picture and video (multipart, answer read as UTF-8).
QCoro::Task<ApiReply> insertOffer(Api& api, const NewOffer& offer);

} // namespace requests::offers
