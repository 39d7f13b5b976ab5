/*
 * Tests the QR sale page from scan to submitted sale, against a scripted server and a fixture app
 * that collects the messages shown. Scans are handed straight to the page's state where the text
 * itself is under test, and typed or pasted as key presses where focus, Enter and timing matter.
 * The outcome is then read from several sides: the form held by the state, the texts in the
 * fields, the snacks, the navigator's top page and the requests the server counted. Each test
 * builds its server first, because the app needs the server's base URL, and starts from a fresh
 * app so no session or page carries over.
 */
#include "app_fixture.h"
#include "screens/home/franchise_dashboard.h"
#include "screens/sales/sell_by_qr.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "shell/side_menu.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {
// Answers are scripted and requests are counted under this same path, so a count of 0 means that
// no sale was sent.
const QString salePath = QStringLiteral("/API/user_purchase_by_qr.php");
// This order is shared by formOf, shownForm and the form lists in the test rows, and submitChecks
// also indexes into it: 0 is the contact, 1 the amount, 2 the bill number, 3 the party code, 4 the
// item. Changing it means changing all of them together.
const QStringList formLabels = {"Contact Number", "Bill Amount", "Bill No", "Party Code", "Buying Item"};

// Reads the state's own copy of the sale. Tests compare it with shownForm because a value can
// reach the field without reaching the state, or the other way round.
QStringList formOf(const SellByQRState& state) {
    const SaleForm& form = state.form();
    return {form.contact, form.amount, form.billno, form.partyCode, form.buyingItem};
}

// Reads what the user sees, in the order of formLabels. The page must have all five labelled
// fields, as the result of the lookup is used directly.
QStringList shownForm(QWidget* page) {
    QStringList texts;
    for (const QString& label : formLabels)
        texts << find::field(page, label)->text();
    return texts;
}

// Replaces the field's content by key presses, so the page gets the edits a user would cause. An
// empty text leaves the field empty, because Delete has already removed the selection. When the
// field is missing, QVERIFY2 records the failure but returns only from this helper, so the calling
// test runs on.
void type(QWidget* page, const QString& label, const QString& text) {
    QLineEdit* field = find::field(page, label);
    QVERIFY2(field, qPrintable(label));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// A keyboard-mode scanner: every character as a key press, each line break as Enter, with a
// few milliseconds between keys so the event loop runs in between, as it does for real input.
// Without a field, the keys go to whatever has the focus.
void scan(QWidget* field, const QString& text, int keyDelay = 2) {
    // Splitting yields the last line even when no break follows it, so each line gets an Enter,
    // the last one too: "KIV1002" is typed as seven characters and one Enter. A text ending in a
    // break would add one more Enter for the empty last line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        QTest::keyClicks(field, line, Qt::NoModifier, keyDelay);
        QTest::keyClick(field, Qt::Key_Return, Qt::NoModifier, keyDelay);
    }
}

// The keystroke cases run on the compact, desktop and 4K layouts.
void keystrokeWidths() {
    // The column name must match the QFETCH(int, width) of the tests that use these rows.
    QTest::addColumn<int>("width");
    QTest::newRow("compact 450") << 450;
    QTest::newRow("desktop 1280") << 1280;
    QTest::newRow("4K 1921") << 1921;
}

