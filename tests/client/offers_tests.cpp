// Offers: the web picture shared by card lists, the party's own offers (create, list, delete) and the
// scheme's network offers, against a scripted server and against party-backend.
#include "app_fixture.h"
#include "scripted_server.h"
#include "widgets/web_picture.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ScriptedServer::Answer picture(const QByteArray& bytes, int status = 200) {
    ScriptedServer::Answer answer;
    answer.body = bytes;
    answer.contentType = "image/png";
    answer.status = status;
    return answer;
}

} // namespace

class OffersTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useAppTheme(); }

    void webPicture_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("loads");
        QTest::newRow("picture") << png(40, 30) << 200 << true;
        QTest::newRow("not found") << png(40, 30) << 404 << false;
        QTest::newRow("not a picture") << QByteArray("<html>oops</html>") << 200 << false;
        QTest::newRow("empty body") << QByteArray() << 200 << false;
    }
    void webPicture() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, loads);
        WebPicture::clearCache();
        ScriptedServer server;
        server.answer(QStringLiteral("/API/uploads/offer/a.png"), picture(body, status));
        AppFixture app(server.baseUrl());
        WebPicture view(app.context().api());
        view.resize(80, 80);
        view.setFallback(QStringLiteral("Image not available"), QStringLiteral("broken_image"));
        view.show();
        view.setSource(QStringLiteral("uploads/offer/a.png"));
        QCOMPARE(view.state(), WebPicture::State::Loading);
        QVERIFY(app.waitFor([&] { return view.state() != WebPicture::State::Loading; }));
        QCOMPARE(view.state(), loads ? WebPicture::State::Loaded : WebPicture::State::Failed);
        QCOMPARE(find::shows(&view, QStringLiteral("Image not available")), !loads);
        if (loads)
            QCOMPARE(view.pixmap().size(), QSize(40, 30));

        // A second picture of the same address comes from the session's store, without a request.
        WebPicture again(app.context().api());
        again.setSource(QStringLiteral("uploads/offer/a.png"));
        QCOMPARE(again.state() == WebPicture::State::Loaded, loads);
        if (loads)
            QCOMPARE(server.count(QStringLiteral("/API/uploads/offer/a.png")), 1);
    }

    void webPictureEmptyAndReplaced() {
        WebPicture::clearCache();
        ScriptedServer server;
        ScriptedServer::Answer slow = picture(png(10, 10));
        slow.hold = true;
        server.answer(QStringLiteral("/API/slow.png"), slow);
        server.answer(QStringLiteral("/API/fast.png"), picture(png(20, 20)));
        AppFixture app(server.baseUrl());
        WebPicture view(app.context().api());
        view.setSource(QString());
        QCOMPARE(view.state(), WebPicture::State::Empty);
        // The late answer of an earlier address never replaces the picture asked for since.
        view.setSource(QStringLiteral("slow.png"));
        view.setSource(QStringLiteral("fast.png"));
        QVERIFY(app.waitFor([&] { return view.state() == WebPicture::State::Loaded; }));
        server.release();
        QVERIFY(app.waitFor([&] { return server.count(QStringLiteral("/API/slow.png")) == 1; }));
        QTest::qWait(50);
        QCOMPARE(view.pixmap().size(), QSize(20, 20));
    }
};

QTEST_MAIN(OffersTests)
#include "offers_tests.moc"
