// Offers: the web picture shared by card lists, the party's own offers (create, list, delete) and the
// scheme's network offers, against a scripted server and against party-backend.
#include "app_fixture.h"
#include "backend_process.h"
#include "platform/dialogs.h"
#include "platform/pickers.h"
#include "screens/offers/franchise_offer.h"
#include "screens/offers/kivora_offer.h"
#include "screens/offers/offer_create.h"
#include "scripted_server.h"
#include "shell/navigator.h"
#include "shell/screens.h"
#include "shell/side_menu.h"
#include "test_doubles.h"
#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/picture_field.h"
#include "widgets/pull_refresh.h"
#include "widgets/web_picture.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <QCoroTask>

#include <functional>

namespace {

// The content type says PNG whatever the bytes are, so a body that is no picture has to be found
// out by decoding it, not by its header.
ScriptedServer::Answer picture(const QByteArray& bytes, int status = 200) {
    ScriptedServer::Answer answer;
    answer.body = bytes;
    answer.contentType = "image/png";
    answer.status = status;
    return answer;
}

// The first three endpoints serve the party's own offers; the last one lists the scheme's offers,
// which these tests only read.
const QString insertPath = QStringLiteral("/API/offer_insert.php");
const QString fetchPath = QStringLiteral("/API/fetch_offer.php");
const QString deletePath = QStringLiteral("/API/delete_offer.php");
const QString networkPath = QStringLiteral("/API/admin_offer_fetch.php");

// Chooses "Delete" in the card menu of the offer whose title is shown, with the dialog answered. The
// menu opens as a screen reader opens it: through the button's press action.
bool chooseDelete(QWidget* page) {
    // The first matching button is taken, so on a list of several offers this is the first card's
    // menu.
    QMenu* menu = openMenu(find::button(page, QStringLiteral("More options")));
    // A false result lets the caller's QVERIFY fail in the test itself instead of going on without
    // a menu.
    if (!menu)
        return false;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Delete")) {
            // The menu is closed before the action runs, so the confirmation dialog does not open
            // while a popup still takes the input.
            menu->close();
            action->trigger();
            return true;
        }
    return false;
}

} // namespace

