#pragma once

#include "api.h"
#include "core/json.h"

#include <QString>

#include <QCoroTask>

#include <optional>

// What the network screens (the sub-parties, the party's profile and details) ask of the backend:
// each request's kind, endpoint and fields, in the order the backend has always received them.
// Answers come back decoded, to be read by key where shown.
namespace requests::network {

// The sub-parties under a party (form).
QCoro::Task<ApiReply> subParties(Api& api, const QString& mainPartyId);
// One party with its wallet (GET).
QCoro::Task<ApiReply> partyProfile(Api& api, const QString& partyId);

// The party's free texts about its business (GET to read, JSON to save).
QCoro::Task<ApiReply> partyDetails(Api& api, const QString& partyId);
struct PartyDetails {
    QString establishedYear;
    QString shops;
    QString businessInfo;
    QString specialization;
    QString description;
};
QCoro::Task<ApiReply> savePartyDetails(Api& api, const QString& partyId, const PartyDetails& details);

// The commission records a sub-party inherits from its party (form).
QCoro::Task<ApiReply> subPartyCommission(Api& api, const QString& partyId);

// The commission records as the commission answer gave them (null when absent).
struct Commissions {
    Json general;
    Json gold;
    Json silver;
};
// The twelve commission parts of a new sub-party in request order, "0" for an absent record or a
// missing or null value; nothing, with `error` set, when a value is not JSON text.
std::optional<ApiFields> commissionParts(const Commissions& commissions, QString* error);
struct NewSubParty {
    QString mainPartyId;
    QString name;
    QString code;
    QString address;
    QString city;
    QString state;
    QString pincode;
    QString gstNumber;
    QString mobile;
    QString contactPerson;
    QString password;
    QString logo; // the picture file
};
// The new sub-party with the three commission records, four values each, "0" for an absent record or
// a missing or null value (multipart, answer read as UTF-8). A value that is not JSON text cannot be
// carried: then nothing is sent and the reply fails, saying which.
QCoro::Task<ApiReply> addSubParty(Api& api, const NewSubParty& party, const Commissions& commissions);

} // namespace requests::network
