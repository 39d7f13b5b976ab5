#pragma once

#include "api.h"

#include <QList>
#include <QString>

#include <QCoroTask>

class SessionStore;

// The party's status as the side menu shows it, worked out from the backend's commission settings:
// four requests per check, the three commission levels and the diamond level.
class PartyStatus {
public:
    PartyStatus(Api& api, SessionStore& session);

    // "Active" when at least one of the four answers shows commission settings, else "Deactive";
    // one failed request makes it "Deactive".
    static QString statusOf(const QList<ApiReply>& answers);

    // Sends the four requests for the party in the session, one after the other. Empty when the
    // program closed before the answers came.
    QCoro::Task<QString> checkAPIStatus();

private:
    Api& m_api;
    SessionStore& m_session;
};
