// Decoded answers fed to the screens' states the way their fetches feed them: the customer list and
// its search, the sales history and its bill search, the party details form, the customer cards'
// amounts, the sub-party commission parts and the offers' video addresses. A real AppContext with
// an offscreen window, as the client tests have; nothing reaches a network.
#include "api.h"
#include "app_context.h"
#include "requests/network_requests.h"
#include "screens/network/add_party_details.h"
#include "screens/offers/franchise_offer.h"
#include "screens/sales/all_user.h"
#include "screens/sales/our_purchases.h"
#include "screens/wallet/our_users.h"
#include "walk.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>

namespace {

struct StateFixture {
    QTemporaryDir settings;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<AllUserState> users;
    std::unique_ptr<OurPurchaseState> history;
};

StateFixture* fixture = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    new QApplication(*argc, *argv); // lives as long as the process
    fixture = new StateFixture;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fixture->settings.path());
    AppSettings settings;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:9/"); // never reached: no request is sent
    fixture->context = std::make_unique<AppContext>(settings);
    fixture->users = std::make_unique<AllUserState>(fixture->context->api());
    fixture->history = std::make_unique<OurPurchaseState>(*fixture->context);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ApiReply reply = Api::decode(200, QByteArrayLiteral("application/json"), body);
    if (reply.failed())
        return 0;
    const Json& answerData = json::at(reply.json, "data");
    // A search text from the answer itself, so that matches happen.
    const Json first = answerData.is_array() && !answerData.empty() ? answerData.front() : Json();
    const QString query = json::text(json::at(first, "billno")).left(4);

    fixture->users->applyUsers(answerData);
    fixture->users->onSearch(query);
    fixture->users->onSearch(QString());

    fixture->history->applyHistory(reply);
    fixture->history->searchBill(query);
    fixture->history->searchBill(QString());

    QString error;
    if (const auto details = AddPartyDetailsState::detailsOf(answerData, &error))
        (void)AddPartyDetailsState::formOf(*details);
    (void)requests::network::commissionParts({json::at(answerData, "general"), json::at(answerData, "gold"),
                                              json::at(answerData, "silver_diamond")},
                                             &error);
    for (const char* list : {"users", "data", "offers"}) {
        const Json& records = json::at(reply.json, list);
        if (!records.is_array())
            continue;
        for (const Json& record : records) {
            (void)CustomerCardDelegate::amountTexts(record);
            (void)FranchiseOfferState::_getVideoUrl(record, fixture->context->api());
        }
    }
    walkAnswer(reply.json);
    return 0;
}
