#pragma once

#include "api.h"

#include <QDate>
#include <QString>

#include <QCoroTask>

#include <optional>

// What the engagement screens ask of the backend: each request's kind, endpoint and fields, in the
// order the backend has always received them. Answers come back decoded, to be read by key where
// shown.
namespace requests::engagement {

// Where a notification to every customer goes, for the log that names it.
QString sendNotificationUrl(const Api& api);
QCoro::Task<ApiReply> sendNotification(Api& api, const QString& title, const QString& body);

struct Days {
    QDate from;
    QDate to;
};
// The customers' birthdays and anniversaries under `filter` ("today", "week", ..., "custom"), with
// the days of a custom filter (GET).
QCoro::Task<ApiReply> celebrationDates(Api& api, const QString& filter, std::optional<Days> days);

// A greeting to one customer, with a picture when `picture` names one (multipart).
QCoro::Task<ApiReply> celebrationNotification(Api& api, const QString& userId, const QString& title,
                                              const QString& body, const QString& picture);

} // namespace requests::engagement
