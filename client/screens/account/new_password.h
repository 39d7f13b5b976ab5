#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

class AppContext;

// The request both password screens end in, changing a password while logged in and resetting it
// after an e-mailed code: the new password for a mobile number. Sends it and tells the outcome in a
// snack: "Error: " with the request's error, `successText`, or the server's message ("Failed" when
// it gives none). True when the password changed. Once `owner` is gone before the answer, its page
// has closed: nothing is said and false comes back. A reset ticket from the backend goes along when
// there is one; logged in, the session token proves the party instead.
QCoro::Task<bool> sendNewPassword(AppContext& context, QObject* owner, QString mobile, QString password,
                                  QString successText, QString ticket = {});
