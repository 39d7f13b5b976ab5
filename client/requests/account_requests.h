#pragma once

#include "api.h"

#include <QString>

#include <QCoroTask>

// What the account screens (login, registration, password recovery) ask of the backend: each
// request's kind, endpoint and fields, in the order the backend has always received them. Answers
// come back decoded, to be read by key where shown.
namespace requests::account {

// The typed number and password, trimmed by the caller (JSON).
QCoro::Task<ApiReply> login(Api& api, const QString& mobile, const QString& password);

// The recovery the backend runs (JSON each): it mails a code to the address it has on record for
// the number, then trades a right code for a ticket that the new password carries.
QCoro::Task<ApiReply> sendResetCode(Api& api, const QString& mobile, const QString& email);
QCoro::Task<ApiReply> checkResetCode(Api& api, const QString& mobile, const QString& code);
// The new password, with the backend's ticket when its recovery gave one (JSON).
QCoro::Task<ApiReply> newPassword(Api& api, const QString& mobile, const QString& password,
                                  const QString& ticket);

// A new party's registration: its texts and the files of its three pictures.
struct Registration {
    QString partyName;
    QString partyCode;
    QString address;
    QString city;
    QString state;
    QString pincode;
    QString gstNumber;
    QString mobile;
    QString password;
    QString contactPerson;
    QString panNumber;
    QString aadharNumber;
    QString logo;
    QString panImage;
    QString aadharImage;
};
// Multipart, the answer read as UTF-8.
QCoro::Task<ApiReply> addFranchise(Api& api, const Registration& party);

} // namespace requests::account
