/*
 * Asks the backend for four settings in turn and reduces the answers to one word. checkAPIStatus
 * collects the replies and gives up at a cancelled one; statusOf then judges them by position, the
 * first three by commissionActive and the rest by diamondActive.
 */
#include "party_status.h"

#include "core/session_store.h"
#include "requests/home_requests.h"

PartyStatus::PartyStatus(Api& api, SessionStore& session)
    : m_api(api)
    , m_session(session) {}

namespace {

bool present(const Json& value) {
    if (value.is_null())
        return false;
    // empty() is false for a string, even for "", so text needs its own test. Numbers and booleans
    // fall through and count as present, even 0 and false.
    if (value.is_array() || value.is_object() || value.is_string())
        return !value.empty() && !(value.is_string() && value.get_ref<const std::string&>().empty());
    return true;
}

bool commissionActive(const Json& answer) {
    return json::isTrue(json::at(answer, "success")) && present(json::at(answer, "general"));
}

bool diamondActive(const Json& answer) {
    if (answer.is_array())
        return !answer.empty();
    if (!answer.is_object() || !json::isTrue(json::at(answer, "success")))
        return false;
    // A missing key does no harm, but one that is null or an empty array does: success alone is
    // active, success with "data": [] is not.
    for (const char* key : {"general", "data", "diamond"}) {
        const auto it = answer.find(key);
        if (it != answer.end() && (it->is_null() || (it->is_array() && it->empty())))
            return false;
    }
    return true;
}

} // namespace

QString PartyStatus::statusOf(const QList<ApiReply>& answers) {
    bool active = false;
    // An active answer does not end the loop, because a later failure still decides.
    for (qsizetype i = 0; i < answers.size(); ++i) {
        if (answers[i].failed())
            return QStringLiteral("Deactive");
        active = active || (i < 3 ? commissionActive(answers[i].json) : diamondActive(answers[i].json));
    }
    return active ? QStringLiteral("Active") : QStringLiteral("Deactive");
}

QCoro::Task<QString> PartyStatus::checkAPIStatus() {
    const QString party = m_session.partyId().value_or(QStringLiteral("N/A"));
    QList<ApiReply> answers;
    // One after another, in this order: the status reads them by place.
    for (const auto commission : {&requests::home::generalCommission, &requests::home::goldCommission,
                                  &requests::home::silverCommission}) {
        answers << co_await commission(m_api, party);
        if (answers.last().cancelled)
            co_return QString();
    }
    answers << co_await requests::home::diamondShow(m_api, party);
    co_return answers.last().cancelled ? QString() : statusOf(answers);
}
