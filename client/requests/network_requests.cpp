#include "requests/network_requests.h"

#include <optional>

namespace requests::network {

namespace {

const char* const commissionMembers[] = {"commission", "company_percentage", "customer_percentage",
                                         "divide_by"};

QCoro::Task<ApiReply> refused(QString error) {
    ApiReply reply;
    reply.error = std::move(error);
    co_return reply;
}

} // namespace

std::optional<ApiFields> commissionParts(const Commissions& commissions, QString* error) {
    const std::pair<QString, const Json*> groups[] = {{QStringLiteral("general_"), &commissions.general},
                                                      {QStringLiteral("gold_"), &commissions.gold},
                                                      {QStringLiteral("silver_"), &commissions.silver}};
    ApiFields parts;
    for (const auto& [prefix, record] : groups) {
        for (const char* member : commissionMembers) {
            const Json& value = json::at(*record, member);
            const QString name = prefix + QLatin1String(member);
            if (value.is_null()) {
                parts.append({name, QStringLiteral("0")});
            } else if (value.is_string()) {
                parts.append({name, QString::fromStdString(value.get<std::string>())});
            } else {
                *error = QStringLiteral("type must be string, but is ") + QLatin1String(value.type_name()) +
                         QStringLiteral(" (") + name + QLatin1Char(')');
                return std::nullopt;
            }
        }
    }
    return parts;
}

QCoro::Task<ApiReply> subParties(Api& api, const QString& mainPartyId) {
    return api.postForm(QStringLiteral("get_subfranchise.php"),
                        {{QStringLiteral("main_franchise_id"), mainPartyId}});
}

QCoro::Task<ApiReply> partyProfile(Api& api, const QString& partyId) {
    // The id goes as a query parameter, encoded, rather than pasted into the address.
    return api.get(QStringLiteral("onefranchiseshow.php"), {{QStringLiteral("id"), partyId}});
}

QCoro::Task<ApiReply> partyDetails(Api& api, const QString& partyId) {
    return api.get(QStringLiteral("party_detail_show.php"), {{QStringLiteral("party_id"), partyId}});
}

QCoro::Task<ApiReply> savePartyDetails(Api& api, const QString& partyId, const PartyDetails& details) {
    Json body = Json::object();
    body["action"] = "insert";
    body["party_id"] = partyId.toStdString();
    body["established_year"] = details.establishedYear.toStdString();
    body["no_of_shops"] = details.shops.toStdString();
    body["business_info"] = details.businessInfo.toStdString();
    body["company_specialization"] = details.specialization.toStdString();
    body["any_description"] = details.description.toStdString();
    return api.postJson(QStringLiteral("party_detail_save.php"), std::move(body));
}

QCoro::Task<ApiReply> subPartyCommission(Api& api, const QString& partyId) {
    return api.postForm(QStringLiteral("commision_for_subadmin.php"),
                        {{QStringLiteral("franchise_id"), partyId}});
}

QCoro::Task<ApiReply> addSubParty(Api& api, const NewSubParty& party, const Commissions& commissions) {
    QString error;
    const std::optional<ApiFields> commission = commissionParts(commissions, &error);
    if (!commission)
        return refused(error);
    ApiFields parts{
        {QStringLiteral("main_franchise_id"), party.mainPartyId},
        {QStringLiteral("franchise_name"), party.name},
        {QStringLiteral("franchise_code"), party.code},
        {QStringLiteral("address"), party.address},
        {QStringLiteral("city"), party.city},
        {QStringLiteral("state"), party.state},
        {QStringLiteral("pincode"), party.pincode},
        {QStringLiteral("gst_number"), party.gstNumber},
        {QStringLiteral("mobile"), party.mobile},
        {QStringLiteral("contact_person"), party.contactPerson},
        {QStringLiteral("password"), party.password},
        {QStringLiteral("role"), QStringLiteral("franchise")},
    };
    parts.append(*commission);
    return api.postMultipart(QStringLiteral("addsubfranchise.php"), std::move(parts),
                             {ApiFile{QStringLiteral("logo"), party.logo}}, AnswerText::Utf8);
}

} // namespace requests::network
