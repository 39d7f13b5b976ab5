#include "requests/account_requests.h"

namespace requests::account {

namespace {
// One step of the recovery the backend runs: the typed number and one more text.
QCoro::Task<ApiReply> askServer(Api& api, const QString& endpoint, const QString& mobile, const char* key,
                                const QString& value) {
    Json body = Json::object();
    body["mobile"] = mobile.toStdString();
    body[key] = value.toStdString();
    return api.postJson(endpoint, std::move(body));
}
} // namespace

QCoro::Task<ApiReply> login(Api& api, const QString& mobile, const QString& password) {
    Json body = Json::object();
    body["mobile"] = mobile.toStdString();
    body["password"] = password.toStdString();
    return api.postJson(QStringLiteral("party_login.php"), std::move(body));
}

QCoro::Task<ApiReply> sendResetCode(Api& api, const QString& mobile, const QString& email) {
    return askServer(api, QStringLiteral("send_reset_code.php"), mobile, "email", email);
}

QCoro::Task<ApiReply> checkResetCode(Api& api, const QString& mobile, const QString& code) {
    return askServer(api, QStringLiteral("check_reset_code.php"), mobile, "code", code);
}

QCoro::Task<ApiReply> newPassword(Api& api, const QString& mobile, const QString& password,
                                  const QString& ticket) {
    Json body = Json::object();
    body["mobile"] = mobile.toStdString();
    body["new_password"] = password.toStdString();
    if (!ticket.isEmpty())
        body["ticket"] = ticket.toStdString();
    return api.postJson(QStringLiteral("forgot_password_franchise.php"), std::move(body));
}

QCoro::Task<ApiReply> addFranchise(Api& api, const Registration& party) {
    ApiFields parts{
        {QStringLiteral("franchise_name"), party.partyName},
        {QStringLiteral("franchise_code"), party.partyCode},
        {QStringLiteral("address"), party.address},
        {QStringLiteral("city"), party.city},
        {QStringLiteral("state"), party.state},
        {QStringLiteral("pincode"), party.pincode},
        {QStringLiteral("gst_number"), party.gstNumber},
        {QStringLiteral("mobile"), party.mobile},
        {QStringLiteral("password"), party.password},
        {QStringLiteral("contactpersonname"), party.contactPerson},
        {QStringLiteral("role"), QStringLiteral("franchise")},
        {QStringLiteral("pannumber"), party.panNumber},
        {QStringLiteral("aadharnumber"), party.aadharNumber},
    };
    QList<ApiFile> files{{QStringLiteral("logo"), party.logo},
                         {QStringLiteral("panimage"), party.panImage},
                         {QStringLiteral("aadharimage"), party.aadharImage}};
    return api.postMultipart(QStringLiteral("addfranchise.php"), std::move(parts), std::move(files),
                             AnswerText::Utf8);
}

} // namespace requests::account