// A page may own a side menu that its layout hides, so finding one is not enough. isVisibleTo asks
// whether it would show if the page itself were shown, which keeps the answer independent of the
// window's own state.
bool sideMenuShown(QWidget* page) {
    for (SideMenu* menu : page->findChildren<SideMenu*>())
        if (menu->isVisibleTo(page))
            return true;
    return false;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name, which then runs once per row.
class SellByQRTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before each row the test types "keep" into all five fields, so the expected form tells two
    // cases apart. A labelled text or a JSON object replaces the whole form, and a field it does
    // not mention ends empty. Anything else is taken as a bare party code, which changes that one
    // field and leaves "keep" in the other four.
    void parsing_data() {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QString>("snack");
        const QString filled = QStringLiteral("Form populated from QR ✅");
        // Mixes \n with \r\n, puts in an empty line and surrounds values with blanks and a tab.
        // Values must come out trimmed: "\tB-17 " is read as "B-17".
        QTest::newRow("labelled lines in any order")
            << "Party Code:-  KIV1001 \nBuying Item:- Gold\r\nContact Number:-9811000001\n\nBill No:-\tB-17 "
               "\nBill "
               "Amount:- 25000\n"
            << QStringList{"9811000001", "25000", "B-17", "KIV1001", "Gold"} << filled;
        QTest::newRow("labelled without bill number")
            << "Contact Number:-9811000001\nBill Amount:-2500\nParty Code:-KIV1001\nBuying Item:-General"
            << QStringList{"9811000001", "2500", "", "KIV1001", "General"} << filled;
        // A value ends where the next label begins, not at a line break or a blank: "100Bill
        // No:-x" gives the amount 100 and the bill number x.
        QTest::newRow("labelled on one line")
            << "Contact Number:-981 Bill Amount:-100Bill No:-x Party Code:-P"
            << QStringList{"981", "100", "x", "P", ""} << filled;
        // The second "Contact Number:-" still ends the first value, so the contact is 111 and not
        // a text running on into 222, which is dropped.
        QTest::newRow("label repeated: first wins, up to the next label")
            << "Contact Number:-111\nContact Number:-222\nBill No:-7" << QStringList{"111", "", "7", "", ""}
            << filled;
        // One label is enough for the text to count as labelled. The form is emptied and the
        // success message shown, instead of "Bill No:-" landing in the party code.
        QTest::newRow("a label without value") << "Bill No:-" << QStringList{"", "", "", "", ""} << filled;
        QTest::newRow("json object")
            << R"({"contact":"9811000001","amount":1500,"billno":"B1","fcode":"KIV1001","buying_item":"Gold"})"
            << QStringList{"9811000001", "1500", "B1", "KIV1001", "Gold"} << filled;
        // The amount is a JSON number and not a text, so its written form is lost: 1500.50 comes
        // back as 1500.5.
        QTest::newRow("json decimal amount")
            << R"({"amount":1500.50})" << QStringList{"", "1500.5", "", "", ""} << filled;
        QTest::newRow("json franchise_code instead of fcode")
            << R"({"contact":"1","franchise_code":"KIV1001"})" << QStringList{"1", "", "", "KIV1001", ""}
            << filled;
        // A null fcode counts as absent, so franchise_code is used. Taking null as an empty value
        // would leave the party code blank.
        QTest::newRow("json null fcode")
            << R"({"fcode":null,"franchise_code":"F2"})" << QStringList{"", "", "", "F2", ""} << filled;
        // Values of unexpected types are turned into text rather than refused: a list or an object
        // as compact JSON, a boolean or a number as it is written. The user then sees them in the
        // form and can correct them.
        QTest::newRow("json of the wrong types")
            << R"({"contact":[1,2],"amount":{"a":1},"billno":true,"buying_item":-3})"
            << QStringList{"[1,2]", R"({"a":1})", "true", "", "-3"} << filled;
        // 12345 is a valid JSON value as well, but only an object is read as a set of fields. The
        // list in the next row takes the same path.
        QTest::newRow("plain number is a party code")
            << "12345" << QStringList{"keep", "keep", "keep", "12345", "keep"} << "Party Code scanned: 12345";
        QTest::newRow("json list is a party code")
            << "[1,2]" << QStringList{"keep", "keep", "keep", "[1,2]", "keep"} << "Party Code scanned: [1,2]";
        QTest::newRow("bare code") << "KIV1001" << QStringList{"keep", "keep", "keep", "KIV1001", "keep"}
                                   << "Party Code scanned: KIV1001";
        // Control characters never reach a field or a message.
        const QString junk = QString::fromLatin1(QByteArray("\x01\x02\xff\xfe{\"a\x00\x7f", 10));
        // Read as Latin-1, the bytes FF and FE are the letters ÿ and þ and stay, while 01, 02, 00
        // and 7F are control characters and go. The remaining { does not make the text JSON, so it
        // ends as a party code.
        const QString junkShown = QStringLiteral("ÿþ{\"a");
        QTest::newRow("binary junk") << junk << QStringList{"keep", "keep", "keep", junkShown, "keep"}
                                     << "Party Code scanned: " + junkShown;
        // Nor do the marks that reorder what is shown ("B-17" must not read as "71-B"), in any format.
        QTest::newRow("direction overrides in labelled text")
            << QStringLiteral("Contact Number:-98\u202E1100\u202C0001\nBill No:-B\u2066-17\u2069\u200F\n"
                              "Bill Amount:-\u200E2500\nParty Code:-\u061CKIV1\nBuying Item:-Gold\u202D")
            << QStringList{"9811000001", "2500", "B-17", "KIV1", "Gold"} << filled;
        QTest::newRow("controls escaped in json")
            << "{\"contact\":\"98110\\u0000\",\"amount\":\"1\\u202e500\",\"billno\":\"B\\u001b[2J1\","
               "\"buying_item\":\"Shoes\\nand socks\"}"
            << QStringList{"98110", "1500", "B[2J1", "", "Shoes and socks"} << filled;
        // The mark must not hide the JSON behind it. If this were taken for a bare code, the other
        // four fields would still hold "keep".
        QTest::newRow("byte-order mark before json") << QStringLiteral("\uFEFF{\"fcode\":\"KIV1001\"}")
                                                     << QStringList{"", "", "", "KIV1001", ""} << filled;
        // The bell between "KIV" and the blank is removed and the blank itself stays, so the code
        // keeps its two parts.
        QTest::newRow("override in a bare code")
            << QStringLiteral("\u202EKIV\u0007 1001\u202C")
            << QStringList{"keep", "keep", "keep", "KIV 1001", "keep"} << "Party Code scanned: KIV 1001";
        // The joiners shape Indian scripts: they stay.
        const QString joined = QStringLiteral("क्\u200Dष \u0936\u094D\u200C\u0930");
        // U+200C and U+200D belong to the same Unicode category as the direction marks above, so a
        // filter that removed the whole category would break these words.
        QTest::newRow("joiners kept")
            << QStringLiteral("Buying Item:-") + joined << QStringList{"", "", "", "", joined} << filled;
        // Neither the field nor the message may cut a long code short. 10,000 characters also fit
        // within QLineEdit's default limit of 32,767.
        const QString longCode(10000, QLatin1Char('A'));
        QTest::newRow("10,000 characters")
            << longCode << QStringList{"keep", "keep", "keep", longCode, "keep"}
            << "Party Code scanned: " + longCode;
        // Looks like JSON nested 10,000 levels deep. The parser has to give up on it without
        // exhausting the stack, and the text is then handled as a bare code.
        const QString deep(10000, QLatin1Char('['));
        QTest::newRow("10,000 open brackets")
            << deep << QStringList{"keep", "keep", "keep", deep, "keep"} << "Party Code scanned: " + deep;
        QString labelledLong = QStringLiteral("Bill No:-") + QString(10000, QLatin1Char('9'));
        QTest::newRow("10,000 character value")
            << labelledLong << QStringList{"", "", QString(10000, QLatin1Char('9')), "", ""} << filled;
    }
    // Hands the text straight to the state, because several rows hold characters that no keyboard
    // sends. It then checks that the state, the fields and the single message agree.
    void parsing() {
        QFETCH(QString, scan);
        QFETCH(QStringList, form);
        QFETCH(QString, snack);
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* page = app.open<SellByQR>();
        // Without these values, a field that was cleared and a field that was left alone would
        // look the same.
        for (const QString& label : formLabels)
            type(page, label, QStringLiteral("keep"));
        page->state().processScannedData(scan);
        QCOMPARE(formOf(page->state()), form);
        QCOMPARE(shownForm(page), form);
        QCOMPARE(app.snacks, QStringList{snack});
        QVERIFY(!page->state().scanning());
        QVERIFY(!page->scanField()->isVisibleTo(page));
        // No second scan is taken until "Scan Again".
        page->state().processScannedData(QStringLiteral("OTHER"));
        QCOMPARE(formOf(page->state()), form);
    }

    // The code has five lines and so five Enters. The page must not read the form at the first of
    // them, and must read it only once after the last.
    void aScannerTypingALabelledCodeFillsTheFormOnce() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* page = app.open<SellByQR>();
        // The page gives the scan field the focus by itself, with no click, but not necessarily
        // before open returns.
        QVERIFY(app.waitFor([&] { return page->scanField()->hasFocus(); }));
        const QString code =
            QStringLiteral("Contact Number:-9811000001\nBill Amount:-25000\nBill No:-INV-2024-000017\n"
                           "Party Code:-KIV1001\nBuying Item:-Gold");
        scan(page->scanField(), code);
        QVERIFY(app.waitFor([&] { return !page->state().scanning(); }));
        QCOMPARE(formOf(page->state()),
                 (QStringList{"9811000001", "25000", "INV-2024-000017", "KIV1001", "Gold"}));
        // Comparing the whole list also proves that the message came only once, not once per line.
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Form populated from QR ✅")});
        QVERIFY(find::shows(page, QStringLiteral("QR Scanned Successfully!")));

        // "Scan Again" empties all six texts and takes the next scan, here a bare code ended by Enter.
        QTest::mouseClick(find::button(page, QStringLiteral("Scan Again")), Qt::LeftButton);
        QVERIFY(page->state().scanning());
        QCOMPARE(shownForm(page), (QStringList{"", "", "", "", ""}));
        QVERIFY(page->scanField()->text().isEmpty());
        scan(page->scanField(), QStringLiteral("KIV1002"), 0);
        QVERIFY(app.waitFor([&] { return !page->state().scanning(); }));
        QCOMPARE(page->state().form().partyCode, QStringLiteral("KIV1002"));
    }

    // A counter opens the page from the keyboard and scans at once, before clicking anything: the scan
    // lands in the scan field whichever way the page was opened.
    void aScanRightAfterThePageOpensFillsTheForm_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("dashboard tile, compact 450") << 450 << false;
        QTest::newRow("dashboard tile, desktop 1280") << 1280 << false;
        QTest::newRow("side menu, desktop 1280") << 1280 << true;
    }
    // Finds the tile or the menu entry, depending on the row, presses it from the keyboard and
    // types the scan at once. There is deliberately no wait for the scan field's focus: keys typed
    // before it arrived would be lost from the form.
    void aScanRightAfterThePageOpensFillsTheForm() {
        QFETCH(int, width);
        QFETCH(bool, fromMenu);
        ScriptedServer server;
        AppFixture app(server.baseUrl(), {width, 800});
        auto* dashboard = app.open<Franchisedashboard>();
        QAbstractButton* entry = nullptr;
        for (DashboardTile* tile : dashboard->findChildren<DashboardTile*>())
            if (tile->text() == QStringLiteral("Sell By QR Code") && !fromMenu)
                entry = tile;
        for (SideMenu* menu : dashboard->findChildren<SideMenu*>())
            if (menu->isVisibleTo(dashboard) && fromMenu)
                entry = find::button(menu, QStringLiteral("Sell By QR Code"));
        // Fails here if this width offers no such entry, before the null pointer is used.
        QVERIFY(entry);
        // The entry holds the focus when Space opens the page, so the scan reaches the scan field
        // only if the new page takes the focus over.
        entry->setFocus(Qt::TabFocusReason);
        QTest::keyClick(entry, Qt::Key_Space);
        QVERIFY(app.waitFor([&] { return qobject_cast<SellByQR*>(app.context().navigator().top()); }));
        // The wait above has already shown that the top page has this type, so the static cast
        // holds.
        auto* page = static_cast<SellByQR*>(app.context().navigator().top());
        // Typed to whatever has the focus, as a scanner's keys are.
        scan(nullptr, QStringLiteral("Contact Number:-9811000001\nBill Amount:-25000\nBill No:-B1\n"
                                     "Party Code:-KIV1001\nBuying Item:-Gold"));
        QVERIFY(app.waitFor([&] { return !page->state().scanning(); }));
        QCOMPARE(formOf(page->state()), (QStringList{"9811000001", "25000", "B1", "KIV1001", "Gold"}));
    }

    // Scanners that end with Enter and a blank (or a tab) a few milliseconds later: the blank neither
    // joins the scan nor holds its reading back; a blank inside a line stays.
    void aBlankAfterTheFinalEnterDoesNotHoldTheScan_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Qt::Key>("trailing");
        QTest::addColumn<QStringList>("form");
        const QString labelled =
            QStringLiteral("Contact Number:-9811000001\nBill Amount:-25000\nBill No:-B 7\n"
                           "Party Code:-KIV1001\nBuying Item:-Gold");
        const QStringList filled{"9811000001", "25000", "B 7", "KIV1001", "Gold"};
        // The blank in "B 7" separates the two rules: inside a line it belongs to the value, after
        // the final Enter it does not.
        QTest::newRow("labelled, space") << labelled << Qt::Key_Space << filled;
        QTest::newRow("labelled, tab") << labelled << Qt::Key_Tab << filled;
        QTest::newRow("party code, space")
            << QStringLiteral("KIV 1002") << Qt::Key_Space << QStringList{"", "", "", "KIV 1002", ""};
    }
    void aBlankAfterTheFinalEnterDoesNotHoldTheScan() {
        QFETCH(QString, code);
        QFETCH(Qt::Key, trailing);
        QFETCH(QStringList, form);
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* page = app.open<SellByQR>();
        QVERIFY(app.waitFor([&] { return page->scanField()->hasFocus(); }));
        scan(page->scanField(), code, 0);
        // Comes 5 ms after the last Enter, while the page may still be waiting for a further line.
        QTest::keyClick(page->scanField(), trailing, Qt::NoModifier, 5);
        QVERIFY(app.waitFor([&] { return !page->state().scanning(); }));
        // The wait above catches a blank that holds the reading back, and this comparison catches
        // one that has joined the last value, here the item or the party code.
        QCOMPARE(formOf(page->state()), form);
        QVERIFY(page->scanField()->text().isEmpty());
    }

    // A paste brings all lines at once and no Enter key, so the page cannot take the line breaks
    // as the end of the scan. It keeps scanning until Enter is pressed, and the \r of the first
    // line must not end up in the contact.
    void pastedMultiLineTextIsReadOnEnter() {
        ScriptedServer server;
        AppFixture app(server.baseUrl());
        auto* page = app.open<SellByQR>();
        QApplication::clipboard()->setText(
            QStringLiteral("Contact Number:-9811000002\r\nBill Amount:-3000\nBill No:-B9\n"
                           "Party Code:-KIV1001\nBuying Item:-General\n"));
        QTest::keyClick(page->scanField(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(page->state().scanning());
        QTest::keyClick(page->scanField(), Qt::Key_Return);
        QVERIFY(app.waitFor([&] { return !page->state().scanning(); }));
        QCOMPARE(formOf(page->state()), (QStringList{"9811000002", "3000", "B9", "KIV1001", "General"}));
    }

    // The checks made before sending have sent = false: the message must appear and the server
    // must see no request. In the rows with sent = true the message depends on the server's
    // answer.
    void submitChecks_data() {
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("sent");
        const QByteArray ok = R"({"success":true,"message":"Purchase recorded successfully"})";
        const QStringList good{"9811000001", "25000", "B1", "KIV1001", "Gold"};
        // Changes one value of a form that would otherwise pass, so that only this value can cause
        // the refusal: with(1, "25k") alters just the amount.
        auto with = [&](int index, const QString& value) {
            QStringList form = good;
            form[index] = value;
            return form;
        };
        // A scan may leave the bill number empty, as a parsing row shows, but a sale cannot be
        // submitted without it.
        QTest::newRow("a field empty") << with(2, "") << "7" << ok << "All fields are required!" << false;
        QTest::newRow("amount not a number")
            << with(1, "25k") << "7" << ok << "Invalid Bill Amount!" << false;
        // Qt's number conversion accepts "nan" as a number, and every "less than" comparison with
        // it is false. It would therefore slip past a minimum check if it were not refused
        // separately.
        QTest::newRow("amount nan") << with(1, "nan") << "7" << ok << "Invalid Bill Amount!" << false;
        // The category is matched regardless of case, and the message uses its own spelling "Gold"
        // rather than the one typed.
        QTest::newRow("gold in lower case below minimum")
            << QStringList{"9811000001", "15000", "B1", "KIV1001", "gold"} << "7" << ok
            << "Minimum amount for Gold is ₹20000.0" << false;
        QTest::newRow("diamond just below")
            << QStringList{"9811000001", "19999.99", "B1", "KIV1001", "Diamond"} << "7" << ok
            << "Minimum amount for Diamond is ₹20000.0" << false;
        // The blanks around the item must not hide its category, or 4999 would pass as an item
        // without a minimum.
        QTest::newRow("silver with blanks below")
            << QStringList{"9811000001", "4999", "B1", "KIV1001", " Silver "} << "7" << ok
            << "Minimum amount for Silver is ₹5000.0" << false;
        // General is accepted at 2000 although Silver is refused at 4999, so the limit depends on
        // the item.
        QTest::newRow("general at the minimum passes")
            << QStringList{"9811000001", "2000", "B1", "KIV1001", "General"} << "7" << ok
            << "Sale submitted successfully! 💰" << true;
        QTest::newRow("an item naming no category has no minimum")
            << QStringList{"9811000001", "1", "B1", "KIV1001", "Rice"} << "7" << ok
            << "Sale submitted successfully! 💰" << true;
        // The form is complete here. What is missing is the user_id in the session, which the test
        // leaves unwritten when this column is empty.
        QTest::newRow("no party identifier")
            << good << "" << ok << "Franchise ID missing. Please restart app." << false;
        QTest::newRow("refused with a message")
            << good << "7"
            << QByteArray(R"({"success":false,"message":"No registered customer with this contact number"})")
            << "No registered customer with this contact number" << true;
        // Only the JSON boolean true counts as success, and the text "true" is a refusal. As the
        // answer has no message, the page shows its own.
        QTest::newRow("refused without a message")
            << good << "7" << QByteArray(R"({"success":"true"})") << "Failed to submit sale" << true;
        // The body is no JSON, so the page quotes it in the message. The status shown is that of
        // the answer itself, 200, and not the 502 written in the page text.
        QTest::newRow("unreadable answer")
            << good << "7" << QByteArray("<html>502 Bad Gateway</html>")
            << "Error: Unreadable answer from server (HTTP 200): <html>502 Bad Gateway</html>" << true;
    }
    void submitChecks() {
        QFETCH(QStringList, form);
        QFETCH(QString, userId);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(bool, sent);
        const QStringList sentForm = {"9811000001", "25000", "B1", "KIV1001", "Gold"};
        ScriptedServer server;
        server.answer(salePath, answer);
        AppFixture app(server.baseUrl());
        if (!userId.isEmpty())
            app.context().session().write(QStringLiteral("user_id"), userId);
        // Puts the dashboard beneath the sale page, so that closing after a sale has a known page
        // to return to.
        auto* dashboard = app.open<Franchisedashboard>();
        auto* page = new SellByQR(app.context());
        app.context().navigator().push(page);
        QApplication::processEvents();
        // Becomes null when the page is destroyed. After a successful sale the raw pointer may
        // dangle, so the closed branch looks only at this guard.
        QPointer guard(page);
        for (int i = 0; i < formLabels.size(); ++i)
            type(page, formLabels[i], form[i]);
        QTest::mouseClick(find::button(page, QStringLiteral("Submit Sale")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{snack});
        QCOMPARE(server.count(salePath), sent ? 1 : 0);
        // Only the success message closes the page. A sale the server refused was sent as well, so
        // the sent column could not stand in for this.
        const bool closed = snack.startsWith(QStringLiteral("Sale submitted"));
        if (closed) {
            QVERIFY(app.waitFor([&] { return !guard; }));
            QCOMPARE(app.context().navigator().top(), dashboard);
        } else {
            // A failure keeps the page and everything typed.
            QCOMPARE(app.context().navigator().top(), page);
            QCOMPARE(shownForm(page), form);
            QVERIFY(!page->state().busy());
        }
        // Checked for refused sales too. franchise_id is the user_id from the session, while fcode
        // is the party code from the form, and the two must not be mixed up.
        if (sent) {
            // Each field as typed, in this order.
            QCOMPARE(server.requests(salePath)[0].fields(),
                     (QList<std::pair<QString, QString>>{{"contact", form[0]},
                                                         {"franchise_id", userId},
                                                         {"amount", form[1]},
                                                         {"billno", form[2]},
                                                         {"fcode", form[3]},
                                                         {"buying_item", form[4]}}));
        }
    }

    // Dictation, automation tools and a screen reader's value entry write a field through its
    // accessible interface; no key is pressed, yet "Submit Sale" must see the value.
    void aValueSetThroughAccessibilityIsSubmitted_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("value") << "value";
        QTest::newRow("editable text over typed text") << "replace";
    }
    void aValueSetThroughAccessibilityIsSubmitted() {
        QFETCH(QString, how);
        ScriptedServer server;
        server.answer(salePath, QByteArray(R"({"success":true,"message":"ok"})"));
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        app.open<Franchisedashboard>();
        auto* page = new SellByQR(app.context());
        app.context().navigator().push(page);
        QApplication::processEvents();
        const QStringList form{"9811000001", "25000", "B1", "KIV1001", "Gold"};
        // Types the other four fields normally, so the amount is the one value that depends on the
        // accessible interface.
        for (int i = 0; i < formLabels.size(); ++i)
            if (formLabels[i] != QStringLiteral("Bill Amount"))
                type(page, formLabels[i], form[i]);
        QLineEdit* amount = find::field(page, QStringLiteral("Bill Amount"));
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(amount);
        QVERIFY(field);
        if (how == QStringLiteral("value")) {
            // QLineEdit emits textEdited only for edits by the user, and textChanged for a value
            // set by program as well. A page that followed textEdited alone would show 25000 and
            // submit an empty amount.
            field->setText(QAccessible::Value, form[1]);
        } else {
            // Gives replaceText something to overwrite: the range from 0 to 1 covers the "9", so
            // the result must be 25000 with no 9 left at either end.
            type(page, QStringLiteral("Bill Amount"), QStringLiteral("9"));
            QVERIFY(field->editableTextInterface());
            field->editableTextInterface()->replaceText(0, int(amount->text().size()), form[1]);
        }
        // This proves only that the widget holds the value. Whether the state took it over shows
        // in the request checked at the end.
        QCOMPARE(amount->text(), form[1]);
        QTest::mouseClick(find::button(page, QStringLiteral("Submit Sale")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Sale submitted successfully! 💰")});
        QCOMPARE(server.count(salePath), 1);
        const auto sent = server.requests(salePath)[0].fields();
        QVERIFY(sent.contains(std::pair<QString, QString>(QStringLiteral("amount"), form[1])));
    }

    // Here the sale page is opened without a dashboard beneath it, so after the sale there is no
    // earlier page to go back to and a dashboard has to take its place.
    void enterInTheFormMovesOnAndCtrlEnterSubmitsAndTheOnlyPageClosesToTheDashboard() {
        ScriptedServer server;
        server.answer(salePath, R"({"success":true})");
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<SellByQR>();
        page->state().processScannedData(QStringLiteral(
            R"({"contact":"9811000001","amount":2500,"billno":"B2","fcode":"KIV1001","buying_item":"General"})"));
        QLineEdit* billNo = find::field(page, QStringLiteral("Bill No"));
        billNo->setFocus();
        QTest::keyClick(billNo, Qt::Key_Return);
        QVERIFY(find::field(page, QStringLiteral("Party Code"))->hasFocus());
        // The last field goes round to the first, never onto a button.
        QTest::keyClick(find::field(page, QStringLiteral("Buying Item")), Qt::Key_Enter);
        QVERIFY(find::field(page, QStringLiteral("Contact Number"))->hasFocus());
        QVERIFY(!page->state().busy());
        // Neither plain Enter has sent the form, although it is complete and would have been
        // accepted.
        QCOMPARE(server.count(salePath), 0);
        QTest::keyClick(billNo, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(
            app.waitFor([&] { return qobject_cast<Franchisedashboard*>(app.context().navigator().top()); }));
        // A depth of 1 shows that the dashboard replaced the sale page and was not stacked on top
        // of it.
        QCOMPARE(app.context().navigator().depth(), 1);
        QCOMPARE(server.count(salePath), 1);
    }

    // A cashier corrects a field, then scans the next customer's code into it: the scanner's line
    // breaks arrive as Enter and must not send the half-corrected form.
    void aScanIntoASaleFieldSendsNothing_data() { keystrokeWidths(); }
    void aScanIntoASaleFieldSendsNothing() {
        QFETCH(int, width);
        ScriptedServer server;
        server.answer(salePath, R"({"success":true})");
        AppFixture app(server.baseUrl(), {width, 800});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<SellByQR>();
        // The form must be complete and valid, as otherwise a stray submit would be stopped by the
        // checks and the count of 0 would prove nothing.
        page->state().processScannedData(QStringLiteral(
            R"({"contact":"9811000001","amount":2500,"billno":"B2","fcode":"KIV1001","buying_item":"General"})"));
        // Removes the message of the scan above, so that the later check for no messages covers
        // only what the typing causes.
        app.snacks.clear();
        QLineEdit* billNo = find::field(page, QStringLiteral("Bill No"));
        QTest::mouseClick(billNo, Qt::LeftButton);
        QVERIFY(billNo->hasFocus());
        scan(billNo, QStringLiteral(
                         "Contact Number:-9811000002\nBill Amount:-3000\nBill No:-B9\nParty Code:-KIV1001\n"
                         "Buying Item:-Gold"));
        QApplication::processEvents();
        QVERIFY(!page->state().busy());
        QVERIFY(app.snacks.isEmpty());
        QCOMPARE(server.count(salePath), 0);
        QCOMPARE(app.context().navigator().top(), page);
        // The Enters move the focus from field to field. If it came to rest on a button, the
        // scanner's next key could press it.
        QVERIFY(!qobject_cast<QAbstractButton*>(QApplication::focusWidget()));
    }

    // After a scan the focus rests where no key presses anything: a scanner's trailing blank or
    // Enter neither empties the filled form ("Scan Again") nor sends it ("Submit Purchase").
    void keysAfterAScanPressNothing_data() { keystrokeWidths(); }
    void keysAfterAScanPressNothing() {
        QFETCH(int, width);
        ScriptedServer server;
        server.answer(salePath, R"({"success":true})");
        AppFixture app(server.baseUrl(), {width, 800});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<SellByQR>();
        QVERIFY(app.waitFor([&] { return page->scanField()->hasFocus(); }));
        scan(page->scanField(),
             QStringLiteral("Contact Number:-9811000001\nBill Amount:-25000\nBill No:-B1\n"
                            "Party Code:-KIV1001\nBuying Item:-Gold"),
             0);
        QVERIFY(app.waitFor([&] { return !page->state().scanning(); }));
        const QStringList filled{"9811000001", "25000", "B1", "KIV1001", "Gold"};
        QCOMPARE(formOf(page->state()), filled);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(!qobject_cast<QAbstractButton*>(focused));
        // A text field would not do either, as it would take the trailing keys as input or move on
        // at Enter.
        QVERIFY(!qobject_cast<QLineEdit*>(focused));
        // Sent as a user's keyboard would: to whatever holds the focus.
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // keyClick has overloads for QWidget and QWindow, so a bare nullptr would be
            // ambiguous. The cast picks the widget one, which sends the key to the widget with the
            // focus.
            QTest::keyClick(static_cast<QWidget*>(nullptr), key);
            QApplication::processEvents();
        }
        // Had a key pressed "Scan Again", the page would be scanning once more and the form would
        // be empty.
        QVERIFY(!page->state().scanning());
        QCOMPARE(formOf(page->state()), filled);
        QCOMPARE(shownForm(page), filled);
        QVERIFY(!page->state().busy());
        QCOMPARE(server.count(salePath), 0);
    }

    // Resizes one and the same page through its layouts. The card pointers taken at the start are
    // used again later, so a new layout has to rearrange the existing widgets and not build new
    // ones.
    void layoutsFollowTheWidthAndKeepWhatWasTyped() {
        ScriptedServer server;
        AppFixture app(server.baseUrl(), {1280, 800});
        auto* page = app.open<SellByQR>();
        QVERIFY(sideMenuShown(page));
        QVERIFY(find::shows(page, QStringLiteral("Sell by QR Code")));
        // One title contains the other, so these checks need find::shows to compare whole texts.
        QVERIFY(!find::shows(page, QStringLiteral("Sell by QR")));
        type(page, QStringLiteral("Bill No"), QStringLiteral("B-55"));
        // Typed without Enter, so this stays an unfinished scan in the field, which the change of
        // layout must not drop.
        QTest::keyClicks(page->scanField(), QStringLiteral("Contact Number:-98"));
        QWidget* scanner = find::label(page, QStringLiteral("QR Scanner"))->parentWidget();
        QWidget* form = find::label(page, QStringLiteral("Sale Details"))->parentWidget();
        QCOMPARE(scanner->geometry().top(), form->geometry().top());
        // The cards share the width 5 to 6. With widths of 500 and 600 the term is 500 * 6 / 600 =
        // 5.0, and the tolerance of 0.3 leaves room for rounding and margins.
        QVERIFY(qAbs(scanner->width() * 6.0 / form->width() - 5.0) < 0.3);

        app.resize(800);
        QVERIFY(!sideMenuShown(page));
        QVERIFY(find::shows(page, QStringLiteral("Sell by QR")));
        QVERIFY(!find::shows(page, QStringLiteral("Sell by QR Code")));
        QCOMPARE(scanner->geometry().top(), form->geometry().top()); // still two cards on a tablet
        QCOMPARE(find::field(page, QStringLiteral("Bill No"))->text(), QStringLiteral("B-55"));
        QCOMPARE(page->scanField()->text(), QStringLiteral("Contact Number:-98"));

        app.resize(450);
        QVERIFY(form->geometry().top() > scanner->geometry().bottom()); // one column
        // A bare code changes only the party code, so the bill number "B-55" must still be there
        // afterwards.
        page->state().processScannedData(QStringLiteral("KIV1001"));
        QVERIFY(find::shows(page, QStringLiteral("Scan Successful!")));
        QVERIFY(find::button(page, QStringLiteral("Submit Purchase")));
        QCOMPARE(find::field(page, QStringLiteral("Bill No"))->text(), QStringLiteral("B-55"));

        // 1920 is the last width with the side menu. One pixel more hides it and brings back the
        // button text of the narrow layout.
        app.resize(1921);
        QVERIFY(!sideMenuShown(page));
        QVERIFY(find::button(page, QStringLiteral("Submit Purchase")));
        app.resize(1920);
        QVERIFY(sideMenuShown(page));
        // No new scan was made: the result of the one at 450 carries over, only worded for this
        // layout.
        QVERIFY(find::shows(page, QStringLiteral("QR Scanned Successfully!")));
        QVERIFY(find::button(page, QStringLiteral("Scan Again")));
        QVERIFY(!find::button(page, QStringLiteral("Submit Purchase")));
    }

    void closingWithTheSaleInFlightDropsTheAnswer() {
        ScriptedServer server;
        server.answer(salePath, {R"({"success":true})", "application/json", 200, true});
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<SellByQR>();
        // The item "x" names no category with a minimum, so an amount of 5 passes the checks and
        // the request really goes out.
        page->state().processScannedData(
            QStringLiteral(R"({"contact":"1","amount":5,"billno":"B","fcode":"C","buying_item":"x"})"));
        app.snacks.clear();
        QTest::mouseClick(find::button(page, QStringLiteral("Submit Sale")), Qt::LeftButton);
        QVERIFY(page->state().busy());
        // The page may be left only once the request has arrived. Leaving earlier would test a
        // sale that was not yet sent, not one waiting for its answer.
        QVERIFY(app.waitFor([&] { return server.count(salePath) == 1; }));
        QWidget* other = app.leaveWithAnswerInFlight(server, salePath);
        QVERIFY(other);
        // The answer reports success, which would normally show a message and close the sale page.
        // Arriving late, it must do neither, and the page opened since then stays on top.
        QCOMPARE(app.context().navigator().top(), other);
        QVERIFY(app.snacks.isEmpty());
    }
};

// Supplies a main() that creates the QApplication the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file and not in a header.
QTEST_MAIN(SellByQRTests)
#include "sell_by_qr_tests.moc"
