#pragma once

#include "api.h"

#include <QString>

#include <QCoroTask>

// What the home screen's party status asks of the backend: each request's kind, endpoint and
// fields, in the order the backend has always received them. Answers come back decoded, to be read
// by key where used.
namespace requests::home {

// Whether the party earns each commission (form).
QCoro::Task<ApiReply> generalCommission(Api& api, const QString& partyId);
QCoro::Task<ApiReply> goldCommission(Api& api, const QString& partyId);
QCoro::Task<ApiReply> silverCommission(Api& api, const QString& partyId);
// Whether the party is a diamond party (GET).
QCoro::Task<ApiReply> diamondShow(Api& api, const QString& partyId);

} // namespace requests::home