// Each test builds its own server and application, so sessions and requests are not shared. The
// picture cache is shared by the whole process, which is why the tests that load pictures on
// purpose clear it first.
class OffersTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once, before the first test function.
    void initTestCase() { prepareApplication(); }

    // The "not found" row sends a valid picture with status 404: the status alone must make it
    // fail. The next two rows answer 200 with bytes that cannot be decoded.
    void webPicture_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("loads");
        QTest::newRow("picture") << testfiles::png(40, 30) << 200 << true;
        QTest::newRow("not found") << testfiles::png(40, 30) << 404 << false;
        QTest::newRow("not a picture") << QByteArray("<html>oops</html>") << 200 << false;
        QTest::newRow("empty body") << QByteArray() << 200 << false;
    }
    void webPicture() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, loads);
        // All rows use the same address. Without this, the picture loaded by the first row would
        // be served from the cache to the rows that must fail.
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(QStringLiteral("/API/uploads/offer/a.png"), picture(body, status));
        AppFixture app(server.baseUrl());
        WebPicture view(app.context().api().mediaLoader());
        view.resize(80, 80);
        view.setFallback(QStringLiteral("Image not available"), QStringLiteral("broken_image"));
        view.show();
        view.setSource(QStringLiteral("uploads/offer/a.png"));
        // Loading starts within setSource itself, before the event loop runs. The wait below
        // relies on that: it ends as soon as the state is something else.
        QCOMPARE(view.state(), WebPicture::State::Loading);
        QVERIFY(app.waitFor([&] { return view.state() != WebPicture::State::Loading; }));
        QCOMPARE(view.state(), loads ? WebPicture::State::Loaded : WebPicture::State::Failed);
        QCOMPARE(find::shows(&view, QStringLiteral("Image not available")), !loads);
        if (loads)
            QCOMPARE(view.pixmap().size(), QSize(40, 30));

        // A second picture of the same address comes from the session's store, without a request.
        WebPicture again(app.context().api().mediaLoader());
        // The state is read straight after the call, without a wait, so only a stored picture can
        // be Loaded already. A failed one is not stored and has to be asked for again.
        again.setSource(QStringLiteral("uploads/offer/a.png"));
        QCOMPARE(again.state() == WebPicture::State::Loaded, loads);
        if (loads)
            QCOMPARE(server.count(QStringLiteral("/API/uploads/offer/a.png")), 1);
    }

    // A picture is decoded at the size it is shown (device pixels, cropped to fill), never larger
    // than it is; the zoom viewer's whole, up to its cap. A 4,000 px photo in an 80 px card once held
    // a 2,048 px picture.
    void webPictureDecodedAtTheSizeShown_data() {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("shown"); // empty: decoded whole, as the zoom viewer asks
        QTest::addColumn<QSize>("decoded");
        // To cover 80 x 80 the picture is scaled by the larger of 80/1000 and 80/800, which is
        // 0.1, giving 100 x 80. The extra width is what cropping removes.
        QTest::newRow("thumbnail") << QSize(1000, 800) << QSize(80, 80) << QSize(100, 80);
        // Here the width decides: 400/1000 is 0.4 against 100/800, which is 0.125, so 1000 x 800
        // becomes 400 x 320 for a box only 100 high.
        QTest::newRow("wide banner") << QSize(1000, 800) << QSize(400, 100) << QSize(400, 320);
        // Covering 1600 x 1600 would need a factor of 2, so the original size is kept.
        QTest::newRow("never enlarged") << QSize(1000, 800) << QSize(1600, 1600) << QSize(1000, 800);
        QTest::newRow("whole, for the viewer") << QSize(3000, 1000) << QSize() << QSize(3000, 1000);
        // The longer side is cut to the cap and the shorter follows in proportion: 1000 is a fifth
        // of 5000, and 819 is a fifth of the cap without its fraction.
        QTest::newRow("whole, capped") << QSize(5000, 1000) << QSize() << QSize(WebPicture::maxFullSide, 819);
    }
    void webPictureDecodedAtTheSizeShown() {
        QFETCH(QSize, original);
        QFETCH(QSize, shown);
        QFETCH(QSize, decoded);
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(QStringLiteral("/API/photo.png"),
                      picture(testfiles::png(original.width(), original.height())));
        AppFixture app(server.baseUrl());
        WebPicture view(app.context().api().mediaLoader());
        view.setWholePicture(shown.isEmpty());
        // A whole picture is shown in an 80 x 80 widget as well. Its decoded size must not depend
        // on that.
        view.resize(shown.isEmpty() ? QSize(80, 80) : shown);
        view.show();
        view.setSource(QStringLiteral("photo.png"));
        QVERIFY(app.waitFor([&] { return view.state() != WebPicture::State::Loading; }));
        QCOMPARE(view.state(), WebPicture::State::Loaded);
        QCOMPARE(view.pixmap().size(), decoded);
        if (shown.isEmpty())
            return;
        // Grown well past it, the picture is loaded again at the new size; a whole one is kept.
        view.resize(shown * 2);
        // The size expected after growing, worked out apart from the widget. An 80 x 80 view
        // becomes 160 x 160, so 1000 x 800 is decoded at 200 x 160. For the 1600 row boundedTo
        // brings the result back to 1000 x 800, which the view already holds.
        const QSize again = original.scaled(shown * 2, Qt::KeepAspectRatioByExpanding).boundedTo(original);
        // The size is waited for rather than the state, since the view was Loaded before it grew
        // and the state alone would not show that the new picture is in.
        QVERIFY(app.waitFor([&] { return view.pixmap().size() == again; }));
    }

    // A picture whose address is on another origin is not asked for: the fallback shows, and the
    // server there hears nothing.
    void webPictureElsewhereIsNotFetched() {
        WebPicture::clearCache();
        ScriptedServer backend;
        // A second server listens on a port of its own, which makes it another origin although the
        // host is the same.
        ScriptedServer elsewhere;
        elsewhere.answer(QStringLiteral("/track.png"), picture(testfiles::png(10, 10)));
        AppFixture app(backend.baseUrl());
        WebPicture view(app.context().api().mediaLoader());
        view.resize(80, 80);
        view.setFallback(QStringLiteral("Image not available"));
        view.show();
        view.setSource(elsewhere.baseUrl() + QStringLiteral("track.png?shop=41"));
        QVERIFY(app.waitFor([&] { return view.state() != WebPicture::State::Loading; }));
        QCOMPARE(view.state(), WebPicture::State::Failed);
        QVERIFY(find::shows(&view, QStringLiteral("Image not available")));
        // A request that must not happen cannot be waited for. Settling gives a stray one the time
        // to arrive before the counts are read.
        QVERIFY(app.settle());
        QCOMPARE(elsewhere.requests().size(), 0);
        QCOMPARE(backend.requests().size(), 1); // the settling request alone
    }

    void webPictureEmptyAndReplaced() {
        WebPicture::clearCache();
        ScriptedServer server;
        ScriptedServer::Answer slow = picture(testfiles::png(10, 10));
        // The slow answer is held until release(), so it is sure to arrive after the picture that
        // replaced it.
        slow.hold = true;
        server.answer(QStringLiteral("/API/slow.png"), slow);
        server.answer(QStringLiteral("/API/fast.png"), picture(testfiles::png(20, 20)));
        AppFixture app(server.baseUrl());
        WebPicture view(app.context().api().mediaLoader());
        view.setSource(QString());
        // An empty address is a state of its own, reached at once; it is neither Loading nor
        // Failed.
        QCOMPARE(view.state(), WebPicture::State::Empty);
        // The late answer of an earlier address never replaces the picture asked for since.
        view.setSource(QStringLiteral("slow.png"));
        view.setSource(QStringLiteral("fast.png"));
        QVERIFY(app.waitFor([&] { return view.state() == WebPicture::State::Loaded; }));
        server.release();
        QVERIFY(app.waitFor([&] { return server.count(QStringLiteral("/API/slow.png")) == 1; }));
        // Once the client has nothing in flight, the late answer has been received and dropped.
        QVERIFY(app.settle());
        // The two pictures differ in size, so 20 x 20 proves that the fast one is still shown and
        // the late 10 x 10 one was dropped.
        QCOMPARE(view.pixmap().size(), QSize(20, 20));
    }

    // An offer is active from its start, that moment included, until one day after its end, that
    // moment included too. An end of 31 March therefore lasts through midnight of 1 April and is
    // over one second later. A date that cannot be read on either side gives "Unknown".
    void offerStatus_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("status");
        const QString march = QStringLiteral("2025-03-01");
        const QString endOfMarch = QStringLiteral("2025-03-31");
        QTest::newRow("28 February") << march << endOfMarch << QDateTime(QDate(2025, 2, 28), QTime(12, 0))
                                     << QStringLiteral("Upcoming");
        QTest::newRow("first moment")
            << march << endOfMarch << QDateTime(QDate(2025, 3, 1), QTime(0, 0)) << QStringLiteral("Active");
        QTest::newRow("23:59 on the last day")
            << march << endOfMarch << QDateTime(QDate(2025, 3, 31), QTime(23, 59))
            << QStringLiteral("Active");
        QTest::newRow("midnight 1 April")
            << march << endOfMarch << QDateTime(QDate(2025, 4, 1), QTime(0, 0)) << QStringLiteral("Active");
        QTest::newRow("one second later")
            << march << endOfMarch << QDateTime(QDate(2025, 4, 1), QTime(0, 0, 1))
            << QStringLiteral("Expired");
        // The time in the start counts: at 10:00 an offer that starts at 10:30 the same day is
        // still to come.
        QTest::newRow("date-time start")
            << QStringLiteral("2025-03-01 10:30:00") << endOfMarch
            << QDateTime(QDate(2025, 3, 1), QTime(10, 0)) << QStringLiteral("Upcoming");
        // The time is 24 hours and one second after the end, so the extra day is over here as
        // well.
        QTest::newRow("T date-time end")
            << march << QStringLiteral("2025-03-31T08:00:00") << QDateTime(QDate(2025, 4, 1), QTime(8, 0, 1))
            << QStringLiteral("Expired");
        // A day-first date is not guessed at. It makes the status "Unknown" even though the start
        // is fine and already past.
        QTest::newRow("day first") << march << QStringLiteral("31/03/2025")
                                   << QDateTime(QDate(2025, 3, 5), QTime(9, 0)) << QStringLiteral("Unknown");
        QTest::newRow("missing start") << QString() << endOfMarch << QDateTime(QDate(2025, 3, 5), QTime(9, 0))
                                       << QStringLiteral("Unknown");
        // The text has the right form but names no real month, so the form alone must not be
        // enough.
        QTest::newRow("month 13") << QStringLiteral("2025-13-01") << endOfMarch
                                  << QDateTime(QDate(2025, 3, 5), QTime(9, 0)) << QStringLiteral("Unknown");
        QTest::newRow("garbage") << QStringLiteral("soon\n") << QStringLiteral("🎉")
                                 << QDateTime(QDate(2025, 3, 5), QTime(9, 0)) << QStringLiteral("Unknown");
    }
    void offerStatus() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDateTime, now);
        QFETCH(QString, status);
        // The present moment is passed in, so the boundaries can be tested to the second without
        // touching a clock.
        QCOMPARE(FranchiseOfferState::_getOfferStatus(start, end, now), status);
    }

    void statusColours() {
        QCOMPARE(FranchiseOfferState::_getStatusColor(QStringLiteral("Active")), AppTheme::success);
        QCOMPARE(FranchiseOfferState::_getStatusColor(QStringLiteral("Upcoming")), AppTheme::warning);
        QCOMPARE(FranchiseOfferState::_getStatusColor(QStringLiteral("Expired")), AppTheme::error);
        QCOMPARE(FranchiseOfferState::_getStatusColor(QStringLiteral("Unknown")), AppTheme::muted);
    }

    void videoUrl_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("address"); // after the base URL; "-" for no video, "=" for unchanged
        // The video inside "uploads" comes first and the outer one is the fallback. A JSON null
        // inside counts as missing, and so does the text "null" in the next row.
        QTest::newRow("uploads null, bare name")
            << QByteArray(R"({"uploads":{"video":null},"video":"promo.mp4"})")
            << QStringLiteral("API/uploads/video/promo.mp4");
        QTest::newRow("uploads text null")
            << QByteArray(R"({"uploads":{"video":"null"},"video":"promo.mp4"})")
            << QStringLiteral("API/uploads/video/promo.mp4");
        // The folder is already in the value and must not be added a second time.
        QTest::newRow("path given") << QByteArray(R"({"video":"uploads/video/promo.mp4"})")
                                    << QStringLiteral("API/uploads/video/promo.mp4");
        // The inner value wins over the outer one, and the blanks around it are trimmed.
        QTest::newRow("uploads first") << QByteArray(R"({"uploads":{"video":" a.mp4 "},"video":"b.mp4"})")
                                       << QStringLiteral("API/uploads/video/a.mp4");
        // "uploads" may be something other than an object. Looking inside it must then give
        // nothing, so that the outer value is used.
        QTest::newRow("uploads not an object")
            << QByteArray(R"({"uploads":"x","video":"b.mp4"})") << QStringLiteral("API/uploads/video/b.mp4");
        // The leading slash goes and runs of slashes become one.
        QTest::newRow("doubled slashes") << QByteArray("{\"video\":\"/uploads//video///c.mp4\"}")
                                         << QStringLiteral("API/uploads/video/c.mp4");
        // A full web address is passed on untouched; folding its slashes as in the row above would
        // break the "//" after the scheme.
        QTest::newRow("web address") << QByteArray("{\"video\":\"https://videos.example.test/v.mp4\"}")
                                     << QStringLiteral("=https://videos.example.test/v.mp4");
        // The word null counts as no video in capitals too, just as blanks, a missing key and a
        // record that is no object do in the rows below.
        QTest::newRow("only NULL") << QByteArray(R"({"video":"NULL"})") << QStringLiteral("-");
        QTest::newRow("blank") << QByteArray(R"({"video":"   "})") << QStringLiteral("-");
        QTest::newRow("none") << QByteArray(R"({"title":"x"})") << QStringLiteral("-");
        QTest::newRow("not an object") << QByteArray(R"([1,2])") << QStringLiteral("-");
        // A number is taken as a file name: 42 becomes the last part of the path.
        QTest::newRow("number") << QByteArray(R"({"video":42})") << QStringLiteral("API/uploads/video/42");
    }
    void videoUrl() {
        QFETCH(QByteArray, record);
        QFETCH(QString, address);
        // The Api object only supplies the base URL here, so no server needs to listen at this
        // address.
        const Api api(QStringLiteral("http://127.0.0.1:9/"));
        const std::optional<Json> parsed = json::parse(record.toStdString());
        QVERIFY(parsed);
        const QString url = FranchiseOfferState::_getVideoUrl(*parsed, api);
        // Decodes the address column: "-" stands for an empty result, "=" for the rest of the text
        // exactly as it is, and anything else is appended to the base URL.
        if (address == QStringLiteral("-"))
            QCOMPARE(url, QString());
        else if (address.startsWith(QLatin1Char('=')))
            QCOMPARE(url, address.mid(1));
        else
            QCOMPARE(url, QStringLiteral("http://127.0.0.1:9/") + address);
    }

    // There is no row with a video alone. The checks below depend on that: they expect the video
    // as part 8, right behind the picture.
    void upload_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("video");
        QTest::newRow("untouched form") << false << false;
        QTest::newRow("picture only") << true << false;
        QTest::newRow("picture and video") << true << true;
    }
    void upload() {
        QFETCH(bool, picture);
        QFETCH(bool, video);
        QTemporaryDir files;
        const QByteArray pictureBytes = testfiles::png(12, 8);
        const QByteArray videoBytes = QByteArray(300 * 1024, 'v');
        const QString picturePath = testfiles::write(files, QStringLiteral("shop front.png"), pictureBytes);
        const QString videoPath = testfiles::write(files, QStringLiteral("promo.mp4"), videoBytes);
        ScriptedServer server;
        server.answer(insertPath, QByteArray(R"({"success":true})"));
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<FranchiseOfferCreate>();
        if (picture) {
            // The second picture replaces the first.
            app.context().pickers().setNextFile(videoPath);
            // choose() is a coroutine and is run to its end here. The file set just before stands
            // in for the user's choice, so it has to be set ahead of each call. The video file
            // goes in first, so its name or bytes in the picture part would show that the second
            // choice did not replace it.
            QCoro::waitFor(page->pictureField().choose());
            app.context().pickers().setNextFile(picturePath);
            QCoro::waitFor(page->pictureField().choose());
        }
        if (video) {
            app.context().pickers().setNextFile(videoPath);
            QCoro::waitFor(page->videoField().choose());
            // The words may stand in a label inside the box or be the button's own text; either
            // one will do.
            QVERIFY(find::shows(page, QStringLiteral("Video selected")) ||
                    page->videoField().button()->text() == QStringLiteral("Video selected"));
        }
        // Cancel sends nothing.
        app.context().dialogs().setNextAnswer(QDialog::Rejected);
        // The answer is set before submitOffer() asks for confirmation. A rejected dialog must
        // leave the server without any request, which makes the single request after the second
        // call the confirmed one.
        QCoro::waitFor(page->submitOffer());
        QCOMPARE(server.count(insertPath), 0);

        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QCoro::waitFor(page->submitOffer());
        QCOMPARE(server.count(insertPath), 1);
        const ScriptedServer::Request request = server.requests(insertPath).first();
        // The order of the parts matters, because the checks below pick them by index: six form
        // fields at 0 to 5, the party at 6, then the picture at 7 and the video at 8, where there
        // are any.
        QStringList expected{"title",      "description", "discount_value", "min_purchase",
                             "start_date", "end_date",    "franchise_id"};
        if (picture)
            expected << QStringLiteral("image");
        if (video)
            expected << QStringLiteral("video");
        QCOMPARE(request.partNames(), expected);
        // Fields left untouched are sent as empty parts, not left out.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(request.parts[i].body, QByteArray());
        QCOMPARE(request.parts[6].body, QByteArray("41"));
        if (picture) {
            QCOMPARE(request.parts[7].fileName, QStringLiteral("shop front.png"));
            // The file goes out with the general binary type although it is a PNG, so the server
            // cannot tell a picture from this header.
            QCOMPARE(request.parts[7].contentType, QStringLiteral("application/octet-stream"));
            QCOMPARE(request.parts[7].body, pictureBytes);
        }
        if (video) {
            QCOMPARE(request.parts[8].fileName, QStringLiteral("promo.mp4"));
            QCOMPARE(request.parts[8].body, videoBytes);
        }
        // The whole list is compared, so the cancelled attempt must not have left a message
        // either.
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Offer added successfully")});
        // A successful upload empties both file fields, ready for another offer.
        QVERIFY(page->pictureField().isEmpty() && page->videoField().isEmpty());
    }

    // The form stands on top of the offers list at every width: its title bar with the back arrow
    // and no side menu. Its date pickers open on today whatever date is shown, the video filter offers
    // the upload types, and a picked video shows the green icon over the bold "Video selected".
    void offerFormAtEveryWidth_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("tablet 600") << 600;
        QTest::newRow("desktop 1280") << 1280;
        QTest::newRow("4K 1921") << 1921;
    }
    void offerFormAtEveryWidth() {
        QFETCH(int, width);
        QTemporaryDir files;
        ScriptedServer server;
        AppFixture app(server.baseUrl(), {width, 900});
        auto* page = app.open<FranchiseOfferCreate>();
        QAbstractButton* back = find::button(page, QStringLiteral("Back"));
        QVERIFY(back && back->isVisible());
        QVERIFY(find::shows(page, QStringLiteral("Create Offer")));
        // A side menu may exist among the page's children, but it must not be visible at any of
        // these widths.
        for (QWidget* menu : page->findChildren<SideMenu*>())
            QVERIFY(!menu->isVisible());

        QList<QDate> opened;
        // Notes the date that a calendar has selected when its dialog is presented, before the
        // prepared answer can change it.
        connect(&app.context().pickers(), &Pickers::presented, page, [&](QDialog* dialog) {
            if (auto* calendar = dialog->findChild<QCalendarWidget*>())
                opened << calendar->selectedDate();
        });
        // Today comes from the application's own clock, the one to compare the calendars with.
        const QDate today = app.context().clock().now().date();
        app.context().pickers().setNextDate(QDate(2025, 3, 5));
        page->startDate().click();
        QVERIFY(app.waitFor([&] { return page->startDate().text() == QStringLiteral("2025-03-05"); }));
        // No date stands for a dismissed picker. The field must keep 2025-03-05, and the calendar
        // must still have opened on today although that other date was shown.
        app.context().pickers().setNextDate(std::nullopt);
        page->startDate().click();
        QVERIFY(app.waitFor([&] { return opened.size() == 2; }));
        QCOMPARE(opened, (QList<QDate>{today, today}));
        QCOMPARE(page->startDate().text(), QStringLiteral("2025-03-05"));

        QCOMPARE(Pickers::filter(Pickers::Kind::Video),
                 QStringLiteral("Videos (*.mov *.wmv *.mkv *.mp4 *.webm *.avi *.mpeg *.mpg)"));
        // The content is not a real video. The field must accept the chosen file without looking
        // into it.
        app.context().pickers().setNextFile(testfiles::write(files, QStringLiteral("promo.mpg"), "video"));
        QCoro::waitFor(page->videoField().choose());
        QPushButton* box = page->videoField().button();
        // The words are given as the accessible name because the button's own text is empty; a
        // label inside the box shows them instead.
        QCOMPARE(box->accessibleName(), QStringLiteral("Video selected"));
        QLabel* selected = find::label(box, QStringLiteral("Video selected"));
        QVERIFY(selected && selected->isVisible());
        QVERIFY(selected->font().bold());
        QVERIFY(box->text().isEmpty()); // the words stand under the icon, not beside it
    }

    void uploadTextsAndRefusal() {
        QTemporaryDir files;
        const QString picturePath = testfiles::write(files, QStringLiteral("a.png"), testfiles::png(4, 4));
        ScriptedServer server;
        // Only the JSON boolean counts: the text "true" is a refusal. Its message is read as UTF-8
        // whatever type the server names.
        server.answer(insertPath,
                      ScriptedServer::Answer{R"({"success":"true","message":"Title is required — ₹ off"})",
                                             "text/html"});
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<FranchiseOfferCreate>();
        // The blanks around the title are there on purpose. They must reach the server, and stay
        // in the field after the refusal.
        find::field(page, QStringLiteral("Offer Title"))->setText(QStringLiteral("  Diwali "));
        page->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("two\nlines"));
        find::field(page, QStringLiteral("Discount Value"))->setText(QStringLiteral("15"));
        app.context().pickers().setNextDate(QDate(2025, 3, 5));
        page->startDate().click();
        QVERIFY(app.waitFor([&] { return page->startDate().text() == QStringLiteral("2025-03-05"); }));
        // This end lies four days before the start. The form does not compare the two, so both are
        // sent as picked and the server has to judge them.
        app.context().pickers().setNextDate(QDate(2025, 3, 1));
        page->endDate().click();
        QVERIFY(app.waitFor([&] { return page->endDate().text() == QStringLiteral("2025-03-01"); }));
        app.context().pickers().setNextFile(picturePath);
        QCoro::waitFor(page->pictureField().choose());

        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QCoro::waitFor(page->submitOffer());
        // The request is complete once submitOffer() has been waited for, so its parts can be read
        // without another wait.
        const ScriptedServer::Request request = server.requests(insertPath).first();
        QCOMPARE(request.parts[0].body, QByteArray("  Diwali "));
        QCOMPARE(request.parts[1].body, QByteArray("two\nlines"));
        QCOMPARE(request.parts[2].body, QByteArray("15"));
        QCOMPARE(request.parts[4].body, QByteArray("2025-03-05"));
        QCOMPARE(request.parts[5].body, QByteArray("2025-03-01"));
        // No party in the session: "N/A" goes as the party.
        QCOMPARE(request.parts[6].body, QByteArray("N/A"));
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Title is required — ₹ off")});
        // After a refusal the form keeps what was entered and is no longer busy, so the user can
        // correct it and send it again.
        QCOMPARE(find::field(page, QStringLiteral("Offer Title"))->text(), QStringLiteral("  Diwali "));
        QCOMPARE(page->pictureField().path(), picturePath);
        QVERIFY(!page->state().busy());
    }

    // What a screen reader says for a control contains what the user sees on it: the boxes' own
    // words, the picked date, the file chosen, and the offer card's video address itself.
    void namesSayWhatIsShown() {
        QTemporaryDir files;
        const QString picturePath =
            testfiles::write(files, QStringLiteral("front.png"), testfiles::png(12, 8));
        const QString videoPath = testfiles::write(files, QStringLiteral("promo.mp4"), QByteArray(64, 'v'));
        // The address has no blanks at which a line could break, so the card has to cut it. The
        // accessible name must still hold all of it.
        const QString address = QStringLiteral("https://videos.example.test/a-very-long-address/"
                                               "without-any-spaces/that-a-card-shows-cut/promo.mp4");
        ScriptedServer server;
        server.answer(fetchPath, QByteArray(R"({"success":true,"data":[{"id":1,"title":"Monsoon sale",)"
                                            R"("start_date":"2025-01-01","end_date":"2099-01-01",)"
                                            R"("video":")") +
                                     address.toUtf8() + QByteArray(R"("}]})"));
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        // Asks Qt's accessibility interface, as a screen reader does. accessibleName() would be
        // empty for a control whose spoken name comes from its visible text.
        const auto spoken = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        auto* form = app.open<FranchiseOfferCreate>();
        QPushButton* pictureBox = form->pictureField().button();
        QPushButton* videoBox = form->videoField().button();
        QCOMPARE(pictureBox->text(), QStringLiteral("Tap to select image"));
        QCOMPARE(spoken(pictureBox), pictureBox->text());
        QCOMPARE(spoken(videoBox), QStringLiteral("Tap to select Video"));
        QCOMPARE(spoken(&form->startDate()), QStringLiteral("Start Date"));
        app.context().pickers().setNextDate(QDate(2025, 3, 5));
        form->startDate().click();
        QVERIFY(app.waitFor([&] { return form->startDate().text() == QStringLiteral("2025-03-05"); }));
        // Before a date is picked the name is the caption alone. Afterwards it is the caption and
        // the date, so a listener hears both which field it is and what it holds.
        QCOMPARE(spoken(&form->startDate()), QStringLiteral("Start Date: 2025-03-05"));
        app.context().pickers().setNextFile(picturePath);
        QCoro::waitFor(form->pictureField().choose());
        // The picture's name includes the file name; the video's, checked next, only says that one
        // is selected, which is what its box shows.
        QCOMPARE(spoken(pictureBox), QStringLiteral("Image: front.png"));
        app.context().pickers().setNextFile(videoPath);
        QCoro::waitFor(form->videoField().choose());
        QCOMPARE(spoken(videoBox), QStringLiteral("Video selected"));

        auto* list = app.open<FranchiseOffer>();
        QVERIFY(app.waitFor([&] { return !list->state().loading(); }));
        // If the title is missing, the failure message lists the texts that are visible.
        QVERIFY2(find::shows(list, QStringLiteral("Monsoon sale")),
                 qPrintable(find::visibleTexts(list).join(u'|')));
        // The label is looked up by its spoken name rather than its text, since what the card
        // shows of the address may be shortened.
        QLabel* shown = nullptr;
        for (QLabel* label : list->findChildren<QLabel*>())
            if (label->isVisible() && spoken(label) == address)
                shown = label;
        QVERIFY2(shown, "the video address is not read as itself");
        // The name is the bare address, so the description has to say what it is.
        QCOMPARE(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Description),
                 QStringLiteral("Video URL"));
    }

    // The banner column is compared as a prefix. The loads column counts the requests for the
    // list: 2 where the delete succeeded and the list is fetched again, 1 where it stays as it
    // was.
    void deleteOutcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("loads");
        QTest::newRow("deleted") << 200 << QByteArray(R"({"success":true})") << false
                                 << QStringLiteral("✅ Success\nOffer deleted successfully") << 2;
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Offer not found"})")
                                 << false << QStringLiteral("❌ Error\nOffer not found") << 1;
        // The text "true" is not the JSON boolean, so this is a refusal. Without a message of its
        // own, the default one is shown.
        QTest::newRow("refused without message") << 200 << QByteArray(R"({"success":"true"})") << false
                                                 << QStringLiteral("❌ Error\nFailed to delete offer") << 1;
        // The status is judged before the body: a 500 is a server error even though its body
        // claims success.
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":true})") << false
                                      << QStringLiteral("❌ Server Error\nFailed to delete offer") << 1;
        // The answer breaks off after two bytes. The body claims success, but it must not be
        // believed when it did not arrive whole.
        QTest::newRow("connection dropped") << 200 << QByteArray(R"({"success":true,"message":"gone"})")
                                            << true << QStringLiteral("❌ Error\nError: ") << 1;
    }
    void deleteOutcomes() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, cut);
        QFETCH(QString, banner);
        QFETCH(int, loads);
        ScriptedServer server;
        // A record with most of its fields missing. The null end is shown as "-" and makes the
        // status "Unknown", and the text "NULL" counts as no video.
        server.answer(fetchPath, QByteArray(R"({"success":true,"data":[{"id":7,"start_date":"2025-03-01",)"
                                            R"("end_date":null,"video":"NULL"}]})"));
        ScriptedServer::Answer deleted{answer};
        deleted.status = status;
        if (cut)
            deleted.cutAfter = 2;
        server.answer(deletePath, deleted);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<FranchiseOffer>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // The first load must ask for the offers of the party in the session, and send nothing
        // else.
        QVERIFY(server.requests(fetchPath).first().fields() ==
                (QList<std::pair<QString, QString>>{{QStringLiteral("franchise_id"), QStringLiteral("41")}}));
        // A record without title, discount or minimum purchase, and no usable video.
        QVERIFY(find::shows(page, QStringLiteral("No Title")));
        QVERIFY(find::shows(page, QStringLiteral("0%")));
        QVERIFY(find::shows(page, QStringLiteral("₹0")));
        QVERIFY(find::shows(page, QStringLiteral("Valid: 2025-03-01 to -")));
        QVERIFY(find::shows(page, QStringLiteral("Unknown")));
        QVERIFY(!find::shows(page, QStringLiteral("Offer Video Available")));

        QString asked;
        // The question is read while the dialog is being presented, because the prepared answer
        // may close it before the test could look for it.
        connect(&app.context().dialogs(), &Dialogs::presented, this, [&](QDialog* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Are you sure")))
                    asked = label->text();
        });
        // The answer has to be in place before the menu action runs, since that action opens the
        // dialog.
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QVERIFY(chooseDelete(page));
        QVERIFY(app.waitFor([&] { return !app.banners.isEmpty(); }));
        // An offer without a title is called 'this offer' in the question.
        QCOMPARE(asked, QStringLiteral("Are you sure you want to delete 'this offer'?"));
        QVERIFY(server.requests(deletePath).first().fields() ==
                (QList<std::pair<QString, QString>>{{QStringLiteral("offer_id"), QStringLiteral("7")}}));
        QVERIFY2(app.banners.first().startsWith(banner), qPrintable(app.banners.first()));
        // For a successful delete this waits for the second load to arrive and to finish. For the
        // others the count must still be 1.
        QVERIFY(app.waitFor([&] { return server.count(fetchPath) == loads && !page->state().loading(); }));
        // One offer remains in all rows. After a success too, because the scripted list is the
        // same on the second load.
        QCOMPARE(page->state().offers().size(), 1);
    }

    // All of these answers lead to the same empty view. The 500 row carries a usable record, which
    // must not be shown.
    void ownOffersEmptyAndFailed_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no offers") << 200 << QByteArray(R"({"success":true,"data":[]})");
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":true,"data":[{"id":1}]})");
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})");
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"success":true,"data":{"id":1}})");
        QTest::newRow("not json") << 200 << QByteArray("<html>");
    }
    void ownOffersEmptyAndFailed() {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        ScriptedServer server;
        ScriptedServer::Answer reply{answer};
        reply.status = status;
        server.answer(fetchPath, reply);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<FranchiseOffer>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("No Offers Available")));
        QVERIFY(find::button(page, QStringLiteral("Create Offer")));
        // On this page a failed first load is silent: neither a banner nor a snack tells it apart
        // from an empty list.
        QVERIFY(app.banners.isEmpty() && app.snacks.isEmpty());
    }

    // The narrow page's "+" keeps the bottom-right corner, above the page, as the window changes
    // size, and Tab reaches it like any other button; the wide page has its header button instead.
    void floatingAddButton() {
        ScriptedServer server;
        server.answer(fetchPath, R"({"success":true,"data":[]})");
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        auto* page = app.open<FranchiseOffer>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QToolButton& add = page->floatingButton();
        QCOMPARE(add.accessibleName(), QStringLiteral("Add New Offer"));
        // The button must be visible and lie 24 pixels in from both edges. childAt() must find it
        // at its own centre, which fails if another widget covers it.
        const auto inCorner = [&] {
            return add.isVisible() &&
                   add.geometry().bottomRight() == page->rect().bottomRight() - QPoint(24, 24) &&
                   page->childAt(add.geometry().center()) == &add;
        };
        QVERIFY(inCorner());
        // Still a narrow window, but wider and lower than before, so both coordinates of the
        // corner have moved.
        app.resize(700, 640);
        QVERIFY(app.waitFor(inCorner));

        app.window().activateWindow();
        // Without an active window no widget has the focus, and the Tab keys below would have no
        // target.
        QVERIFY(QTest::qWaitForWindowActive(&app.window()));
        find::button(page, QStringLiteral("Create Offer"))->setFocus();
        // The limit of 20 steps ends the loop when Tab does not reach the button, so the test
        // fails instead of running forever.
        for (int step = 0; step < 20 && QApplication::focusWidget() != &add; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &add);
        // Space presses the focused button, so the new page is opened by keyboard alone.
        QTest::keyClick(&add, Qt::Key_Space);
        QVERIFY(app.waitFor([&] { return app.context().navigator().top() != page; }));

        QVERIFY(app.context().navigator().goBack());
        app.resize(1280, 900);
        // The same page changes its layout in place: the corner button is hidden and the one in
        // the header takes over.
        QVERIFY(app.waitFor([&] { return !add.isVisible(); }));
        QVERIFY(find::button(page, QStringLiteral("Add New Offer")));
    }

    // F5, as pulling down, reloads the party's own offers whether there are any or not, and the
    // scheme's offers only while there are some: their empty view waits for the page to open again.
    void reloadByKey_data() {
        // The network column chooses the page and its endpoint, and the reloads column says
        // whether F5 may cause a second request.
        QTest::addColumn<bool>("network");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("own offers") << false
                                    << QByteArray(R"({"success":true,"data":[{"id":1,"title":"A"}]})")
                                    << true;
        QTest::newRow("no own offers") << false << QByteArray(R"({"success":true,"data":[]})") << true;
        QTest::newRow("network offers")
            << true << QByteArray(R"({"success":true,"offers":[{"title":"A"}]})") << true;
        QTest::newRow("no network offers") << true << QByteArray(R"({"success":true,"offers":[]})") << false;
    }
    void reloadByKey() {
        QFETCH(bool, network);
        QFETCH(QByteArray, answer);
        QFETCH(bool, reloads);
        const QString path = network ? networkPath : fetchPath;
        ScriptedServer server;
        server.answer(path, answer);
        AppFixture app(server.baseUrl(), {600, 900});
        app.context().session().write(QStringLiteral("user_id"), QStringLiteral("41"));
        QWidget* page = nullptr;
        // The two pages have different types. This function hides the difference, so the steps
        // after the branch are the same for both.
        std::function<bool()> loaded;
        if (network) {
            auto* offers = app.open<KivoraOffer>();
            loaded = [offers] { return !offers->state().loading() && !offers->refresher().refreshing(); };
            page = offers;
        } else {
            auto* offers = app.open<FranchiseOffer>();
            loaded = [offers] { return !offers->state().loading() && !offers->refresher().refreshing(); };
            page = offers;
        }
        // F5 is pressed only after the first load is over, so the second request can be told from
        // the first.
        QVERIFY(app.waitFor(loaded));
        QTest::keyClick(page, Qt::Key_F5);
        if (reloads) {
            QVERIFY(app.waitFor([&] { return server.count(path) == 2 && loaded(); }));
        } else {
            // No reload is expected, so there is no event to wait for. Once everything has settled
            // the count must still be the 1 of the first load.
            QVERIFY(app.settle());
            QCOMPARE(server.count(path), 1);
        }
    }

    // Dates are turned from year first to day first and lose their time. A text that cannot be
    // read is shown as it came, and a missing one as "-".
    void networkDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << QStringLiteral("2025-03-05") << QStringLiteral("05-03-2025");
        QTest::newRow("date-time") << QStringLiteral("2025-03-05 14:20:00") << QStringLiteral("05-03-2025");
        QTest::newRow("T date-time") << QStringLiteral("2025-12-31T23:59:59") << QStringLiteral("31-12-2025");
        QTest::newRow("day first") << QStringLiteral("5/3/2025") << QStringLiteral("5/3/2025");
        QTest::newRow("missing") << QString() << QStringLiteral("-");
        // February has no 30th, so the text is kept as it is, not rolled over into March.
        QTest::newRow("garbage") << QStringLiteral("2025-02-30") << QStringLiteral("2025-02-30");
    }
    void networkDates() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PartyOfferState::_formatDate(text), shown);
    }

    void networkOffers() {
        WebPicture::clearCache();
        ScriptedServer server;
        const QByteArray offers =
            R"({"success":true,"offers":[)"
            "{\"title\":\"Festive\",\"description\":\"For all\",\"image\":\"uploads/offer/missing.png\","
            "\"video\":\"https://v.example.test/f.mp4\","
            R"("start_date":"2025-03-05","end_date":"2025-03-31 10:00:00","created_at":"2025-03-01 14:20:00"},)"
            R"({"title":null,"image":"","start_date":"5/3/2025","created_at":null}]})"; // null: no "Created"
        // Two answers are set for one path and given in turn: the first load gets the offers, the
        // reload further down the broken answer.
        server.answer(networkPath, offers);
        ScriptedServer::Answer broken{QByteArray("<html>down</html>")};
        broken.status = 502;
        server.answer(networkPath, broken);
        server.answer(QStringLiteral("/API/uploads/offer/missing.png"), picture(QByteArray("nope"), 404));
        AppFixture app(server.baseUrl(), {1280, 900});
        auto* page = app.open<KivoraOffer>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // The scheme's offers are read with a plain GET.
        QCOMPARE(server.requests(networkPath).first().method, QStringLiteral("GET"));
        QVERIFY(find::shows(page, QStringLiteral("Festive")));
        QVERIFY(find::shows(page, QStringLiteral("No Title")));
        // The dates checked here and below are the first offer's start, end and creation, then the
        // second one's start, which is day first already and stays unchanged. The "-" is for its
        // missing end.
        QVERIFY(find::shows(page, QStringLiteral("05-03-2025")));
        QVERIFY(find::shows(page, QStringLiteral("31-03-2025")));
        QVERIFY(find::shows(page, QStringLiteral("01-03-2025")));
        QVERIFY(find::shows(page, QStringLiteral("5/3/2025")));
        QVERIFY(find::shows(page, QStringLiteral("-")));
        // The second offer has a null creation date, so it must leave out the "Created" caption as
        // well as the date.
        QCOMPARE(find::visibleTexts(page).count(QStringLiteral("Created")), 1);
        // One picture box only: the empty "image" has none; the unreachable one shows its placeholder.
        QCOMPARE(page->findChildren<WebPicture*>().size(), 1);
        QVERIFY(app.waitFor([&] { return find::shows(page, QStringLiteral("Image not available")); }));

        auto* copy = find::button(page, QStringLiteral("Copy"));
        QVERIFY(copy);
        copy->click();
        QCOMPARE(app.banners.last(), QStringLiteral("Copied!\nVideo link copied to clipboard"));

        // A failed reload keeps the cards and says so.
        page->refresher().trigger();
        // The count shows that the reload was sent; the loading flag shows that its answer has
        // been dealt with.
        QVERIFY(app.waitFor([&] { return server.count(networkPath) == 2 && !page->state().loading(); }));
        QCOMPARE(app.banners.last(), QStringLiteral("Error\nFailed to fetch offers"));
        QVERIFY(find::shows(page, QStringLiteral("Festive")));
        // Both offers of the first load are still there, so a failed answer must not clear the
        // list before it has been checked.
        QCOMPARE(page->state().offers().size(), 2);
    }

    // Long texts keep to their lines and a long address without blanks breaks inside the card
    // instead of widening it.
    void networkOfferLongTexts() {
        const QString title = QStringLiteral("Festive season offer on every shelf ").repeated(6).trimmed();
        // With 300 equal letters in a row there is no blank to wrap at, which would push a 400
        // pixel wide card beyond the window if the address could not break.
        const QString url =
            QStringLiteral("https://v.example.test/") + QString(300, u'x') + QStringLiteral(".mp4");
        ScriptedServer server;
        server.answer(networkPath, "{\"success\":true,\"offers\":[{\"title\":\"" + title.toUtf8() +
                                       "\",\"description\":\"" + title.toUtf8() + "\",\"video\":\"" +
                                       url.toUtf8() + "\"}]}");
        AppFixture app(server.baseUrl(), {400, 900});
        auto* page = app.open<KivoraOffer>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        // Pairs each text with the number of lines it may take. Both are far too long for two
        // lines, so they must be shown cut.
        for (const auto& [text, lines] : {std::pair{url, 2}, std::pair{title, 2}}) {
            // The label is found by the full text, so it must still give that text although it
            // shows only part of it.
            QLabel* label = find::label(page, text);
            QVERIFY(label);
            // The position means nothing until the layout has given the label a width.
            QVERIFY(app.waitFor([&] { return label->width() > 0; }));
            // The label sits deep inside the card, so its right edge is translated to window
            // coordinates before it is compared with the window's width.
            const int right = label->mapTo(&app.window(), QPoint(label->width(), 0)).x();
            QVERIFY2(right <= app.window().width(), qPrintable(QString::number(right)));
            // Two line spacings and 2 pixels for rounding: a third line would go beyond that.
            QVERIFY(label->height() <= label->fontMetrics().lineSpacing() * lines + 2);
        }
    }

    void networkOffersEmptyAndRefused() {
        ScriptedServer server;
        // One answer per load, in turn.
        server.answer(networkPath, QByteArray(R"({"success":true})"));
        server.answer(networkPath, QByteArray(R"({"success":false})"));
        // The list holds a number where an offer object belongs. The load must end in an error
        // banner, not in a card.
        server.answer(networkPath, QByteArray(R"({"success":true,"offers":[1]})"));
        AppFixture app(server.baseUrl(), {600, 900});
        auto* page = app.open<KivoraOffer>();
        QVERIFY(app.waitFor([&] { return !page->state().loading(); }));
        QVERIFY(find::shows(page, QStringLiteral("No Kivora Offers Available")));
        // Success without an "offers" key counts as an empty list and not as an error, so no
        // banner appears.
        QVERIFY(app.banners.isEmpty());

        // The load is called directly, because the empty view does not reload by key. The
        // coroutine is run to its end, so the banner is there at the next line.
        QCoro::waitFor(page->state().fetchOffers());
        QCOMPARE(app.banners.last(), QStringLiteral("Error\nSomething went wrong"));
        QCoro::waitFor(page->state().fetchOffers());
        // Only the heading is fixed, since the rest describes how reading the list failed.
        QVERIFY(app.banners.last().startsWith(QStringLiteral("Error\n")));
        QVERIFY(find::shows(page, QStringLiteral("No Kivora Offers Available")));
    }

    // Against party-backend: an offer with picture and video is created, listed with both, and deleted.
    void createListDeleteEndToEnd() {
        BackendProcess backend;
        AppFixture app(backend.baseUrl(), {1280, 900});
        QVERIFY(app.logInAsDemoParty());
        auto* list = app.open<FranchiseOffer>();
        QVERIFY(app.waitFor([&] { return !list->state().loading(); }));
        // The backend may already hold offers for this party, so the later checks count from this
        // number and not from zero.
        const qsizetype before = list->state().offers().size();

        QTemporaryDir files;
        const QString picturePath =
            testfiles::write(files, QStringLiteral("offer.png"), testfiles::png(64, 48));
        const QString videoPath =
            testfiles::write(files, QStringLiteral("clip.mp4"), QByteArray(64 * 1024, 'm'));
        list->openCreate(true);
        auto* form = qobject_cast<FranchiseOfferCreate*>(app.context().navigator().top());
        QVERIFY(form);
        find::field(form, QStringLiteral("Offer Title"))->setText(QStringLiteral("Monsoon sale"));
        find::field(form, QStringLiteral("Discount Value"))->setText(QStringLiteral("12"));
        find::field(form, QStringLiteral("Minimum Purchase"))->setText(QStringLiteral("500"));
        app.context().pickers().setNextDate(QDate(2025, 3, 1));
        form->startDate().click();
        // The start is past and the end far ahead, which is what makes the "Active" check below
        // hold.
        app.context().pickers().setNextDate(QDate(2099, 3, 31));
        form->endDate().click();
        app.context().pickers().setNextFile(picturePath);
        QCoro::waitFor(form->pictureField().choose());
        app.context().pickers().setNextFile(videoPath);
        QCoro::waitFor(form->videoField().choose());
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QCoro::waitFor(form->submitOffer());
        QCOMPARE(app.snacks, QStringList{QStringLiteral("Offer added successfully")});
        // After a successful upload the form closes by itself and the list that opened it is on
        // top again.
        QVERIFY(app.waitFor([&] { return app.context().navigator().top() == list; }));
        // The list must fetch again on its own. One offer more than before, with loading over,
        // shows that it did.
        QVERIFY(app.waitFor(
            [&] { return !list->state().loading() && list->state().offers().size() == before + 1; }));
        QVERIFY(find::shows(list, QStringLiteral("Monsoon sale")));
        QVERIFY(find::shows(list, QStringLiteral("12%")));
        QVERIFY(find::shows(list, QStringLiteral("₹500")));
        QVERIFY(find::shows(list, QStringLiteral("Active")));
        QVERIFY(find::shows(list, QStringLiteral("Offer Video Available")));
        // The new offer's picture comes from the backend's offer folder.
        QVERIFY(app.waitFor([&] {
            // The cards are searched anew on each try, since loading the list may rebuild them.
            // The offer's picture is known by its accessible name, which is the title.
            const auto pictures = list->findChildren<WebPicture*>();
            for (WebPicture* picture : pictures)
                if (picture->accessibleName() == QStringLiteral("Monsoon sale"))
                    return picture->state() == WebPicture::State::Loaded &&
                           picture->pixmap().size() == QSize(64, 48);
            // No such picture yet counts as not ready, so the wait goes on until its time runs
            // out.
            return false;
        }));

        // Newest first: the first card's menu deletes it.
        QCOMPARE(json::text(json::at(list->state().offers().first(), "title")),
                 QStringLiteral("Monsoon sale"));
        // The check above made sure that the new offer is the first card, which is the one
        // chooseDelete() acts on. Otherwise an offer that was there before could be deleted.
        app.context().dialogs().setNextAnswer(QDialog::Accepted);
        QVERIFY(chooseDelete(list));
        QVERIFY(app.waitFor([&] { return !app.banners.isEmpty(); }));
        QCOMPARE(app.banners.last(), QStringLiteral("✅ Success\nOffer deleted successfully"));
        // The deleted offer is gone from the backend's own list, so after the reload the count is
        // back where it started.
        QVERIFY(
            app.waitFor([&] { return !list->state().loading() && list->state().offers().size() == before; }));
        QVERIFY(!find::shows(list, QStringLiteral("Monsoon sale")));
    }
};

// The class is declared in a source file, so the code moc makes for its Q_OBJECT has to be
// included below it, where the class is already known.
QTEST_MAIN(OffersTests)
#include "offers_tests.moc"
