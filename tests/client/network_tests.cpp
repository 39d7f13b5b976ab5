// The party-network screens: sub-party onboarding and list, the party profile and the party details,
// against a scripted server that records what was sent, and one round trip through party-backend.
#include "app_fixture.h"
#include "backend_process.h"
#include "platform/dialogs.h"
#include "screens/network/add_party_details.h"
#include "screens/network/add_sub_franchise.h"
#include "screens/network/franchise_profile.h"
#include "screens/network/sub_franchise.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/picture_field.h"
#include "widgets/picture_viewer.h"
#include "widgets/pull_refresh.h"
#include "widgets/web_picture.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroTask>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fields = QList<std::pair<QString, QString>>;

// These paths serve twice: a test scripts an answer under one, then looks up the recorded requests
// under the same text. The spelling, "commision" included, has to match what the screen asks for,
// or the waits on the request count run out.
const QString commissionPath = QStringLiteral("/API/commision_for_subadmin.php");
const QString addSubPath = QStringLiteral("/API/addsubfranchise.php");
const QString detailsShowPath = QStringLiteral("/API/party_detail_show.php");
const QString detailsSavePath = QStringLiteral("/API/party_detail_save.php");
const QString subListPath = QStringLiteral("/API/get_subfranchise.php");
const QString profilePath = QStringLiteral("/API/onefranchiseshow.php");

// The labels double as lookup keys for find::field and as the list of inputs a successful save has
// to clear. A label that names no field on the form shows up as a failure in type().
const QStringList subPartyLabels = {"Party Name",     "Party Code", "Address",    "City",
                                    "State",          "Pincode",    "GST Number", "Mobile Number",
                                    "Contact Person", "Password"};

// Replaces the field's text by key presses, so the input goes through the widget as a user's
// typing does. Clearing comes first because the keys insert at the cursor: after a test typed
// three blanks, "Shop" would otherwise become "   Shop". On a null field QVERIFY records the
// failure and leaves this helper alone; the calling test goes on.
void type(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, text);
}

// Keeps the order in which the parts were sent, so comparing the result with a list checks order,
// completeness and duplicates at once.
QStringList partNames(const QList<ScriptedServer::Part>& parts) {
    QStringList names;
    for (const ScriptedServer::Part& part : parts)
        names << part.name;
    return names;
}

// Gives the body of the first part with this name. The marker text keeps a part that was not sent
// apart from one sent with an empty body.
QString partValue(const QList<ScriptedServer::Part>& parts, const QString& name) {
    for (const ScriptedServer::Part& part : parts)
        if (part.name == name)
            return QString::fromUtf8(part.body);
    return QStringLiteral("<missing>");
}

// A small real picture file for the logo slot.
QString writeLogo(const QTemporaryDir& dir) {
    // The blank in the name is deliberate input: subPartyCommission expects the upload to carry
    // "shop logo.png" unchanged. The file lives in the temporary directory, which is removed with
    // its content when `dir` is destroyed, so `dir` has to outlast the upload.
    const QString path = dir.filePath(QStringLiteral("shop logo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path);
    return path;
}

// Fills the ten inputs by label. Six get a text made from their own label with blanks around it,
// so that City receives "  City value " and a test can tell whether the form trims before sending.
// Name, mobile and code come from the caller, who can add blanks in the same way, and Pincode gets
// plain digits.
void fillSubParty(QWidget* page, const QString& name, const QString& mobile, const QString& code) {
    for (const QString& label : subPartyLabels) {
        QString value = QStringLiteral("  ") + label + QStringLiteral(" value ");
        if (label == QLatin1String("Party Name"))
            value = name;
        else if (label == QLatin1String("Mobile Number"))
            value = mobile;
        else if (label == QLatin1String("Party Code"))
            value = code;
        else if (label == QLatin1String("Pincode"))
            value = QStringLiteral("110001");
        type(find::field(page, label), value);
    }
}

// Bytes of a real PNG picture, as a server would send it.
QByteArray pictureBytes(int side, const QColor& colour, const char* format) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so no file is needed. It has to be open for writing
    // before the save, and the format must be named because a buffer has no file suffix from which
    // Qt could choose a writer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngBytes(int side, const QColor& colour) {
    return pictureBytes(side, colour, "PNG");
}

// The CRC-32 that closes every PNG chunk.
quint32 pngCrc(const QByteArray& bytes) {
    // The register starts with all bits set and is inverted again at the end, as PNG's CRC
    // requires. Starting from zero would make leading zero bytes invisible to the sum.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: the byte 0xEA in a side of 60000 would widen to
        // 0xFFFFFFEA and disturb the upper 24 bits of the register as well.
        crc ^= quint8(byte);
        // Works off one byte, lowest bit first. When the bit shifted out is 1, the polynomial is
        // mixed in, here in its bit-reversed form to suit the shift to the right.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first, whatever the machine does. For example 60000
// is 0x0000EA60 and gives the bytes 00 00 EA 60.
QByteArray bigEndian(quint32 value) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
    return out;
}

// A well-formed PNG header claiming a picture of `side` x `side` pixels, with a few bytes of data
// after it: a decoder that believed the header would ask for gigabytes.
QByteArray pngClaiming(quint32 side) {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Appends one chunk: length, type, data, CRC. The length counts the data alone, while the CRC
    // covers type and data together. With a correct CRC a decoder gets as far as the claimed size
    // instead of stopping at a broken checksum.
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        png += bigEndian(quint32(data.size())) + type + data + bigEndian(pngCrc(type + data));
    };
    // Thirteen bytes of data: four for the width, four for the height, then bit depth 8, colour
    // type 6 and three zeros for compression, filter and interlace. The explicit length of 5 is
    // needed because the literal contains zero bytes; without it the array would end after the
    // first two.
    chunk("IHDR", bigEndian(side) + bigEndian(side) + QByteArray("\x08\x06\x00\x00\x00", 5)); // 8-bit RGBA
    chunk("IDAT", QByteArray(16, '\x55'));
    return png;
}

// Lists the cards by accessible name in the page's own order, so a comparison also catches cards
// that were swapped, doubled or left behind after a reload.
QStringList cardNames(const SubFranchise* page) {
    QStringList names;
    for (const SubPartyCardView* card : page->cards())
        names << card->accessibleName();
    return names;
}

// The dialog the page asks for next, caught as it is presented.
struct PresentedDialogs {
    // The slot writes to this object through `this`, but the connection is tied to the Dialogs
    // object. An instance therefore has to stay where it was built and outlast the last dialog
    // presented. Create it before the click that opens the dialog, because earlier dialogs are not
    // recorded.
    explicit PresentedDialogs(Dialogs& dialogs) {
        QObject::connect(&dialogs, &Dialogs::presented, &dialogs,
                         [this](QDialog* dialog) { shown.append(QPointer<QDialog>(dialog)); });
    }
    // A QPointer turns null when its dialog is deleted. The tests use that to check that closing a
    // dialog also destroys it, and reading an entry afterwards stays defined.
    QList<QPointer<QDialog>> shown;
};

} // namespace

