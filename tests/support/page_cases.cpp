/*
 * Lists the pages once and crosses them with window widths for data-driven tests. all() puts the
 * forms first and then appends one entry per menu destination, while addRows() stores just an
 * index into that list, so a test fetches the page itself through all().
 */
#include "page_cases.h"

#include "backend_process.h"
#include "shell/destinations.h"
#include "shell/screens.h"

#include <QTest>

namespace pagecases {

const QList<Page>& all() {
    // Built on the first call and kept, so the reference and the indexes in data rows stay valid
    // for the whole run.
    static const QList<Page> pages = [] {
        QList<Page> list = {
            {"Login", [](Screens& s) { return s.login(); }},
            {"Register", [](Screens& s) { return s.registration(); }},
            {"Terms", [](Screens& s) { return s.termsAndConditions(); }},
            {"Forgot Password", [](Screens& s) { return s.forgotPassword(); }},
            {"Reset Password", [](Screens& s) { return s.resetPassword(BackendProcess::demoMobile); }},
            {"Change Password", [](Screens& s) { return s.changePassword(); }},
            {"Create Offer", [](Screens& s) { return s.offerCreate(); }},
            {"Add Sub Party", [](Screens& s) { return s.addSubParty(); }},
            {"Purchase Form",
             [](Screens& s) {
                 return s.purchaseForm(QStringLiteral("1"), QStringLiteral("Demo Customer"),
                                       BackendProcess::demoMobile);
             }},
        };
        const QList<DestinationId> searched = {destinations::sellManually, destinations::salesHistory,
                                               destinations::customerWallet};
        for (const Destination& destination : destinations::all()) {
            // Captured by value, as the lambda outlives the loop.
            const DestinationId index = destination.index;
            list.append({destination.label.toUtf8(), [index](Screens& s) { return s.destination(index); },
                         searched.contains(index)});
        }
        return list;
    }();
    return pages;
}

void addRows(std::initializer_list<int> widths) {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("width");
    const QList<Page>& pages = all();
    // Widths 800 and 1280 give "Login at 800" and "Login at 1280", both with page 0.
    for (int i = 0; i < pages.size(); ++i)
        for (int width : widths)
            QTest::addRow("%s at %d", pages[i].name.constData(), width) << i << width;
}

} // namespace pagecases
