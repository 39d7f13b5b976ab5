/*
 * Creates the client's screens, handing each the same application context. Side-menu screens go
 * through one index-to-builder table, which both destination() and available() consult, so the two
 * cannot disagree about an index. Screens outside that table have their own methods, some of which
 * pass on extra values such as a mobile number.
 */
#include "screens.h"

#include "add_sub_franchise.h"
#include "admin_amount.h"
#include "all_user/all_user.h"
#include "balance_sheet/balance_sheet.h"
#include "celebration.h"
#include "destinations.h"
#include "details/add_party_details.h"
#include "forgot_password.h"
#include "franchise_dashboard.h"
#include "franchise_offer.h"
#include "franchise_profile.h"
#include "franchisefp.h"
#include "kivora_offer.h"
#include "login.h"
#include "offer_create.h"
#include "our_purchases/our_purchases.h"
#include "our_users.h"
#include "register.h"
#include "report/report.h"
#include "reset_password.h"
#include "sell_by_qr/sell_by_qr.h"
#include "sub_franchise.h"
#include "term_condition.h"
#include "user_notification.h"
#include "user_purchase/user_purchase.h"

namespace {

using Builder = QWidget* (*)(AppContext&);

// Gives every screen class a function of the same signature, since a constructor's address cannot
// be taken. A class fits if it can be constructed from the context alone and converts to QWidget*.
template <typename Screen> QWidget* build(AppContext& context) {
    return new Screen(context);
}

// Side-menu index to the screen it opens; an index missing here shows as "Coming soon".
Builder builderFor(int index) {
    // Only a function pointer is returned, so looking up an index constructs nothing.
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
    // Logging out has no screen class of its own: its entry builds the same one as login().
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

// Each call builds a fresh widget without passing a parent, so the caller has to place or delete
// it. An index without a builder gives null, which the caller must check for.
QWidget* Screens::destination(int index) {
    const Builder builder = builderFor(index);
    return builder ? builder(m_context) : nullptr;
}

bool Screens::available(int index) const {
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

// The class names run crosswise here: this opens FranchiseFP, while ForgotPassword is the class
// behind changePassword().
QWidget* Screens::forgotPassword() {
    return new FranchiseFP(m_context);
}

QWidget* Screens::resetPassword(const QString& mobile) {
    return new ResetPassword(m_context, mobile);
}

QWidget* Screens::changePassword() {
    return new ForgotPassword(m_context);
}

QWidget* Screens::addSubParty() {
    return new AddSubFranchise(m_context);
}
