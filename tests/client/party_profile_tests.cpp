// The party profile: its details grid, documents, wallet, failures, logo and navigation, and the
// picture viewer its documents open.
#include "network_test_support.h"
#include "screens/network/franchise_profile.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "widgets/picture_viewer.h"
#include "widgets/pull_refresh.h"
#include "widgets/web_picture.h"

#include <QApplication>
#include <QProgressBar>
#include <QWheelEvent>

namespace {

// The CRC-32 that closes every PNG chunk.
quint32 pngCrc(const QByteArray& bytes) {
    // Works bit by bit from the lowest bit, with all ones at the start and an inversion at the
    // end. Empty input gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Where char is signed, a byte such as 0x89 would be widened with ones and spoil the upper
        // 24 bits; the cast keeps it to its eight.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first, whatever the machine does. 60000 is 0xEA60
// and comes out as 00 00 EA 60.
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
    const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
        // The length counts the data alone, while the checksum covers type and data. For IHDR the
        // length is 4 + 4 + 5 = 13. With a wrong checksum a decoder could reject the file before
        // it looked at the size, and the test would prove nothing about the size.
        png += bigEndian(quint32(data.size())) + type + data + bigEndian(pngCrc(type + data));
    };
    // The length 5 has to be given: built from the literal alone, the array would end at the first
    // zero byte and hold just two.
    chunk("IHDR", bigEndian(side) + bigEndian(side) + QByteArray("\x08\x06\x00\x00\x00", 5)); // 8-bit RGBA
    chunk("IDAT", QByteArray(16, '\x55'));
    return png;
}

} // namespace

