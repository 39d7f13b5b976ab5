#pragma once

#include "api.h"

#include <QString>

#include <QCoroTask>

// What the sales screens ask of the backend: each request's kind, endpoint and fields, in the order
// the backend has always received them. Answers come back decoded, to be read by key where shown.
namespace requests::sales {

// Every customer of the scheme (GET).
QCoro::Task<ApiReply> allUsers(Api& api);
// The party's sales (form).
QCoro::Task<ApiReply> franchiseHistory(Api& api, const QString& partyId);
// One sale of the party, for the summary of all its sales that comes with it (form).
QCoro::Task<ApiReply> latestSale(Api& api, const QString& partyId);
// Where a sale is deleted, for the log that names it.
QString deletePurchaseUrl(const Api& api);
QCoro::Task<ApiReply> deletePurchase(Api& api, const QString& id);
// The party's own code, proposed on a manual sale (form).
QCoro::Task<ApiReply> fetchFranchiseCode(Api& api, const QString& partyId);

struct ManualSale {
    QString userId;
    QString partyId;
    QString name;
    QString contact;
    QString amount;
    QString billNo;
    QString partyCode;
    QString buyingItem;
    QString paidAmount;
};
QCoro::Task<ApiReply> userPurchase(Api& api, const ManualSale& sale);

struct QrSale {
    QString contact;
    QString partyId;
    QString amount;
    QString billNo;
    QString partyCode;
    QString buyingItem;
};
QCoro::Task<ApiReply> userPurchaseByQr(Api& api, const QrSale& sale);

// The points runs a sale sets off (GET each).
QCoro::Task<ApiReply> cronJobSilver(Api& api);
QCoro::Task<ApiReply> cronJobGeneral(Api& api);
QCoro::Task<ApiReply> cronJobGold(Api& api);

} // namespace requests::sales
