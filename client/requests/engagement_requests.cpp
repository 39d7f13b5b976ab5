#include "requests/engagement_requests.h"

namespace requests::engagement {

namespace {
const QString sendNotificationName = QStringLiteral("send_notification.php");
}

QString sendNotificationUrl(const Api& api) {
    return api.getUrl(sendNotificationName);
}

QCoro::Task<ApiReply> sendNotification(Api& api, const QString& title, const QString& body) {
    return api.postForm(sendNotificationName,
                        {{QStringLiteral("title"), title}, {QStringLiteral("body"), body}});
}

QCoro::Task<ApiReply> celebrationDates(Api& api, const QString& filter, std::optional<Days> days) {
    // The query is written out as the backend has always received it: the filter is one of the
    // screen's own words and the days are ISO dates, none of which needs encoding.
    QString url =
        api.getUrl(QStringLiteral("celebration_date_fetch.php")) + QStringLiteral("?filter=") + filter;
    if (days)
        url += QStringLiteral("&from_date=") + days->from.toString(Qt::ISODate) +
               QStringLiteral("&to_date=") + days->to.toString(Qt::ISODate);
    return api.get(url);
}

QCoro::Task<ApiReply> celebrationNotification(Api& api, const QString& userId, const QString& title,
                                              const QString& body, const QString& picture) {
    ApiFields fields{{QStringLiteral("user_id"), userId},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("body"), body}};
    QList<ApiFile> files;
    if (!picture.isEmpty())
        files.append(ApiFile{QStringLiteral("image"), picture});
    return api.postMultipart(QStringLiteral("celebration_notification.php"), std::move(fields),
                             std::move(files));
}

} // namespace requests::engagement
