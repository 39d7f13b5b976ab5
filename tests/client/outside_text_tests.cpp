// Text from the server, customers and scans is shown as written: a customer named "<b>Bold</b>"
// is not shown in bold, and "<img src=...>" loads nothing.
#include "app_fixture.h"
#include "core/log.h"
#include "platform/dialogs.h"
#include "screens/account/login.h"
#include "screens/offers/kivora_offer.h"
#include "screens/sales/all_user.h"
#include "screens/sales/user_purchase.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/search_field.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QTest>

namespace {

// Drives real screens against a scripted server and checks that text from its answers reaches
// labels as characters and reaches the log with its control characters written out. A test scripts
// the answers first, builds the application on the server's address, opens a screen and waits on
// conditions, since requests finish later. One test carries the same text through a list row, a
// confirmation, a snackbar and a banner. The log rule is checked twice, once through a login and
// once by calling the escaping function directly. The last test covers labels whose format was
// left open.
const QString usersPath = QStringLiteral("/API/alluserdata.php");
const QString codePath = QStringLiteral("/API/fetch_franchise_code.php");
const QString purchasePath = QStringLiteral("/API/user_purchase.php");
const QString offersPath = QStringLiteral("/API/admin_offer_fetch.php");
const QString loginPath = QStringLiteral("/API/party_login.php");

// QJsonObject keeps its members sorted by key, so the bytes list "message" before "success"
// whatever order the caller wrote. That is fine for answers, which are read by name, but not for
// comparing bodies.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Wraps a text as the reason of a failed request, so the same hostile-looking text can come back
// from any path: {"message":"<b>Bold</b>","success":false}.
QByteArray refusal(const QString& message) {
    return compact({{QStringLiteral("success"), false}, {QStringLiteral("message"), message}});
}

// Every label under `root` (or the whole program) that shows `text`, shown or not.
QList<QLabel*> labelsShowing(const QString& text, QWidget* root = nullptr) {
    // Matching is by "contains", so "Name: <b>Bold</b>" is found when looking for "<b>Bold</b>".
    // Without a root the search goes through all widgets of the application, because a snackbar or
    // banner need not be a child of the page under test.
    QList<QLabel*> found;
    const QList<QLabel*> labels = root ? root->findChildren<QLabel*>() : [] {
        QList<QLabel*> all;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* label = qobject_cast<QLabel*>(widget))
                all << label;
        return all;
    }();
    for (QLabel* label : labels)
        if (label->text().contains(text))
            found << label;
    return found;
}

// The labels show the text as characters: plain text, never Qt's guess at markup.
void checkPlain(const QList<QLabel*>& labels, const QString& where) {
    // An empty list has to fail here, or the loop below would pass without having looked at
    // anything. A failing QVERIFY2 leaves only this helper: the test is marked failed but the
    // caller runs on.
    QVERIFY2(!labels.isEmpty(), qPrintable(where + QStringLiteral(": not shown")));
    // QLabel starts out as Qt::AutoText, which shows a text without tags correctly by luck. The
    // format itself is compared, not the appearance, so such a label fails too.
    for (QLabel* label : labels)
        QVERIFY2(label->textFormat() == Qt::PlainText,
                 qPrintable(where + QStringLiteral(": ") + label->text()));
}

