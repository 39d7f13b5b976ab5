#pragma once

#include "api.h"

#include <QString>

#include <QCoroTask>

// What the wallet screens ask of the backend: each request's kind, endpoint and fields, in the order
// the backend has always received them. Answers come back decoded, to be read by key where shown.
// The party's sales, which the report and the balance sheet read too, are asked for in
// sales_requests.
namespace requests::wallet {

// Each of these sends the party id as a JSON body.
QCoro::Task<ApiReply> adminAmountHistory(Api& api, const QString& partyId);
// The withdrawals of the 50 and of the general 25 limit, reported when reached.
QCoro::Task<ApiReply> limitOver(Api& api, const QString& partyId);
QCoro::Task<ApiReply> limitOverGeneral(Api& api, const QString& partyId);
QCoro::Task<ApiReply> balanceSheetSummary(Api& api, const QString& partyId);
QCoro::Task<ApiReply> walletHistory(Api& api, const QString& partyId);
QCoro::Task<ApiReply> partyUsers(Api& api, const QString& partyId);

// The party's report (GET).
QCoro::Task<ApiReply> partyReport(Api& api, const QString& partyId);

} // namespace requests::wallet
