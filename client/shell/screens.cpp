#include "shell/screens.h"

#include "screens/account/forgot_password.h"
#include "screens/account/franchisefp.h"
#include "screens/account/login.h"
#include "screens/account/register.h"
#include "screens/account/reset_password.h"
#include "screens/account/term_condition.h"
#include "screens/engagement/celebration/celebration.h"
#include "screens/engagement/user_notification.h"
#include "screens/home/franchise_dashboard.h"
#include "screens/network/add_party_details.h"
#include "screens/network/add_sub_franchise.h"
#include "screens/network/franchise_profile.h"
#include "screens/network/sub_franchise.h"
#include "screens/offers/franchise_offer.h"
#include "screens/offers/kivora_offer.h"
#include "screens/offers/offer_create.h"
#include "screens/sales/all_user.h"
#include "screens/sales/our_purchases.h"
#include "screens/sales/sell_by_qr.h"
#include "screens/sales/user_purchase.h"
#include "screens/wallet/admin_amount.h"
#include "screens/wallet/balance_sheet.h"
#include "screens/wallet/our_users.h"
#include "screens/wallet/report.h"
#include "shell/destinations.h"

namespace {

using Builder = QWidget* (*)(AppContext&);

// Gives screens of different classes one function signature, so that builderFor can return them as
// plain pointers. It fits a class that can be constructed from the context alone; a page needing
// more data, such as UserPurchase, gets a method of its own. No parent is passed.
template <typename Screen> QWidget* build(AppContext& context) {
    return new Screen(context);
}

// Side-menu index to the screen it opens; an index missing here shows as "Coming soon".
Builder builderFor(DestinationId index) {
    switch (index) {
    case destinations::dashboard:
        return build<Franchisedashboard>;
    case destinations::sellManually:
        return build<AllUser>;
    case destinations::sellByQr:
        return build<SellByQR>;
    case destinations::salesHistory:
        return build<OurPurchase>;
    case destinations::customerWallet:
        return build<Our_Users>;
    case destinations::kivoraPoints:
        return build<AdminAmount>;
    case destinations::balanceSheet:
        return build<BalanceSheet>;
    case destinations::salesReport:
        return build<Report>;
    case destinations::celebrations:
        return build<CelebrationScreen>;
    case destinations::sendNotification:
        return build<SendNotification>;
    case destinations::activeOffer:
        return build<FranchiseOffer>;
    case destinations::kivoraOffer:
        return build<KivoraOffer>;
    case destinations::subParty:
        return build<SubFranchise>;
    case destinations::partyDetails:
        return build<AddPartyDetails>;
    case destinations::partyProfile:
        return build<FranchiseProfile>;
    case destinations::logout:
        return build<Login>;
    default:
        return nullptr;
    }
}

} // namespace

Screens::Screens(AppContext& context)
    : m_context(context) {}

QWidget* Screens::login() {
    return new Login(m_context);
}

QWidget* Screens::destination(DestinationId index) {
    const Builder builder = builderFor(index);
    return builder ? builder(m_context) : nullptr;
}

bool Screens::available(DestinationId index) const {
    return builderFor(index) != nullptr;
}

QWidget* Screens::purchaseForm(const QString& userId, const QString& name, const QString& mobile) {
    return new UserPurchase(m_context, userId, name, mobile);
}

QWidget* Screens::offerCreate() {
    return new FranchiseOfferCreate(m_context);
}

QWidget* Screens::registration() {
    return new Register(m_context);
}

QWidget* Screens::termsAndConditions() {
    return new TermCondition(m_context);
}

// Mind the class names: recovery from the login page is FranchiseFP, while ForgotPassword is the
// page that changePassword() opens.
QWidget* Screens::forgotPassword() {
    return new FranchiseFP(m_context);
}

QWidget* Screens::resetPassword(const QString& mobile, const QString& ticket) {
    return new ResetPassword(m_context, mobile, ticket);
}

QWidget* Screens::changePassword() {
    return new ForgotPassword(m_context);
}

QWidget* Screens::addSubParty() {
    return new AddSubFranchise(m_context);
}