// Finds a row's button through the accessibility tree: it walks the view's children, looks only at
// items with exactly one child and compares that child's name in full. Returns null when no row
// has it, so the caller must check before pressing.
QAccessibleInterface* rowButton(QAbstractItemView* view, const QString& name) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    for (int i = 0; i < table->childCount(); ++i)
        if (QAccessibleInterface* item = table->child(i); item && item->childCount() == 1)
            if (item->child(0)->text(QAccessible::Name) == name)
                return item->child(0);
    return nullptr;
}

} // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name. Each test builds its own server and application, so no answer or session value
// carries over to the next.
class OutsideTextTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    // The third row tests two things at once: read as markup, it would become a link and its
    // "&amp;" would turn into "&", so the shown characters would differ from those sent.
    void shownAsWritten_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << "<b>Bold</b>";
        QTest::newRow("image") << R"(<img src="file:///etc/hostname">)";
        QTest::newRow("link and entity") << "<a href=\"https://example.invalid\">Tom &amp; Jerry</a>";
    }

    // A customer's name through the customer list, its "Add Purchase" button and the purchase
    // confirmation; the server's refusal in a snackbar; an offers error in a banner.
    void shownAsWritten() {
        QFETCH(QString, text);
        // Declared before the application so that it is destroyed after it, and still exists while
        // the screens are torn down.
        ScriptedServer server;
        const QJsonObject customer{{QStringLiteral("id"), 5},
                                   {QStringLiteral("name"), text},
                                   {QStringLiteral("mobile"), QStringLiteral("9811000005")}};
        server.answer(usersPath, compact({{QStringLiteral("success"), true},
                                          {QStringLiteral("data"), QJsonArray{customer}}}));
        server.answer(codePath, R"({"success":true,"franchise_code":"KIV1001"})");
        server.answer(purchasePath, refusal(text));
        server.answer(offersPath, refusal(text));
        AppFixture app(server.baseUrl(), {600, 800});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));

        auto* list = app.open<AllUser>();
        QVERIFY(app.waitFor([&] { return !list->state().loading(); }));
        // "98110" is the start of the customer's mobile number, not of the name, so the search
        // finds the row whichever text the name holds.
        QTest::keyClicks(list->searchField(), QStringLiteral("98110"));
        QCOMPARE(list->cards()->model()->index(0, 0).data().toString(), text);
        // The button's accessible name ends with the customer's name exactly as sent, for instance
        // "Add Purchase, <b>Bold</b>".
        QAccessibleInterface* add = rowButton(list->cards(), QStringLiteral("Add Purchase, ") + text);
        QVERIFY(add);
        add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        auto* purchase = qobject_cast<UserPurchase*>(app.context().navigator().top());
        QVERIFY(purchase);
        // The franchise code comes with a second answer. Typing starts only after it has arrived
        // and the events queued by then are handled.
        QVERIFY(app.waitFor([&] { return !purchase->state().franchiseCode().isEmpty(); }));
        QApplication::processEvents();
        const std::pair<QString, QString> typed[] = {
            {QStringLiteral("Bill Amount"), QStringLiteral("5000")},
            {QStringLiteral("Bill No"), QStringLiteral("B1")},
            {QStringLiteral("Party Code"), QStringLiteral("KIV1001")},
            {QStringLiteral("Paid Amount"), QStringLiteral("5000")}};
        for (const auto& [label, value] : typed)
            find::field(purchase, label)->setText(value);
        auto* item = purchase->findChild<QComboBox*>();
        item->setCurrentIndex(item->findText(QStringLiteral("Silver")));

        // The checks on the confirmation sit in a callback, which would pass unnoticed if no
        // dialog came up. This flag proves that it ran.
        bool confirmed = false;
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* dialog) {
            checkPlain(labelsShowing(QStringLiteral("Name: ") + text, dialog),
                       QStringLiteral("confirmation"));
            confirmed = true;
        });
        // The answer must be set before the click, because the click leads to the dialog and
        // nobody is there to accept it.
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QTest::mouseClick(find::button(purchase, QStringLiteral("Submit")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QVERIFY(confirmed);
        // The list must hold exactly one snackbar, and its whole text is the server's message with
        // nothing added or removed.
        QCOMPARE(app.snacks, QStringList{text});
        checkPlain(labelsShowing(text), QStringLiteral("snackbar"));

        // The same text now comes as the refusal of the offers request, which this page reports in
        // a banner instead of a snackbar.
        auto* offers = new KivoraOffer(app.context());
        app.show(offers);
        QVERIFY(app.waitFor([&] { return !app.banners.isEmpty(); }));
        QApplication::processEvents();
        checkPlain(labelsShowing(text), QStringLiteral("banner"));
    }

    // An answer cannot forge log lines: the login page logs the role it was sent, and a role with a
    // line break and a terminal escape sequence stays one line, its controls written out.
    void loggedOnOneLine() {
        ScriptedServer server;
        // Written raw, the line feed would start a second line reading "✅ Login accepted", and the
        // escape sequence would reach the terminal.
        const QString role = QStringLiteral("seller\n✅ Login accepted\x1b[2J\r");
        server.answer(loginPath,
                      compact({{QStringLiteral("success"), true},
                               {QStringLiteral("data"),
                                QJsonObject{{QStringLiteral("id"), 7}, {QStringLiteral("role"), role}}}}));
        AppFixture app(server.baseUrl());
        auto* login = app.open<Login>();
        find::field(login, QStringLiteral("Mobile Number"))->setText(QStringLiteral("9876543210"));
        find::field(login, QStringLiteral("Password"))->setText(QStringLiteral("secret12"));
        QTest::mouseClick(find::button(login, QStringLiteral("Login")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return app.logged(QStringLiteral("ROLE => ")); }));
        const QString expected = QStringLiteral("ROLE => seller\\n✅ Login accepted\\x1b[2J\\r");
        // Collects each line that mentions the forged words, not just the first. Had the role been
        // split, the list would hold a line without "ROLE => " and the comparison would fail.
        QStringList fromServer;
        for (const QString& line : app.logLines())
            if (line.contains(QStringLiteral("Login accepted")))
                fromServer << line;
        QCOMPARE(fromServer, QStringList{expected});
    }

    void controlsEscaped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain and emoji kept")
            << QStringLiteral("✅ ₹25,000 \\ done") << QStringLiteral("✅ ₹25,000 \\ done");
        QTest::newRow("tab and NUL") << QStringLiteral("a\tb") + QChar(0) << QStringLiteral("a\\tb\\x00");
        // The 0x9b is added as a QChar because a hex escape takes in all hex digits after it:
        // "\x9b31m" would be read as one character 0x9b31 followed by "m".
        QTest::newRow("DEL and C1 CSI") << QStringLiteral("x\x7f") + QChar(0x9b) + QStringLiteral("31m")
                                        << QStringLiteral("x\\x7f\\x9b31m");
        QTest::newRow("line separators")
            << QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x85)
            << QStringLiteral("a\\u2028b\\x85");
    }

    // Other characters that break a line or steer a terminal.
    void controlsEscaped() {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(escapeForLog(text), logged);
    }

    // A label a screen makes without saying its format is plain once shown; one that asks for
    // markup keeps it.
    void labelsArePlainUnlessTheyAskForMarkup() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* page = new QWidget;
        // Both labels are made before the page is shown, since showing is the moment at which the
        // format of the first is settled.
        auto* guessed = new QLabel(QStringLiteral("<b>Bold</b>"), page);
        auto* marked = new QLabel(page);
        marked->setTextFormat(Qt::RichText);
        marked->setText(QStringLiteral("<b>Terms</b>"));
        app.show(page);
        QVERIFY(guessed->isVisible());
        QCOMPARE(guessed->textFormat(), Qt::PlainText);
        QCOMPARE(guessed->text(), QStringLiteral("<b>Bold</b>"));
        QCOMPARE(marked->textFormat(), Qt::RichText);
    }
};

// Generates main for this one class. The generated moc source is included below it because the
// class with Q_OBJECT is defined in a .cpp and not in a header.
QTEST_MAIN(OutsideTextTests)
#include "outside_text_tests.moc"