// Covers the profile from the inside out. The first tests call static functions of
// FranchiseProfileState on parsed records, without a page or a server; the next ones open the page
// against scripted answers; the last opens the picture viewer on its own. WebPicture keeps a cache
// for the whole program, so a test that depends on a picture being fetched clears it first. Page
// tests write the user id to the session before opening the page, because without it no request is
// made.
class PartyProfileTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepareApplication(); }

    // The details grid keeps the record's own order, leaves out the fourteen and captions what it knows.
    void profileDetails_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("cells"); // caption=value
        // "city" has a caption of its own, whereas a member without one, such as "shop_type", is
        // shown under its raw name.
        QTest::newRow("own names and captions") << QByteArray(R"({"city":"Pune","shop_type":"Retail"})")
                                                << QStringList{"City=Pune", "shop_type=Retail"};
        // The members come in no sorted order, so a parser or container that sorted them would
        // fail here. A null is kept and shown as the word "null", and the number 12 as "12".
        QTest::newRow("record order, null as null")
            << QByteArray(R"({"status":null,"gst_number":12,"contactpersonname":"Ravi","name":"Corner",)"
                          R"("address":"1 Road","state":"MH","pincode":"411001","email":"a@b.in"})")
            << QStringList{"status=null",    "GST Number=12", "Person Name=Ravi", "Franchise Name=Corner",
                           "Address=1 Road", "State=MH",      "Pincode=411001",   "email=a@b.in"};
        // "franchise_name" is among the hidden members, while "name" in the row above is shown as
        // "Franchise Name": the two are separate. City is the fifteenth member and the only one
        // left, which shows that the grid still works.
        QTest::newRow("all fourteen hidden")
            << QByteArray(
                   R"({"id":3,"password":null,"role":"franchise","created_at":"x","updated_at":"y",)"
                   R"("franchise_code":"K","franchise_name":"A","mobile":"9","logo":"l.png","panimage":"p",)"
                   R"("aadharimage":"a","pannumber":"P1","aadharnumber":"A1","main_franchise_id":null,)"
                   R"("city":"Goa"})")
            << QStringList{"City=Goa"};
    }
    void profileDetails() {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, cells);
        QStringList shown;
        // The parse result is used without a check, so each record in the rows must be valid JSON.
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
        QTest::newRow("relative") << QByteArray(R"({"logo":"uploads/a.png"})") << "uploads/a.png";
        QTest::newRow("address") << QByteArray("{\"logo\":\"https://cdn.example/a.png\"}")
                                 << "https://cdn.example/a.png";
    }
    void profilePictureRule() {
        QFETCH(QByteArray, record);
        QFETCH(QString, path);
        // The path comes back just as the record has it: a relative one is not completed here, and
        // a full address is not changed.
        QCOMPARE(FranchiseProfileState::picturePath(*json::parse(record.toStdString()), "logo"), path);
    }

    // A document row needs its number; it opens a picture only when the picture member counts.
    void profileDocuments_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("rows"); // title|number|picture
        // The record names the Aadhar members first, yet the PAN row is expected first: the order
        // is fixed, unlike that of the details grid.
        QTest::newRow("both")
            << QByteArray(
                   R"({"aadharnumber":"1234","aadharimage":"uploads/a.png","pannumber":"P1","panimage":"/uploads/p.png"})")
            << QStringList{"PAN Card|P1|/uploads/p.png", "Aadhar Card|1234|uploads/a.png"};
        // The two halves show the rule from both sides: a picture without a number gives no row,
        // while a number without a picture gives a row whose last part is empty, "Aadhar
        // Card|1234|".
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
        // Each row is flattened to one text with bars between its parts, so a failed comparison
        // names the part that differs.
        for (const ProfileDocument& row :
             FranchiseProfileState::documents(*json::parse(record.toStdString())))
            shown << row.title + QLatin1Char('|') + row.number + QLatin1Char('|') + row.picture;
        QCOMPARE(shown, rows);
    }

    // The tile's two lines come from one wallet record. An amount sent as text is shown as sent,
    // so "20.50" keeps its last zero, and a missing or null amount counts as 0. Dates are turned
    // round from 2024-03-05 to 05-03-2024, with a space or a T before the time; a date that cannot
    // be read is shown as it is, and a missing one as a dash.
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
        // The body alone would be a success, so this row shows that the HTTP status is looked at
        // first.
        QTest::newRow("server error")
            << QByteArray(R"({"success":true,"franchise":{}})") << 500 << "Server error: 500";
        QTest::newRow("refused") << QByteArray(R"({"success":false})") << 200 << "No data found";
        // "success" as the text "true" is a refusal, and the server's own message replaces the
        // default "No data found".
        QTest::newRow("refused with message")
            << QByteArray(R"({"success":"true","message":"Party not found"})") << 200 << "Party not found";
        QTest::newRow("not json") << QByteArray("<html>") << 200
                                  << "Error: Unreadable answer from server (HTTP 200): <html>";
        // Here "success" is true and the wallet is valid, so the type of "franchise" is all that
        // can fail. The next row does the same for the wallet.
        QTest::newRow("franchise not an object")
            << QByteArray(R"({"success":true,"franchise":[],"wallet":[]})") << 200
            << "Error: \"franchise\" is not an object";
        QTest::newRow("wallet not a list") << QByteArray(R"({"success":true,"franchise":{},"wallet":{}})")
                                           << 200 << "Error: \"wallet\" is not a list";
    }
    void profileFailures() {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, snack);
        ScriptedServer server;
        // The status is set apart from the body, so a row can pair any body with any status.
        ScriptedServer::Answer reply{answer};
        reply.status = status;
        server.answer(profilePath, reply);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return server.count(profilePath) == 1 && !page->state().loading(); }));
        QCOMPARE(server.requests(profilePath).first().query, QStringLiteral("id=5"));
        QVERIFY(app.waitFor([&] { return !app.snacks.isEmpty(); }));
        // The whole list is compared: one failed load must give one message, not several.
        QCOMPARE(app.snacks, QStringList{snack});
        QVERIFY(find::shows(page, QStringLiteral("No Profile Data Available")));
    }

    // Without a party nothing is asked for and the progress indicator stays.
    void profileWithoutParty() {
        // No user id is written to the session in this test; that is the case being tested.
        ScriptedServer server;
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<FranchiseProfile>();
        // That nothing was sent cannot be waited for directly. Settling sends a request of its
        // own, so once it is done, a request the page had made on opening would be on the server's
        // list too.
        QVERIFY(app.settle());
        QVERIFY(page->state().loading());
        // The settling request alone reached the server.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().path, QStringLiteral("/API/test_settle.php"));
        QVERIFY(!find::shows(page, QStringLiteral("No Profile Data Available")));
    }

    // A shown profile: header, grid, wallet and documents; a "null" logo fetches nothing; a failed
    // reload keeps what was shown; the viewer says so when the picture cannot be had.
    void profileShown() {
        // A picture left in the cache by an earlier test could be shown without a fetch and upset
        // the request counts below.
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(
            profilePath,
            R"({"success":true,"franchise":{"id":5,"franchise_name":"Corner","franchise_code":"K1",)"
            R"("mobile":"98","city":"Pune","shop_type":"Retail","logo":"nUlL","pannumber":"ABCDE1234F",)"
            R"("panimage":"/uploads/pan.png","aadharnumber":"1234","aadharimage":""},)"
            R"("wallet":[{"franchise_amount":150,"created_at":"2024-03-05 10:00:00"}]})");
        // The second answer for the same path is meant for the reload further down; the first load
        // uses the one above.
        server.answer(profilePath, ScriptedServer::Answer{"oops", "text/plain", 503});
        // The record says "/uploads/pan.png" and the request goes to "/API/uploads/pan.png": the
        // path is taken below the API folder in spite of its leading slash.
        server.answer(QStringLiteral("/API/uploads/pan.png"),
                      ScriptedServer::Answer{"missing", "text/plain", 404});
        // The width matters: the Logout button is expected at 1280 and must be gone after the
        // resize to 600 at the end.
        AppFixture app(server.baseUrl(), {1280, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        for (const char* text :
             {"Corner", "Code: K1", "Mobile: 98", "Pune", "shop_type", "Retail", "150 Points",
              "Joined: 05-03-2024", "PAN Card", "ABCDE1234F", "Aadhar Card", "1234"})
            QVERIFY2(find::shows(page, QString::fromUtf8(text)), text);
        // The lookup compares whole label texts: "Code: K1" was found above, while a label reading
        // just "K1" would mean that the grid had failed to hide the code.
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
        // The message shows that the reload really failed, so the name still on the page is kept
        // from before and not loaded anew.
        QCOMPARE(app.snacks.last(), QStringLiteral("Server error: 503"));
        QVERIFY(find::shows(page, QStringLiteral("Corner")));

        // Has to exist before the click, since it notes dialogs as they are presented.
        PresentedDialogs dialogs(app.context().dialogs());
        QTest::mouseClick(find::button(page, QStringLiteral("View PAN Card, ABCDE1234F")), Qt::LeftButton);
        QVERIFY(app.waitFor([&] { return !dialogs.shown.isEmpty(); }));
        auto* viewer = qobject_cast<PictureViewer*>(dialogs.shown.first().data());
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("PAN Card"));
        QVERIFY(app.waitFor([&] { return viewer->state() == WebPicture::State::Failed; }));
        QVERIFY(find::shows(viewer, QStringLiteral("Unable to load image")));
        // The picture was asked for once, on opening the viewer, and the failure was not followed
        // by a second try.
        QCOMPARE(server.count(QStringLiteral("/API/uploads/pan.png")), 1);
        QPointer<PictureViewer> guard(viewer);
        QTest::keyClick(viewer, Qt::Key_Escape);
        // A viewer opened from the page is deleted after it closes, which the guarded pointer
        // shows by turning null.
        QVERIFY(app.waitFor([&] { return guard.isNull(); }));

        app.resize(600);
        QVERIFY(!find::button(page, QStringLiteral("Logout")));
    }

    // The header's logo: a picture that loads fills the circle; one that fails gives way to the
    // shop-front sign and is logged with its address. Only the upload formats are decoded, known by
    // their first bytes whatever type the server names, and a header's size is believed only up to
    // a cap.
    void profileLogo_data() {
        // Each row gives what the server sends for the logo, namely the status, the bytes and the
        // type it names, and whether a picture should come of it.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("loads");
        const QByteArray png = pngBytes(30, Qt::yellow);
        const QByteArray jpeg = pictureBytes(64, Qt::yellow, "JPEG");
        QTest::newRow("loads") << 200 << png << QByteArray("image/png") << true;
        // The bytes are a good picture, so only the status can make this row fail: the body of a
        // 404 is not shown.
        QTest::newRow("missing on the server") << 404 << png << QByteArray("image/png") << false;
        // The named type is wrong and the picture still loads, because the first bytes decide. The
        // icon row below is the reverse: a type that is accepted elsewhere does not help bytes of
        // another format.
        QTest::newRow("JPEG named PNG") << 200 << jpeg << QByteArray("image/png") << true;
        // Qt writes no GIF: the smallest one, a single pixel.
        const QByteArray gif = QByteArray::fromHex(
            "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");
        QTest::newRow("GIF") << 200 << gif << QByteArray("image/gif") << true;
        QTest::newRow("BMP") << 200 << pictureBytes(30, Qt::red, "BMP") << QByteArray("image/bmp") << true;
        QTest::newRow("WebP") << 200 << pictureBytes(30, Qt::red, "WEBP") << QByteArray("image/webp") << true;
        QTest::newRow("TIFF") << 200 << pictureBytes(30, Qt::red, "TIFF") << QByteArray("image/tiff") << true;
        // SVG is text and has none of the accepted openings, so it is refused although its type is
        // named correctly.
        QTest::newRow("SVG") << 200
                             << QByteArray(
                                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30">)"
                                    R"(<rect width="30" height="30" fill="red"/></svg>)")
                             << QByteArray("image/svg+xml") << false;
        QTest::newRow("icon of another plugin")
            << 200 << pictureBytes(30, Qt::red, "ICO") << QByteArray("image/png") << false;
        // Believed, this header would mean 60000 x 60000 x 4 bytes, about 14.4 GB.
        QTest::newRow("PNG claiming 60,000 px a side")
            << 200 << pngClaiming(60000) << QByteArray("image/png") << false;
        // A far smaller claim, 8001 x 8001 x 4 or about 256 MB, which is refused as well. It keeps
        // the cap from being raised past this size unnoticed.
        QTest::newRow("PNG claiming 8,001 px a side")
            << 200 << pngClaiming(8001) << QByteArray("image/png") << false;
        // The first 200 bytes are enough to recognise a JPEG but hold no picture. The row after it
        // loses only the last 40 bytes and must load, so being incomplete is not in itself a
        // failure.
        QTest::newRow("JPEG cut after its header")
            << 200 << jpeg.left(200) << QByteArray("image/jpeg") << false;
        // Cut in its data it shows what arrived, as a browser does; the rest is grey.
        QTest::newRow("JPEG cut in its data")
            << 200 << jpeg.left(jpeg.size() - 40) << QByteArray("image/jpeg") << true;
    }
    void profileLogo() {
        QFETCH(int, status);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, type);
        QFETCH(bool, loads);
        // All rows use the same address, so without this a picture loaded by one row could stand
        // in for the bytes of the next.
        WebPicture::clearCache();
        ScriptedServer server;
        // The record has neither name nor code, which also tests the header's fallbacks,
        // "Franchise" and "Code: N/A".
        server.answer(profilePath,
                      R"({"success":true,"franchise":{"logo":"/uploads/shop.png"},"wallet":[]})");
        ScriptedServer::Answer picture{bytes, type};
        picture.status = status;
        server.answer(QStringLiteral("/API/uploads/shop.png"), picture);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("Franchise")));
        QVERIFY(find::shows(page, QStringLiteral("Code: N/A")));
        // Waits for either outcome rather than for the expected one, so a wrong result fails at
        // once in the comparison below instead of by running out of time.
        QVERIFY(app.waitFor([&] { return page->logo().state() != WebPicture::State::Loading; }));
        QCOMPARE(page->logo().state(), loads ? WebPicture::State::Loaded : WebPicture::State::Failed);
        QCOMPARE(page->logo().isVisible(), loads);
        // The sign is a label named "Logo". Counting the visible ones shows that picture and sign
        // take turns: one sign when the picture fails, none when it loads, never both or neither.
        int signs = 0;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->accessibleName() == QLatin1String("Logo") && label->isVisible())
                ++signs;
        QCOMPARE(signs, loads ? 0 : 1);
        // The base address already ends in a slash, so "API/" follows without one. The comparison
        // works both ways: a failure must be logged with this address, and a picture that loads
        // must not be.
        QCOMPARE(app.logged(QStringLiteral("Logo Loading Failed: ") + server.baseUrl() +
                            QStringLiteral("API/uploads/shop.png")),
                 !loads);
    }

    // The grid's cells are three times as wide as high on desktop and five times elsewhere; a value
    // that needs more room makes its cell higher.
    void detailsGridCells() {
        // Fifty characters repeated eight times give 400, too many for a cell of the usual height
        // at both widths.
        const QString longValue =
            QStringLiteral("Wholesale and retail of tea, spices and dry fruit ").repeated(8);
        ScriptedServer server;
        // The value goes into the JSON without escaping, which works because it holds no quotes,
        // backslashes or control characters.
        const QByteArray record =
            "{\"city\":\"Pune\",\"state\":\"MH\",\"business_info\":\"" + longValue.toUtf8() + "\"}";
        server.answer(profilePath, "{\"success\":true,\"franchise\":" + record + ",\"wallet\":[]}");
        AppFixture app(server.baseUrl(), {1280, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // The same page is resized rather than opened again, so the change from one ratio to the
        // other is tested too.
        for (const auto& [width, ratio] : {std::pair{1280, 3}, std::pair{600, 5}}) {
            app.resize(width, 900);
            const QWidget* cell = find::label(page, QStringLiteral("Pune"))->parentWidget();
            // The new layout may come after the resize, hence the wait. One pixel is allowed for
            // rounding: a cell 300 wide must be 99 to 101 high at ratio 3, and 59 to 61 at ratio
            // 5.
            const bool kept = app.waitFor([&] { return qAbs(cell->height() - cell->width() / ratio) <= 1; });
            QVERIFY2(kept,
                     qPrintable(
                         QStringLiteral("%1 x %2 at %3").arg(cell->width()).arg(cell->height()).arg(width)));
            const QWidget* grown = find::label(page, longValue)->parentWidget();
            // The eight extra pixels keep rounding from passing as growth: at 300 wide and ratio 3
            // the cell must be higher than 108.
            QVERIFY2(grown->height() > grown->width() / ratio + 8, qPrintable(QString::number(width)));
        }
    }

    // Reset Password and Logout open their screens on top of the profile.
    void profileNavigation() {
        ScriptedServer server;
        server.answer(profilePath, R"({"success":true,"franchise":{"franchise_name":"Corner"},"wallet":[]})");
        AppFixture app(server.baseUrl(), {1280, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("5"));
        auto* page = app.open<FranchiseProfile>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // An empty wallet list is a valid answer and shows its own note instead of an error.
        QVERIFY(find::shows(page, QStringLiteral("No records found")));
        QTest::mouseClick(find::button(page, QStringLiteral("Reset Password")), Qt::LeftButton);
        QCOMPARE(app.context().navigator().depth(), 2);
        // The screen is known by its class name, so its header is not needed here. The name is
        // part of this check and must change with the class.
        QCOMPARE(app.context().navigator().top()->metaObject()->className(), "ForgotPassword");
        // Going back leaves the profile alone on the stack, so that Logout too must bring the
        // depth from 1 to 2.
        QVERIFY(app.context().navigator().goBack());
        QTest::mouseClick(find::button(page, QStringLiteral("Logout")), Qt::LeftButton);
        QCOMPARE(app.context().navigator().depth(), 2);
        QCOMPARE(app.context().navigator().top()->metaObject()->className(), "Login");
        // Pressing Logout only opens the login page; the user id is still in the session at that
        // point.
        QCOMPARE(app.context().session().readOr(QStringLiteral("user_id"), {}), QStringLiteral("5"));
    }

    // The viewer loads a document picture, fitted whole, and zooms from the keyboard and the wheel.
    void pictureViewer() {
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(QStringLiteral("/API/uploads/doc.png"),
                      ScriptedServer::Answer{pngBytes(300, Qt::green), "image/png"});
        AppFixture app(server.baseUrl(), {1280, 900});
        // Built directly rather than through a document row, with the window as its parent,
        // because its size follows the window's. The relative path is again fetched from below the
        // API folder.
        auto* viewer = new PictureViewer(app.context().api().mediaLoader(), QStringLiteral("uploads/doc.png"),
                                         QStringLiteral("PAN Card"), &app.window());
        QPointer<PictureViewer> guard(viewer);
        // open() returns at once, unlike exec(), so the test can go on while the dialog is up.
        viewer->open();
        QVERIFY(app.waitFor([&] { return viewer->state() == WebPicture::State::Loaded; }));
        QCOMPARE(viewer->accessibleName(), QStringLiteral("PAN Card"));
        // Fitting changes the size of the widget, not the picture: the pixmap keeps its 300 x 300
        // pixels and the widget is drawn larger.
        QCOMPARE(viewer->picture().pixmap().size(), QSize(300, 300));
        // The size was announced, so the bar showed the whole of it.
        QCOMPARE(viewer->progress().value(), 100);
        // Remembered as the yardstick for what follows: each zoom is measured against the fitted
        // size, not against the 300 pixels of the picture.
        const QSize fitted = viewer->picture().size();
        QVERIFY(fitted.width() > 300); // fitted to the window, which is larger
        QCOMPARE(fitted.width(), fitted.height());
        for (const char* name : {"Close", "Zoom in", "Zoom out", "Fit to screen"})
            QVERIFY2(find::button(viewer, QString::fromUtf8(name)), name);

        QTest::keyClick(viewer, Qt::Key_Plus);
        QCOMPARE(viewer->zoom(), 1.25);
        // The width is cut to whole pixels, as the cast does: a fitted width of 701 gives 876.25
        // and so 876.
        QCOMPARE(viewer->picture().width(), int(fitted.width() * 1.25));
        QTest::keyClick(viewer, Qt::Key_Minus);
        // The first press undoes the step up and the second has nowhere to go, so the zoom stays
        // at its minimum.
        QTest::keyClick(viewer, Qt::Key_Minus); // not below the fit
        QCOMPARE(viewer->zoom(), PictureViewer::minZoom);
        // More steps than the range holds, so the last ones test that the zoom stops at its
        // maximum.
        for (int i = 0; i < 20; ++i)
            viewer->zoomIn();
        QCOMPARE(viewer->zoom(), PictureViewer::maxZoom);
        QTest::keyClick(viewer, Qt::Key_0);
        QCOMPARE(viewer->zoom(), PictureViewer::minZoom);
        QWidget* view = viewer->picture().parentWidget();
        // An angle of 120 is one notch of a usual wheel; the pixel distance is left empty, as with
        // a plain mouse. One notch must do as much as one press of Plus, which gives 1.25. The
        // event goes to the picture's parent, the area that handles the wheel.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCOMPARE(viewer->zoom(), 1.25);

        // The viewer follows the window; the picture is fitted again.
        QTest::keyClick(viewer, Qt::Key_0);
        app.resize(700, 600);
        // The dialog's size and the picture inside it are waited for one after the other, since
        // the picture is fitted to the size the dialog has taken.
        QVERIFY(app.waitFor([&] { return viewer->size() == app.window().size(); }));
        QVERIFY(app.waitFor([&] { return viewer->picture().height() < fitted.height(); }));
        QCOMPARE(viewer->picture().width(), viewer->picture().height());

        QTest::keyClick(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
        // This viewer was made by the test, which therefore ends its life. If closing has already
        // deleted it, the guarded pointer is null and the delete does nothing.
        delete guard.data();
    }
};

QTEST_MAIN(PartyProfileTests)
#include "party_profile_tests.moc"