// QTest runs the private slots in order and calls a test once for each row of its `_data` partner.
// The page tests build their own server and AppFixture, so recorded requests, session values and
// snacks start afresh. Several answers scripted for one path are given out in turn, one per
// request. The server is declared before the app, and so is destroyed after it. Most steps wait
// for a condition, because requests and page updates run through the event loop.
class NetworkTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    // The twelve commission parts come from the stored records, "0" wherever a value is absent.
    void subPartyCommission_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("expected"); // general ×4, gold ×4, silver ×4; empty: nothing sent
        // Twelve values because there are three groups of four members. A refused answer and one
        // that is not JSON both count as no stored commission, and neither stops the party from
        // being added.
        const QStringList zeros(12, QStringLiteral("0"));
        QTest::newRow("no record") << QByteArray(R"({"success":false})") << zeros;
        QTest::newRow("not json") << QByteArray("<html>") << zeros;
        // Traced by group: general gives 5, 40, 60 and "0" for its null divide_by; gold is absent
        // and gives four zeros; silver is read from "silver_diamond", so 7, 30, 70 and "0" for the
        // missing divide_by. The 99 under "silver" must not turn up anywhere.
        QTest::newRow("gold missing, silver from silver_diamond, null member")
            << QByteArray(
                   R"({"success":true,"data":{"general":{"commission":"5","company_percentage":"40",)"
                   R"("customer_percentage":"60","divide_by":null},)"
                   R"("silver":{"commission":"99"},)"
                   R"("silver_diamond":{"commission":"7","company_percentage":"30","customer_percentage":"70"}}})")
            << QStringList{"5", "40", "60", "0", "0", "0", "0", "0", "7", "30", "70", "0"};
        // The commission is the number 5, not the text "5". The empty expected list is the marker
        // on which the test body takes its other branch, where no upload may go out.
        QTest::newRow("number value")
            << QByteArray(R"({"success":true,"data":{"gold":{"commission":5}}})") << QStringList{};
    }
    // Opens the form with a scripted commission record, fills it, sends it and takes the recorded
    // upload apart. The row's expected values are compared with the twelve commission parts, which
    // the user does not see or type.
    void subPartyCommission() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, expected);
        ScriptedServer server;
        server.answer(commissionPath, answer);
        server.answer(addSubPath, R"({"success":true,"message":"Sub party added successfully"})");
        AppFixture app(server.baseUrl(), {600, 900});
        // The party's id has to be in the session before the page opens, since the page asks for
        // the commission straight away and sends this id with it.
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("42"));
        auto* page = app.open<AddSubFranchise>();
        QVERIFY(app.waitFor([&] { return server.count(commissionPath) == 1; }));
        // The extra parentheses are for the preprocessor: it does not treat braces as grouping, so
        // the comma inside the pair would split the macro's argument.
        QCOMPARE(server.requests(commissionPath).first().fields(), (Fields{{"franchise_id", "42"}}));
        // The count only proves that the request arrived at the server. The pause gives the answer
        // time to reach the page, so that the form is sent with the stored commission in hand.
        QTest::qWait(50);

        QTemporaryDir dir;
        fillSubParty(page, QStringLiteral(" Corner Shop "), QStringLiteral("9800000001"),
                     QStringLiteral("SUB1"));
        // The path is set directly, past the file picker, which subPartyChecksAndRefusal covers.
        // The picture is written only now but has to exist before the button is pressed.
        page->logo().setPath(writeLogo(dir));
        QTest::mouseClick(find::button(page, QStringLiteral("Add Sub Party")), Qt::LeftButton);

        if (expected.isEmpty()) {
            // The number cannot be sent as text: nothing goes out, nothing is said, the form stays.
            QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
            // That something does not happen cannot be waited for, so a stray request or message
            // gets a fixed 100 ms to appear before the checks for none.
            QTest::qWait(100);
            QCOMPARE(server.count(addSubPath), 0);
            QVERIFY(app.snacks.isEmpty());
            QCOMPARE(find::field(page, QStringLiteral("Party Name"))->text(),
                     QStringLiteral(" Corner Shop "));
            QVERIFY(!page->logo().isEmpty());
            return;
        }
        QVERIFY(app.waitFor([&] { return server.count(addSubPath) == 1; }));
        const auto parts = server.requests(addSubPath).first().parts;
        // The upload has 25 parts in a fixed order: these twelve, then the twelve commission
        // values, then the logo. The index range used further down depends on that order.
        QStringList names = {
            "main_franchise_id", "franchise_name", "franchise_code", "address",        "city",     "state",
            "pincode",           "gst_number",     "mobile",         "contact_person", "password", "role"};
        // Builds general_commission, general_company_percentage and so on up to silver_divide_by.
        // The last group is sent under "silver_" although its values were read from
        // "silver_diamond".
        for (const char* group : {"general_", "gold_", "silver_"})
            for (const char* member :
                 {"commission", "company_percentage", "customer_percentage", "divide_by"})
                names << QLatin1String(group) + QLatin1String(member);
        names << QStringLiteral("logo");
        QCOMPARE(partNames(parts), names);
        QCOMPARE(partValue(parts, "main_franchise_id"), QStringLiteral("42"));
        // Typed as " Corner Shop " with a blank on either side; the form trims the name before
        // sending. The same holds for City, which was typed as "  City value ".
        QCOMPARE(partValue(parts, "franchise_name"), QStringLiteral("Corner Shop"));
        QCOMPARE(partValue(parts, "city"), QStringLiteral("City value"));
        QCOMPARE(partValue(parts, "role"), QStringLiteral("franchise"));
        QStringList commission;
        // Parts 12 to 23 are the commission values: twelve texts come before them and the logo
        // follows at 24. Reading by position is sound only because the names were compared in
        // order above.
        for (int i = 12; i < 24; ++i)
            commission << QString::fromUtf8(parts.at(i).body);
        QCOMPARE(commission, expected);
        // Only the file's own name is sent, without its directory and with the blank kept. The
        // type sent is the general binary one even though the file is a PNG.
        QCOMPARE(parts.last().fileName, QStringLiteral("shop logo.png"));
        QCOMPARE(parts.last().contentType, QStringLiteral("application/octet-stream"));

        // Success: the message, an empty form with no logo, and the page still open for the next one.
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.first(), QStringLiteral("✔ Sub party added successfully"));
        // The message may appear before the page has finished, so the emptied form is checked only
        // once loading has ended.
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        for (const QString& label : subPartyLabels)
            QVERIFY2(find::field(page, label)->text().isEmpty(), qPrintable(label));
        QVERIFY(page->logo().isEmpty());
        QCOMPARE(app.context().navigator().top(), page);
    }

    // The form is checked before anything is sent: every empty field says so, then the missing logo.
    void subPartyChecksAndRefusal() {
        ScriptedServer server;
        server.answer(commissionPath, R"({"success":false})");
        // The refusal's message is read as UTF-8 whatever type the server names.
        server.answer(
            addSubPath,
            ScriptedServer::Answer{R"({"success":false,"message":"Mobile number already registered — शाखा"})",
                                   "text/html"});
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<AddSubFranchise>();
        QVERIFY(app.waitFor([&] { return server.count(commissionPath) == 1; }));
        // With no user_id in the session the page still asks, and sends "0" as the id.
        QCOMPARE(server.requests(commissionPath).first().fields(), (Fields{{"franchise_id", "0"}}));
        type(find::field(page, QStringLiteral("Party Name")), QStringLiteral("   "));
        // Return in a field submits the form as the button does. The other fields are still empty
        // at this point, so their messages appear together and not just the first one.
        QTest::keyClick(find::field(page, QStringLiteral("Party Name")), Qt::Key_Return);
        QVERIFY(find::shows(page, QStringLiteral("Enter City")));
        QVERIFY(find::shows(page, QStringLiteral("Enter Password")));
        QVERIFY(!find::shows(page, QStringLiteral("Enter Party Name"))); // blanks pass

        QTemporaryDir dir;
        fillSubParty(page, QStringLiteral("Shop"), QStringLiteral("9800000001"), QStringLiteral("SUB1"));
        QTest::mouseClick(find::button(page, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        // With the fields filled, the missing logo is the only thing left to complain about. It is
        // reported as a snack and not beside a field, and the earlier field messages have to be
        // gone by then.
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.last(), QStringLiteral("⚠ Please select logo"));
        QVERIFY(!find::shows(page, QStringLiteral("Enter City")));
        QCOMPARE(server.count(addSubPath), 0);

        // Cancelling the picker keeps the chosen picture.
        const QString logo = writeLogo(dir);
        app.context().pickers().setNextFile(logo);
        // choose() is a coroutine. QCoro::waitFor runs the event loop until it has finished, so
        // the path can be read on the next line.
        QCoro::waitFor(page->logo().choose());
        app.context().pickers().setNextFile(QString());
        QCoro::waitFor(page->logo().choose());
        QCOMPARE(page->logo().path(), logo);

        QTest::mouseClick(find::button(page, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        // The first snack was the one about the missing logo, so the server's refusal has to be
        // the second. Waiting for any snack at all would be met at once by the old one.
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 2; }));
        QCOMPARE(app.snacks.last(), QStringLiteral("❌ Mobile number already registered — शाखा"));
        // A refusal leaves the text and the logo in place for another try, where a success empties
        // both.
        QCOMPARE(find::field(page, QStringLiteral("Party Name"))->text(), QStringLiteral("Shop"));
        QCOMPARE(page->logo().path(), logo);
    }

    // "data" as the object or as a list holding it fills the same fields; null shows empty.
    void detailsLoad_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("shown");
        // The members cover three kinds of value: texts, the number 3, which shows as "3", and a
        // null, which shows as an empty field.
        const QByteArray object =
            R"({"established_year":"1998","no_of_shops":3,"business_info":null,"company_specialization":"Tea","any_description":"Since ninety-eight"})";
        const QStringList filled = {"1998", "3", "", "Tea", "Since ninety-eight"};
        QTest::newRow("object") << (QByteArray(R"({"success":true,"data":)") + object + "}") << filled;
        QTest::newRow("list of one") << (QByteArray(R"({"success":true,"data":[)") + object + "]}") << filled;
        QTest::newRow("empty list") << QByteArray(R"({"success":true,"data":[]})")
                                    << QStringList(5, QString());
        // The refused answer carries the same full object as the rows above. Empty fields
        // therefore show that the success flag decides, and not a lack of data.
        QTest::newRow("refused") << QByteArray(R"({"success":false,"data":)" + object + "}")
                                 << QStringList(5, QString());
    }
    // Loads the page with one scripted answer and reads the five inputs back in the order of the
    // form's hints. The answers differ in shape, but the comparison is the same for each row.
    void detailsLoad() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, shown);
        ScriptedServer server;
        server.answer(detailsShowPath, answer);
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<AddPartyDetails>();
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 1 && !page->state().loading(); }));
        // The details are asked for with the party in the query string, unlike the commission
        // request, which carries its id as a form field.
        QCOMPARE(server.requests(detailsShowPath).first().query, QStringLiteral("party_id=7"));
        QCOMPARE(page->state().form().values.at(0), shown.at(0));
        QStringList texts;
        // The form mixes single-line inputs with multi-line boxes. find::field returns null for a
        // box, and the code below then looks for a QPlainTextEdit whose accessible name is the
        // hint. Walking the hints keeps `texts` in the order of the expected list.
        for (const QString& hint : PartyDetailsForm::hints()) {
            if (QLineEdit* edit = find::field(page, hint)) {
                texts << edit->text();
                continue;
            }
            QPlainTextEdit* box = nullptr;
            for (auto* candidate : page->findChildren<QPlainTextEdit*>())
                if (candidate->accessibleName() == hint)
                    box = candidate;
            QVERIFY2(box, qPrintable(hint));
            texts << box->toPlainText();
        }
        QCOMPARE(texts, shown);
        // Loading stays silent in every row, the refused one included: the user sees empty fields
        // and no message.
        QVERIFY(app.snacks.isEmpty());
    }

    // The save sends "insert" and the five texts as typed, in order; its outcome decides what follows.
    void detailsSave_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        // How many times the details have been read by the end: 2 when a save is followed by a
        // second read, 1 when the save failed and only the opening read took place.
        QTest::addColumn<int>("shows");
        QTest::newRow("saved") << QByteArray(R"({"success":true})") << "Saved Successfully" << 2;
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Party not found"})")
                                 << "Party not found" << 1;
        // Success has to be the boolean true. The text "true" counts as a refusal, and as no
        // message came with it the general "Error" is shown.
        QTest::newRow("refused without message") << QByteArray(R"({"success":"true"})") << "Error" << 1;
        QTest::newRow("not json") << QByteArray("<html>") << "Network Error" << 1;
    }
    // Changes two of the five inputs, saves, and checks the exact bytes sent. Then the row's
    // outcome decides: after a success the page reads the details again and closes, and after a
    // failure it stays with its input and an enabled button.
    void detailsSave() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(int, shows);
        ScriptedServer server;
        server.answer(detailsShowPath, R"({"success":true,"data":{"established_year":"2001"}})");
        server.answer(detailsSavePath, answer);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        // Opened on top of another page, a successful save closes it.
        auto* below = new QWidget;
        app.show(below);
        auto* page = new AddPartyDetails(app.context());
        app.context().navigator().push(page);
        // Tells whether the navigator has deleted the page. On the success path only this guard
        // may be used afterwards, since `page` itself is then dangling.
        QPointer<AddPartyDetails> guard(page);
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 1 && !page->state().loading(); }));
        // The blanks are expected in the request as typed: this form sends " 4 " untrimmed, unlike
        // the sub-party form.
        type(find::field(page, QStringLiteral("No of Shops")), QStringLiteral(" 4 "));
        // The boxes come in the order business info, company specialization, description, so index
        // 1 is the specialization. The count is checked first so that a changed form fails here
        // and not by filling the wrong box.
        const QList<QPlainTextEdit*> boxes = page->findChildren<QPlainTextEdit*>();
        QCOMPARE(boxes.size(), 3);
        boxes.at(1)->setPlainText(QStringLiteral("Spices\nand tea"));
        QTest::mouseClick(find::button(page, QStringLiteral("SAVE")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return server.count(detailsSavePath) == 1; }));
        const auto sent = server.requests(detailsSavePath).first();
        QCOMPARE(sent.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        // Compared byte by byte, so member order and the absence of spaces count too. The year
        // 2001 was not touched and comes from the load. In the raw string \n is a backslash and an
        // n, which is how JSON writes the line break set above.
        QCOMPARE(sent.body,
                 QByteArray(R"({"action":"insert","party_id":"7","established_year":"2001",)"
                            R"("no_of_shops":" 4 ","business_info":"",)"
                            R"("company_specialization":"Spices\nand tea","any_description":""})"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.first(), snack);
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == shows; }));
        if (shows == 2) {
            QVERIFY(app.waitFor([&] { return guard.isNull(); }));
            QCOMPARE(app.context().navigator().top(), below);
        } else {
            QVERIFY(guard);
            QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
            QCOMPARE(find::field(page, QStringLiteral("No of Shops"))->text(), QStringLiteral(" 4 "));
            QVERIFY(find::button(page, QStringLiteral("SAVE"))->isEnabled());
        }
    }

    // Opened from the side menu it is the only page: after saving it shows what was read back and stays.
    void detailsSaveAsOnlyPage() {
        ScriptedServer server;
        // The two reads get different years. Showing 1999 at the end proves that the page took
        // over the second answer and did not just keep the 2001 it already had.
        server.answer(detailsShowPath, R"({"success":true,"data":[{"established_year":"2001"}]})");
        server.answer(detailsShowPath, R"({"success":true,"data":[{"established_year":"1999"}]})");
        server.answer(detailsSavePath, R"({"success":true})");
        AppFixture app(server.baseUrl());
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("7"));
        auto* page = app.open<AddPartyDetails>();
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 1 && !page->state().loading(); }));
        // Return in a single-line input saves, with no press on SAVE.
        QTest::keyClick(find::field(page, QStringLiteral("Established Year")), Qt::Key_Return);
        QVERIFY(app.waitFor([&] { return server.count(detailsShowPath) == 2 && !page->state().loading(); }));
        QCOMPARE(app.context().navigator().top(), page);
        QCOMPARE(find::field(page, QStringLiteral("Established Year"))->text(), QStringLiteral("1999"));
    }

    // Each card line reads its member, "-" when missing or null; numbers show as received.
    void subPartyCard_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("logo");
        // City and state share one line, and the pincode arrives as a number, which is shown by
        // its digits without quotes.
        QTest::newRow("full") << QByteArray(
                                     R"({"franchise_name":"Corner","franchise_code":"C1","address":"1 Road",)"
                                     R"("city":"Pune","state":"MH","pincode":411001,"gst_number":"GST9",)"
                                     R"("mobile":"98","logo":"uploads/franchise/a.png"})")
                              << "Corner"
                              << QStringList{"Code: C1",        "Address: 1 Road", "City: Pune, MH",
                                             "Pincode: 411001", "GST: GST9",       "Mobile: 98"}
                              << "uploads/franchise/a.png";
        // A null name and a missing one both become "No Name". City and state are replaced
        // separately, so a null city beside "MH" gives "City: -, MH".
        QTest::newRow("missing and null")
            << QByteArray(R"({"franchise_name":null,"state":"MH","city":null,"logo":""})") << "No Name"
            << QStringList{"Code: -", "Address: -", "City: -, MH", "Pincode: -", "GST: -", "Mobile: -"} << "";
        QTest::newRow("nothing known")
            << QByteArray("{}") << "No Name"
            << QStringList{"Code: -", "Address: -", "City: -, -", "Pincode: -", "GST: -", "Mobile: -"} << "";
    }
    // Checks the step from record to card by itself, with no page or server. The result of the
    // parse is dereferenced directly, so each row's record has to be valid JSON.
    void subPartyCard() {
        QFETCH(QByteArray, record);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, logo);
        const SubPartyCard card = SubFranchiseState::cardOf(*json::parse(record.toStdString()));
        QCOMPARE(card.name, name);
        QCOMPARE(card.lines, lines);
        QCOMPARE(card.logo, logo);
    }

    // What the first load shows for each kind of answer.
    void subPartyFirstLoad_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("snack"); // empty: none
        // The names run against the alphabet on purpose: a list that sorted its cards would show
        // Alpha first and fail.
        QTest::newRow("two cards in order")
            << QByteArray(R"({"success":true,"data":[{"franchise_name":"Zeta"},{"franchise_name":"Alpha"}]})")
            << QStringList{"Zeta", "Alpha"} << "";
        QTest::newRow("empty list") << QByteArray(R"({"success":true,"data":[]})") << QStringList{} << "";
        QTest::newRow("refused without message")
            << QByteArray(R"({"success":false})") << QStringList{} << "No data found";
        // The list in this answer holds a party, yet no card may appear, because the text "true"
        // is not a success. The server's own message takes the place of the general one.
        QTest::newRow("refused with message")
            << QByteArray(R"({"success":"true","message":"Party not found","data":[{"franchise_name":"X"}]})")
            << QStringList{} << "Party not found";
        QTest::newRow("not json") << QByteArray("<html>") << QStringList{} << "Error fetching data";
        // A single object is not accepted here as a list of one. It is reported like an unreadable
        // answer, whereas the party details page takes both shapes.
        QTest::newRow("data not a list") << QByteArray(R"({"success":true,"data":{"franchise_name":"X"}})")
                                         << QStringList{} << "Error fetching data";
    }
    // Opens the list on one scripted answer and compares the three things the user can see: the
    // cards, the notice for an empty list and the message.
    void subPartyFirstLoad() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, cards);
        QFETCH(QString, snack);
        ScriptedServer server;
        server.answer(subListPath, answer);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("42"));
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 1 && !page->state().loading(); }));
        QCOMPARE(server.requests(subListPath).first().fields(), (Fields{{"main_franchise_id", "42"}}));
        QCOMPARE(cardNames(page), cards);
        // The notice has to be there exactly when no card is, whether the list came back empty,
        // was refused or could not be read.
        QCOMPARE(find::shows(page, QStringLiteral("No Sub Party Found")), cards.isEmpty());
        // Leaves time for a late message. The whole list of snacks is compared next, so a second
        // or unexpected one fails the row.
        QTest::qWait(50);
        QCOMPARE(app.snacks, snack.isEmpty() ? QStringList{} : QStringList{snack});
        // The records in the filled row have neither city nor state, so both halves of the line
        // fall back to a dash.
        if (!cards.isEmpty())
            QVERIFY(find::shows(page, QStringLiteral("City: -, -")));
    }

    // Three cards to a row on desktop, one on narrower windows; a width change moves the same cards.
    void subPartyGrid() {
        ScriptedServer server;
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"A"},{"franchise_name":"B"},)"
                                   R"({"franchise_name":"C"},{"franchise_name":"D"}]})");
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // Keeps the card pointers from the wide layout. Comparing them after the resize shows that
        // the cards were moved and not built anew.
        const QList<SubPartyCardView*> cards = page->cards();
        QCOMPARE(cards.size(), 4);
        // Gives the top edge of each card in page coordinates. A plain y() would be relative to
        // the card's parent and could not be compared between cards in different containers.
        auto tops = [&] {
            QList<int> result;
            for (SubPartyCardView* card : cards)
                result << card->mapTo(page, QPoint(0, 0)).y();
            return result;
        };
        QTest::qWait(50);
        QList<int> wide = tops();
        QCOMPARE(wide.at(1), wide.at(0));
        QCOMPARE(wide.at(2), wide.at(0));
        QVERIFY(wide.at(3) > wide.at(0));
        // The ratio is checked in whole numbers, with 2 added for rounding. At a height of 200 the
        // limit is 602: a width of 300 gives 600 and passes, 301 gives 602 and fails.
        QVERIFY(cards.at(0)->width() * 2 < cards.at(0)->height() * 3 + 2); // not wider than 1.5 : 1
        app.resize(600);
        QTest::qWait(50);
        QCOMPARE(page->cards(), cards);
        const QList<int> narrow = tops();
        // Tops that strictly grow from card to card mean that no two share a row.
        for (int i = 1; i < narrow.size(); ++i)
            QVERIFY(narrow.at(i) > narrow.at(i - 1));
        QCOMPARE(cards.at(0)->width(), cards.at(1)->width());
    }

    // Reloads by F5 and by the pull: a failure keeps the cards, a refusal empties the list.
    void subPartyReloads() {
        ScriptedServer server;
        // Three answers for three loads: a good list, something unreadable, a refusal. The second
        // has to leave the card of the first in place, so that the third has something to clear.
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"Corner","logo":""}]})");
        server.answer(subListPath, "<html>");
        server.answer(subListPath, R"({"success":false})");
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QCOMPARE(server.requests(subListPath).first().fields(), (Fields{{"main_franchise_id", "0"}}));
        QCOMPARE(cardNames(page), QStringList{"Corner"});

        QCOMPARE(page->cards().first()->viewLogo().accessibleName(), QStringLiteral("View Logo, Corner"));
        // An empty logo has nothing to show.
        QTest::mouseClick(&page->cards().first()->viewLogo(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.last(), QStringLiteral("No logo available"));

        QTest::keyClick(page->cards().first(), Qt::Key_F5);
        // Both conditions are needed. The count alone is met before the page has dealt with the
        // answer, and loading alone can still be false from the previous load.
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 2 && !page->state().loading(); }));
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 2; }));
        QCOMPARE(app.snacks.last(), QStringLiteral("Error fetching data"));
        QCOMPARE(cardNames(page), QStringList{"Corner"});
        // The user sees only the general message; the cause goes to the log behind this prefix.
        QVERIFY(app.logged(QStringLiteral("Fetch Error: ")));

        // Starts the reload that a pull would start, without playing the drag itself.
        page->findChild<PullToRefresh*>()->trigger();
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 3 && !page->state().loading(); }));
        QVERIFY(app.waitFor([&] { return app.snacks.size() == 3; }));
        QCOMPARE(app.snacks.last(), QStringLiteral("No data found"));
        QVERIFY(find::shows(page, QStringLiteral("No Sub Party Found")));
        QVERIFY(cardNames(page).isEmpty());
    }

    // F5 reloads the page whatever has the focus: here an empty list, with the focus on the add
    // button outside the pulled column.
    void f5ReloadsAnEmptyListFromAnywhere() {
        ScriptedServer server;
        server.answer(subListPath, R"({"success":true,"data":[]})");
        server.answer(subListPath, R"({"success":true,"data":[{"franchise_name":"Corner","logo":""}]})");
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("No Sub Party Found")));
        // The search takes visible buttons only, as the page has an "Add Sub Party" button for the
        // desktop header and another for narrow windows.
        QAbstractButton* add = nullptr;
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->accessibleName() == QLatin1String("Add Sub Party"))
                add = button;
        QVERIFY(add);
        add->setFocus();
        // Makes sure of the test's premise. If the focus were inside the pulled column, that
        // column could take the key itself and the test would say nothing about the rest of the
        // page.
        QVERIFY(!page->findChild<PullToRefresh*>()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QVERIFY(app.waitFor([&] { return server.count(subListPath) == 2 && !page->state().loading(); }));
        QCOMPARE(cardNames(page), QStringList{"Corner"});
    }

    // "View Logo" shows the picture from the backend in the "Franchise Logo" dialog; "Close" closes it.
    void subPartyLogoDialog() {
        // The picture cache belongs to the class and outlives a page. Emptying it makes the
        // picture come from this test's server, which the request count below relies on.
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(
            subListPath,
            R"({"success":true,"data":[{"franchise_name":"Corner","logo":"uploads/franchise/c.png"}]})");
        // The record holds a relative path without a leading slash, and the picture is expected
        // below /API/ on the same server.
        server.answer(QStringLiteral("/API/uploads/franchise/c.png"),
                      ScriptedServer::Answer{pngBytes(40, Qt::red), "image/png"});
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        PresentedDialogs dialogs(app.context().dialogs());
        QTest::mouseClick(&page->cards().first()->viewLogo(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !dialogs.shown.isEmpty(); }));
        QPointer<QDialog> dialog = dialogs.shown.first();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Franchise Logo"));
        auto* picture = dialog->findChild<WebPicture*>();
        QVERIFY(picture);
        // The frame has a fixed size of 200 by 200, while the pixmap keeps the 40 by 40 of the
        // picture sent. The two are checked separately because drawing it larger must not replace
        // the loaded picture.
        QCOMPARE(picture->size(), QSize(200, 200));
        QVERIFY(app.waitFor([&] { return picture->state() == WebPicture::State::Loaded; }));
        QCOMPARE(picture->pixmap().size(), QSize(40, 40));
        QCOMPARE(server.count(QStringLiteral("/API/uploads/franchise/c.png")), 1);
        QVERIFY(app.snacks.isEmpty());
        QTest::mouseClick(find::button(dialog, QStringLiteral("Close")), Qt::LeftButton);
        // Waits for the deletion and not just for the dialog to hide, so a closed dialog that
        // stayed in memory would fail.
        QVERIFY(app.waitFor([&] { return dialog.isNull(); }));
    }

    // Both add buttons open the form on top; coming back does not load the list again.
    void subPartyAddButtons_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop header button") << 1280;
        QTest::newRow("floating button") << 600;
    }
    // Finds the one visible add button at the row's width, opens the form with it and goes back.
    // Both buttons carry the same accessible name, so visibility has to tell them apart.
    void subPartyAddButtons() {
        QFETCH(int, width);
        ScriptedServer server;
        server.answer(subListPath, R"({"success":true,"data":[]})");
        server.answer(commissionPath, R"({"success":false})");
        AppFixture app(server.baseUrl(), {width, 900});
        auto* page = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QAbstractButton* add = nullptr;
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            if (button->accessibleName() == QLatin1String("Add Sub Party") && button->isVisible())
                add = add ? nullptr : button; // exactly one shows
        QVERIFY(add);
        // Checks that the right one of the two shows: the floating button is a QToolButton and the
        // header's is not. The widths 600 and 1280 lie on either side of the 801 used here.
        QCOMPARE(add->inherits("QToolButton"), width < 801);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(qobject_cast<AddSubFranchise*>(app.context().navigator().top()));
        QVERIFY(app.context().navigator().goBack());
        QCOMPARE(app.context().navigator().top(), page);
        // Time for an unwanted second load to reach the server before the count is read.
        QTest::qWait(50);
        QCOMPARE(server.count(subListPath), 1);
    }

    // Through the real backend: a sub-party added on the form, with its logo, shows after a refresh.
    void subPartyRoundTrip() {
        WebPicture::clearCache();
        // Declared before the app so that it is destroyed after it: the pages are gone by the time
        // the backend goes away.
        BackendProcess backend;
        AppFixture app(backend.baseUrl(), {1280, 900});
        QVERIFY(app.logInAsDemoParty());
        auto* list = app.open<SubFranchise>();
        QVERIFY(app.waitFor([&] { return !list->state().loading(); }));
        // The backend may already hold sub-parties for the demo party, so the test counts from
        // what it finds and expects one more.
        const qsizetype before = list->state().franchises().size();

        QTest::mouseClick(find::button(list, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        auto* form = qobject_cast<AddSubFranchise*>(app.context().navigator().top());
        QVERIFY(form);
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("round trip.png"));
        QFile file(logo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The size of 24 by 24 is the picture's mark: the same size is expected at the end from
        // the picture that comes back. Closing the file flushes it to disk before the form reads
        // it for the upload.
        file.write(pngBytes(24, Qt::blue));
        file.close();
        fillSubParty(form, QStringLiteral("Round Trip Stores"), QStringLiteral("9700000123"),
                     QStringLiteral("RT123"));
        form->logo().setPath(logo);
        QTest::mouseClick(find::button(form, QStringLiteral("Add Sub Party")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QVERIFY2(app.snacks.last().startsWith(QStringLiteral("✔ ")), qPrintable(app.snacks.last()));

        QVERIFY(app.context().navigator().goBack());
        QCOMPARE(app.context().navigator().top(), list);
        QCOMPARE(list->state().franchises().size(), before); // nothing reloads on return
        QTest::keyClick(list->findChild<PullToRefresh*>(), Qt::Key_F5);
        QVERIFY(app.waitFor([&] { return list->state().franchises().size() == before + 1; }));
        QVERIFY(app.waitFor([&] { return find::shows(list, QStringLiteral("Code: RT123")); }));
        // The new card is looked up by name, since its place among the parties already there is
        // not known.
        SubPartyCardView* card = nullptr;
        for (SubPartyCardView* each : list->cards())
            if (each->accessibleName() == QLatin1String("Round Trip Stores"))
                card = each;
        QVERIFY(card);

        PresentedDialogs dialogs(app.context().dialogs());
        QTest::mouseClick(&card->viewLogo(), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !dialogs.shown.isEmpty(); }));
        QPointer<QDialog> dialog = dialogs.shown.first();
        auto* picture = dialog->findChild<WebPicture*>();
        QVERIFY(picture);
        // Waits only for loading to end, whichever way it ends. A failed picture then shows at
        // once in the comparison that follows instead of as a timeout.
        QVERIFY(app.waitFor([&] { return picture->state() != WebPicture::State::Loading; }));
        QCOMPARE(picture->state(), WebPicture::State::Loaded);
        QCOMPARE(picture->pixmap().size(), QSize(24, 24));
        QTest::mouseClick(find::button(dialog, QStringLiteral("Close")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return dialog.isNull(); }));
    }

    // The details grid keeps the record's own order, leaves out the fourteen and captions what it knows.
    void profileDetails_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("cells"); // caption=value
        // A known member gets its caption, and an unknown one appears under its own name, as
        // shop_type does here.
        QTest::newRow("own names and captions") << QByteArray(R"({"city":"Pune","shop_type":"Retail"})")
                                                << QStringList{"City=Pune", "shop_type=Retail"};
        // A null value shows as the text "null" in the grid, where a sub-party card would show a
        // dash. Person Name is the caption for contactpersonname and Franchise Name the one for
        // name.
        QTest::newRow("record order, null as null")
            << QByteArray(R"({"status":null,"gst_number":12,"contactpersonname":"Ravi","name":"Corner",)"
                          R"("address":"1 Road","state":"MH","pincode":"411001","email":"a@b.in"})")
            << QStringList{"status=null",    "GST Number=12", "Person Name=Ravi", "Franchise Name=Corner",
                           "Address=1 Road", "State=MH",      "Pincode=411001",   "email=a@b.in"};
        // The fourteen are left out whether they hold a value or null. City is added so that the
        // row also shows the rest of the record coming through. Note that franchise_name is hidden
        // while name, in the row above, is not.
        QTest::newRow("all fourteen hidden")
            << QByteArray(
                   R"({"id":3,"password":null,"role":"franchise","created_at":"x","updated_at":"y",)"
                   R"("franchise_code":"K","franchise_name":"A","mobile":"9","logo":"l.png","panimage":"p",)"
                   R"("aadharimage":"a","pannumber":"P1","aadharnumber":"A1","main_franchise_id":null,)"
                   R"("city":"Goa"})")
            << QStringList{"City=Goa"};
    }
    // Joins caption and value into one text per cell, so a single list comparison covers content,
    // order and left-out members.
    void profileDetails() {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, cells);
        QStringList shown;
        for (const ProfileDetail& detail : FranchiseProfileState::details(*json::parse(record.toStdString())))
            shown << detail.caption + QLatin1Char('=') + detail.value;
        QCOMPARE(shown, cells);
    }

    // A picture member counts only when it is a real text: not missing, null, empty or "null" in any case.
    void profilePictureRule_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QByteArray("{}") << "";
        QTest::newRow("null") << QByteArray(R"({"logo":null})") << "";
        QTest::newRow("empty") << QByteArray(R"({"logo":""})") << "";
        QTest::newRow("NULL text") << QByteArray(R"({"logo":"NULL"})") << "";
        QTest::newRow("nUlL text") << QByteArray(R"({"logo":"nUlL"})") << "";
        // The path is returned as stored, relative or complete; turning it into an address on the
        // server is not part of this function.
        QTest::newRow("relative") << QByteArray(R"({"logo":"uploads/a.png"})") << "uploads/a.png";
        QTest::newRow("address") << QByteArray("{\"logo\":\"https://cdn.example/a.png\"}")
                                 << "https://cdn.example/a.png";
    }
    void profilePictureRule() {
        QFETCH(QByteArray, record);
        QFETCH(QString, path);
        QCOMPARE(FranchiseProfileState::picturePath(*json::parse(record.toStdString()), "logo"), path);
    }

    // A document row needs its number; it opens a picture only when the picture member counts.
    void profileDocuments_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("rows"); // title|number|picture
        // The PAN card comes first although the record names the Aadhar members first: the order
        // of rows is fixed and does not follow the record, unlike the details grid.
        QTest::newRow("both")
            << QByteArray(
                   R"({"aadharnumber":"1234","aadharimage":"uploads/a.png","pannumber":"P1","panimage":"/uploads/p.png"})")
            << QStringList{"PAN Card|P1|/uploads/p.png", "Aadhar Card|1234|uploads/a.png"};
        // Shows both halves of the rule in one record: the PAN row disappears despite its picture
        // because its number is null, and the Aadhar row stays without its picture because it has
        // a number.
        QTest::newRow("null number hides the row")
            << QByteArray(
                   R"({"pannumber":null,"panimage":"uploads/p.png","aadharnumber":"1234","aadharimage":""})")
            << QStringList{"Aadhar Card|1234|"};
        QTest::newRow("picture of text null")
            << QByteArray(R"({"pannumber":"P1","panimage":"Null"})") << QStringList{"PAN Card|P1|"};
        QTest::newRow("none") << QByteArray(R"({"panimage":"uploads/p.png"})") << QStringList{};
    }
    void profileDocuments() {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, rows);
        QStringList shown;
        for (const ProfileDocument& row :
             FranchiseProfileState::documents(*json::parse(record.toStdString())))
            shown << row.title + QLatin1Char('|') + row.number + QLatin1Char('|') + row.picture;
        QCOMPARE(shown, rows);
    }

    // The amount is shown as received, so the text "20.50" keeps its final zero, and a missing or
    // null amount counts as 0. A date is read with either a blank or a T before the time and
    // turned to day-month-year, so 2024-03-05 becomes 05-03-2024. A date that cannot be read is
    // shown unchanged.
    void profileWalletTile_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("joined");
        QTest::newRow("number and date-time")
            << QByteArray(R"({"franchise_amount":150,"created_at":"2024-03-05 10:00:00"})") << "150 Points"
            << "Joined: 05-03-2024";
        QTest::newRow("text amount")
            << QByteArray(R"({"franchise_amount":"20.50","created_at":"2024-12-31T23:59:00"})")
            << "20.50 Points"
            << "Joined: 31-12-2024";
        QTest::newRow("missing") << QByteArray("{}") << "0 Points"
                                 << "Joined: -";
        QTest::newRow("unreadable date")
            << QByteArray(R"({"franchise_amount":null,"created_at":"soon"})") << "0 Points"
            << "Joined: soon";
    }
    void profileWalletTile() {
        QFETCH(QByteArray, record);
        QFETCH(QString, points);
        QFETCH(QString, joined);
        const Json wallet = *json::parse(record.toStdString());
        QCOMPARE(FranchiseProfileState::points(wallet), points);
        QCOMPARE(FranchiseProfileState::joined(wallet), joined);
    }

    // Failed loads say why, and before any good load the page has nothing to show.
    void profileFailures_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        // The body alone would pass as a success, so this row shows that the HTTP status is looked
        // at first.
        QTest::newRow("server error")
            << QByteArray(R"({"success":true,"franchise":{}})") << 500 << "Server error: 500";
        QTest::newRow("refused") << QByteArray(R"({"success":false})") << 200 << "No data found";
        QTest::newRow("refused with message")
            << QByteArray(R"({"success":"true","message":"Party not found"})") << 200 << "Party not found";
        // The message names the status and quotes the body, so an error page sent with status 200
        // can be recognised.
        QTest::newRow("not json") << QByteArray("<html>") << 200
                                  << "Error: Unreadable answer from server (HTTP 200): <html>";
        // Both members have the wrong shape here, and only "franchise" is reported. The wallet's
        // shape gets its own message in the next row, where the franchise is a proper object.
        QTest::newRow("franchise not an object")
            << QByteArray(R"({"success":true,"franchise":[],"wallet":[]})") << 200
            << "Error: \"franchise\" is not an object";
        QTest::newRow("wallet not a list") << QByteArray(R"({"success":true,"franchise":{},"wallet":{}})")
                                           << 200 << "Error: \"wallet\" is not a list";
    }
    // Opens the profile on one bad answer. Comparing the whole list of snacks requires exactly one
    // message, and the page must end up with its notice instead of an endless progress indicator.
    void profileFailures() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, snack);
        ScriptedServer server;
        ScriptedServer::Answer reply{answer};
        reply.status = status;
        server.answer(profilePath, reply);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return server.count(profilePath) == 1 && !page->state().loading(); }));
        QCOMPARE(server.requests(profilePath).first().query, QStringLiteral("id=5"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks, QStringList{snack});
        QVERIFY(find::shows(page, QStringLiteral("No Profile Data Available")));
    }

    // Without a party nothing is asked for and the progress indicator stays.
    void profileWithoutParty() {
        ScriptedServer server;
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<FranchiseProfile>();
        // No request is expected that could be waited for, so a fixed pause gives a wrong one time
        // to arrive. Requests are then counted over all paths, not just the profile's.
        QTest::qWait(100);
        QVERIFY(page->state().loading());
        QCOMPARE(server.requests().size(), 0);
        QVERIFY(!find::shows(page, QStringLiteral("No Profile Data Available")));
    }

    // A shown profile: header, grid, wallet and documents; a "null" logo fetches nothing; a failed
    // reload keeps what was shown; the viewer says so when the picture cannot be had.
    void profileShown() {
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(
            profilePath,
            R"({"success":true,"franchise":{"id":5,"franchise_name":"Corner","franchise_code":"K1",)"
            R"("mobile":"98","city":"Pune","shop_type":"Retail","logo":"nUlL","pannumber":"ABCDE1234F",)"
            R"("panimage":"/uploads/pan.png","aadharnumber":"1234","aadharimage":""},)"
            R"("wallet":[{"franchise_amount":150,"created_at":"2024-03-05 10:00:00"}]})");
        // The second answer for the same path, given to the reload further down.
        server.answer(profilePath, ScriptedServer::Answer{"oops", "text/plain", 503});
        server.answer(QStringLiteral("/API/uploads/pan.png"),
                      ScriptedServer::Answer{"missing", "text/plain", 404});
        AppFixture app(server.baseUrl(), {1280, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        for (const char* text :
             {"Corner", "Code: K1", "Mobile: 98", "Pune", "shop_type", "Retail", "150 Points",
              "Joined: 05-03-2024", "PAN Card", "ABCDE1234F", "Aadhar Card", "1234"})
            QVERIFY2(find::shows(page, QString::fromUtf8(text)), text);
        // The lookup compares whole texts, so "Code: K1" in the header does not count as "K1". A
        // hit would mean that the hidden member franchise_code had slipped into the grid.
        QVERIFY(!find::shows(page, QStringLiteral("K1"))); // the code is in the header only
        QCOMPARE(page->logo().state(), WebPicture::State::Empty);
        QCOMPARE(server.requests().size(), 1); // a "null" logo asks for nothing
        QVERIFY(find::button(page, QStringLiteral("Logout")));
        // A document row is named with the number it shows; one without a picture is no button.
        QVERIFY(!find::button(page, QStringLiteral("View Aadhar Card, 1234")));

        // A failed reload keeps the page as it was.
        page->findChild<PullToRefresh*>()->trigger();
        QVERIFY(app.waitFor([&] { return server.count(profilePath) == 2 && !page->state().loading(); }));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        QCOMPARE(app.snacks.last(), QStringLiteral("Server error: 503"));
        QVERIFY(find::shows(page, QStringLiteral("Corner")));

        PresentedDialogs dialogs(app.context().dialogs());
        QTest::mouseClick(find::button(page, QStringLiteral("View PAN Card, ABCDE1234F")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !dialogs.shown.isEmpty(); }));
        // A document opens in the PictureViewer, not in a plain dialog like the sub-party logo;
        // the cast gives null for anything else.
        auto* viewer = qobject_cast<PictureViewer*>(dialogs.shown.first().data());
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("PAN Card"));
        QVERIFY(app.waitFor([&] { return viewer->state() == WebPicture::State::Failed; }));
        QVERIFY(find::shows(viewer, QStringLiteral("Unable to load image")));
        // One request in total: the picture is not fetched before the row is pressed, and a
        // failure is not followed by another try.
        QCOMPARE(server.count(QStringLiteral("/API/uploads/pan.png")), 1);
        QPointer<PictureViewer> guard(viewer);
        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(app.waitFor([&] { return guard.isNull(); }));

        // The Logout button found on the wide page has to be gone after narrowing, so it belongs
        // to the desktop layout only.
        app.resize(600);
        QVERIFY(!find::button(page, QStringLiteral("Logout")));
    }

    // The header's logo: a picture that loads fills the circle; one that fails gives way to the
    // shop-front sign and is logged with its address. Only the upload formats are decoded, known by
    // their first bytes whatever type the server names, and a header's size is believed only up to
    // a cap.
    void profileLogo_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("loads");
        const QByteArray png = pngBytes(30, Qt::yellow);
        const QByteArray jpeg = pictureBytes(64, Qt::yellow, "JPEG");
        QTest::newRow("loads") << 200 << png << QByteArray("image/png") << true;
        // The body is a good PNG, so the failure can only come from the 404.
        QTest::newRow("missing on the server") << 404 << png << QByteArray("image/png") << false;
        QTest::newRow("JPEG named PNG") << 200 << jpeg << QByteArray("image/png") << true;
        // Qt writes no GIF: the smallest one, a single pixel.
        const QByteArray gif = QByteArray::fromHex(
            "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
        QTest::newRow("GIF") << 200 << gif << QByteArray("image/gif") << true;
        QTest::newRow("BMP") << 200 << pictureBytes(30, Qt::red, "BMP") << QByteArray("image/bmp") << true;
        QTest::newRow("WebP") << 200 << pictureBytes(30, Qt::red, "WEBP") << QByteArray("image/webp") << true;
        QTest::newRow("TIFF") << 200 << pictureBytes(30, Qt::red, "TIFF") << QByteArray("image/tiff") << true;
        QTest::newRow("SVG") << 200
                             << QByteArray(
                                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
                                    R"(<rect width="30" height="30" fill="red"/></svg>)")
                             << QByteArray("image/svg+xml") << false;
        // The type claims PNG but the bytes are an ICO. Together with the JPEG named PNG this
        // shows the rule from both sides: the name neither admits a picture nor keeps one out.
        QTest::newRow("icon of another plugin")
            << 200 << pictureBytes(30, Qt::red, "ICO") << QByteArray("image/png") << false;
        // At four bytes a pixel 60,000 by 60,000 comes to 14.4 billion bytes. The next row claims
        // far less, 8,001 by 8,001 or about 256 million bytes, and has to be refused as well.
        QTest::newRow("PNG claiming 60,000 px a side")
            << 200 << pngClaiming(60000) << QByteArray("image/png") << false;
        QTest::newRow("PNG claiming 8,001 px a side")
            << 200 << pngClaiming(8001) << QByteArray("image/png") << false;
        // The first 200 bytes end before enough has arrived to show, so this counts as a failure,
        // while the next row loses only its last 40 bytes and still loads.
        QTest::newRow("JPEG cut after its header")
            << 200 << jpeg.left(200) << QByteArray("image/jpeg") << false;
        // Cut in its data it shows what arrived, as a browser does; the rest is grey.
        QTest::newRow("JPEG cut in its data")
            << 200 << jpeg.left(jpeg.size() - 40) << QByteArray("image/jpeg") << true;
    }
    // Serves the row's bytes as the logo and checks the outcome in three places that have to
    // agree: the picture's state, what the header shows and the log.
    void profileLogo() {
        QFETCH(int, status);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        QFETCH(bool, loads);
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(profilePath,
                      R"({"success":true,"franchise":{"logo":"/uploads/shop.png"},"wallet":[]})");
        ScriptedServer::Answer picture{bytes, type};
        picture.status = status;
        server.answer(QStringLiteral("/API/uploads/shop.png"), picture);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // The record holds nothing but a logo, so the header falls back to "Franchise" for the
        // name and "N/A" for the code.
        QVERIFY(find::shows(page, QStringLiteral("Franchise")));
        QVERIFY(find::shows(page, QStringLiteral("Code: N/A")));
        QVERIFY(app.waitFor([&] { return page->logo().state() != WebPicture::State::Loading; }));
        QCOMPARE(page->logo().state(), loads ? WebPicture::State::Loaded : WebPicture::State::Failed);
        QCOMPARE(page->logo().isVisible(), loads);
        // Counts the visible signs instead of looking for one: together with the check on the
        // picture this requires exactly one of the two to show, and a doubled sign would fail too.
        int signs = 0;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->accessibleName() == QLatin1String("Logo") && label->isVisible())
                ++signs;
        QCOMPARE(signs, loads ? 0 : 1);
        // Compared with the negated flag, so it demands the entry for a failure and forbids it for
        // a success. The base address already ends in a slash, hence no slash before "API".
        QCOMPARE(app.logged(QStringLiteral("Logo Loading Failed: ") + server.baseUrl() +
                            QStringLiteral("API/uploads/shop.png")),
                 !loads);
    }

    // Reset Password and Logout open their screens on top of the profile.
    void profileNavigation() {
        ScriptedServer server;
        server.answer(profilePath, R"({"success":true,"franchise":{"franchise_name":"Corner"},"wallet":[]})");
        AppFixture app(server.baseUrl(), {1280, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("No records found")));
        QTest::mouseClick(find::button(page, QStringLiteral("Reset Password")), Qt::LeftButton);
        QCOMPARE(app.context().navigator().depth(), 2);
        // Compared by class name, so this test does not need the declaration of the screen.
        // QCOMPARE compares such character pointers as text.
        QCOMPARE(app.context().navigator().top()->metaObject()->className(), "ForgotPassword");
        QVERIFY(app.context().navigator().goBack());
        QTest::mouseClick(find::button(page, QStringLiteral("Logout")), Qt::LeftButton);
        QCOMPARE(app.context().navigator().depth(), 2);
        QCOMPARE(app.context().navigator().top()->metaObject()->className(), "Login");
        // Pressing Logout only opens the login screen; the user's id is still in the session
        // afterwards.
        QCOMPARE(app.context().session().readOr(QStringLiteral("user_id"), {}), QStringLiteral("5"));
    }

    // The viewer loads a document picture, fitted whole, and zooms from the keyboard and the wheel.
    void pictureViewer() {
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(QStringLiteral("/API/uploads/doc.png"),
                      ScriptedServer::Answer{pngBytes(300, Qt::green), "image/png"});
        AppFixture app(server.baseUrl(), {1280, 900});
        // Built directly, without a profile page. The main window is its parent, and the viewer
        // later has to follow that window's size.
        auto* viewer = new PictureViewer(app.context().api().mediaLoader(), QStringLiteral("uploads/doc.png"),
                                         QStringLiteral("PAN Card"), &app.window());
        QPointer<PictureViewer> guard(viewer);
        // open() returns at once, where exec() would block the test in its own event loop.
        viewer->open();
        QVERIFY(app.waitFor([&] { return viewer->state() == WebPicture::State::Loaded; }));
        QCOMPARE(viewer->accessibleName(), QStringLiteral("PAN Card"));
        QCOMPARE(viewer->picture().pixmap().size(), QSize(300, 300));
        // The size was announced, so the bar showed the whole of it.
        QCOMPARE(viewer->progress().value(), 100);
        // The size at the smallest zoom is the yardstick for the steps below. Equal width and
        // height show that the square picture was not distorted to fill the wider window.
        const QSize fitted = viewer->picture().size();
        QVERIFY(fitted.width() > 300); // fitted to the window, which is larger
        QCOMPARE(fitted.width(), fitted.height());
        for (const char* name : {"Close", "Zoom in", "Zoom out", "Fit to screen"})
            QVERIFY2(find::button(viewer, QString::fromUtf8(name)), name);

        QTest::keyClick(viewer, Qt::Key_Plus);
        QCOMPARE(viewer->zoom(), 1.25);
        // The zoom multiplies the fitted size, not the picture's own 300 pixels, and the result is
        // cut to a whole number: a fitted width of 701 would give 876.
        QCOMPARE(viewer->picture().width(), int(fitted.width() * 1.25));
        QTest::keyClick(viewer, Qt::Key_Minus);
        QTest::keyClick(viewer, Qt::Key_Minus); // not below the fit
        QCOMPARE(viewer->zoom(), PictureViewer::minZoom);
        // More steps than the range needs; the equality below then shows that the zoom stops at
        // its maximum instead of passing it.
        for (int i = 0; i < 20; ++i)
            viewer->zoomIn();
        QCOMPARE(viewer->zoom(), PictureViewer::maxZoom);
        QTest::keyClick(viewer, Qt::Key_0);
        QCOMPARE(viewer->zoom(), PictureViewer::minZoom);
        // The wheel goes to the widget around the picture, which is where the zoom is handled.
        QWidget* view = viewer->picture().parentWidget();
        // An angle of 120 is one notch of an ordinary mouse wheel, and one notch is expected to do
        // the same as one press of the plus key.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(viewer->zoom(), 1.25);

        // The viewer follows the window; the picture is fitted again.
        QTest::keyClick(viewer, Qt::Key_0);
        app.resize(700, 600);
        QVERIFY(app.waitFor([&] { return viewer->size() == app.window().size(); }));
        QVERIFY(app.waitFor([&] { return viewer->picture().height() < fitted.height(); }));
        QCOMPARE(viewer->picture().width(), viewer->picture().height());

        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
        // The viewer may or may not have been deleted by closing. The guard is null if it was, and
        // deleting a null pointer does nothing; otherwise the viewer is freed here, before the app
        // goes.
        delete guard.data();
    }
};

// Supplies main(), which creates the application object and runs the tests. The class with
// Q_OBJECT is declared in a source file, so its generated code has to be included at the end,
// after the class is complete.
QTEST_MAIN(NetworkTests)
#include "network_tests.moc"
