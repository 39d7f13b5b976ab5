/*
 * Sends one request for a new password and turns its outcome into a snack and a bool. The
 * messenger is reached after the wait and only if the owner still lives. A failed request, an
 * answer that refuses and a success are told apart in that order.
 */
#include "screens/account/new_password.h"

#include "app_context.h"
#include "core/log.h"
#include "requests/account_requests.h"
#include "shell/messenger.h"

#include <QCoreApplication>
#include <QPointer>

QCoro::Task<bool> sendNewPassword(AppContext& context, QObject* owner, QString mobile, QString password,
                                  QString successText, QString ticket) {
    // The owner can be destroyed while the coroutine is suspended; the guard then turns null.
    QPointer guard(owner);
    const ApiReply reply = co_await requests::account::newPassword(context.api(), mobile, password, ticket);
    if (!guard)
        co_return false;

    Messenger& messenger = context.messenger();
    if (reply.failed()) {
        messenger.showSnack(QCoreApplication::translate("NewPassword", "Error: %1").arg(reply.error));
        co_return false;
    }
    // The answer carries no secret: "success" and a message.
    logLine(QStringLiteral("Change password response: ") + json::text(reply.json));
    if (!reply.success()) {
        messenger.showSnack(reply.message(QCoreApplication::translate("NewPassword", "Failed")));
        co_return false;
    }
    messenger.showSnack(successText);
    co_return true;
}
