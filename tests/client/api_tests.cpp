#include "api.h"
#include "scripted_server.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

class ApiTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getUrl_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        const QString base = QStringLiteral("https://kivora.example/");
        QTest::newRow("empty name") << base << "" << "";
        QTest::newRow("endpoint") << base << "party_login.php" << "https://kivora.example/API/party_login.php";
        QTest::newRow("one leading slash dropped")
            << base << "/uploads/offer/a.png" << "https://kivora.example/API/uploads/offer/a.png";
        QTest::newRow("only one slash dropped") << base << "//x.php" << "https://kivora.example/API//x.php";
        QTest::newRow("absolute address unchanged")
            << base << "https://cdn.example/logo.png" << "https://cdn.example/logo.png";
        QTest::newRow("http address unchanged") << base << "http://cdn.example/a" << "http://cdn.example/a";
        QTest::newRow("base without slash")
            << "https://kivora.example" << "party_login.php" << "https://kivora.example/API/party_login.php";
    }
    void getUrl() {
        QFETCH(QString, base);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QCOMPARE(Api(base).getUrl(name), url);
    }

    void jsonRequestKeepsMemberOrder() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/party_login.php"), R"({"success":true})");
        Api api(server.baseUrl());
        Json body = Json::object();
        body["mobile"] = "9876543210";
        body["password"] = "pass word ✓";
        body["amount"] = 12.0;
        const ApiReply reply = QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), body));
        QVERIFY2(reply.success(), qPrintable(reply.error));
        const auto sent = server.requests(QStringLiteral("/API/party_login.php"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QStringLiteral("POST"));
        QCOMPARE(sent[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        QCOMPARE(sent[0].body, QByteArray(R"({"mobile":"9876543210","password":"pass word ✓","amount":12.0})"));
    }

    void formAndQueryValuesArePercentEncoded() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/user_purchase.php"), R"({"success":true})");
        server.answer(QStringLiteral("/API/diamond_show.php"), R"([])");
        Api api(server.baseUrl());
        const ApiFields fields{{QStringLiteral("franchise_id"), QStringLiteral("12")},
                               {QStringLiteral("note"), QStringLiteral("1+1=2 & more")},
                               {QStringLiteral("name"), QStringLiteral("Renée")}};
        QVERIFY(!QCoro::waitFor(api.postForm(QStringLiteral("user_purchase.php"), fields)).failed());
        QVERIFY(!QCoro::waitFor(api.get(QStringLiteral("diamond_show.php"), fields)).failed());

        const auto form = server.requests(QStringLiteral("/API/user_purchase.php")).value(0);
        QCOMPARE(form.header(QStringLiteral("Content-Type")), QStringLiteral("application/x-www-form-urlencoded"));
        QCOMPARE(form.body, QByteArray("franchise_id=12&note=1%2B1%3D2%20%26%20more&name=Ren%C3%A9e"));
        QCOMPARE(form.fields(), fields);

        const auto query = server.requests(QStringLiteral("/API/diamond_show.php")).value(0);
        QCOMPARE(query.method, QStringLiteral("GET"));
        QCOMPARE(query.query, QStringLiteral("franchise_id=12&note=1%2B1%3D2%20%26%20more&name=Ren%C3%A9e"));
        QCOMPARE(query.fields(), fields);
    }

    void multipartSendsTextThenFilesAsOnDisk() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/offer_insert.php"), R"({"success":true})");
        QTemporaryDir folder;
        const QByteArray picture("\x89PNG\r\n\x1a\n\0\0binary\r\n--not-a-boundary", 32);
        const QString path = folder.filePath(QStringLiteral("shop front.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
        file.close();

        Api api(server.baseUrl());
        const ApiFields fields{{QStringLiteral("title"), QStringLiteral("Diwali ✨")},
                               {QStringLiteral("franchise_id"), QStringLiteral("7")}};
        const QList<ApiFile> files{{QStringLiteral("image"), path}};
        const ApiReply reply = QCoro::waitFor(api.postMultipart(QStringLiteral("offer_insert.php"), fields, files));
        QVERIFY2(!reply.failed(), qPrintable(reply.error));

        const auto sent = server.requests(QStringLiteral("/API/offer_insert.php")).value(0);
        QVERIFY(sent.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("multipart/form-data; boundary=")));
        QCOMPARE(sent.parts.size(), 3);
        QCOMPARE(sent.parts[0].name, QStringLiteral("title"));
        QCOMPARE(sent.parts[0].body, QStringLiteral("Diwali ✨").toUtf8());
        QCOMPARE(sent.parts[1].name, QStringLiteral("franchise_id"));
        QCOMPARE(sent.parts[1].body, QByteArray("7"));
        QCOMPARE(sent.parts[2].name, QStringLiteral("image"));
        QCOMPARE(sent.parts[2].fileName, QStringLiteral("shop front.png"));
        QCOMPARE(sent.parts[2].contentType, QStringLiteral("application/octet-stream"));
        QCOMPARE(sent.parts[2].body, picture);
    }

    void multipartWithAMissingFileFailsWithoutSending() {
        ScriptedServer server;
        Api api(server.baseUrl());
        const ApiReply reply = QCoro::waitFor(api.postMultipart(
            QStringLiteral("offer_insert.php"), {}, {{QStringLiteral("image"), QStringLiteral("/nonexistent/x.png")}}));
        QVERIFY(reply.failed());
        QVERIFY(reply.error.contains(QStringLiteral("/nonexistent/x.png")));
        QCOMPARE(server.requests().size(), 0);
    }

    void decoding_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("json utf-8") << QByteArray("application/json") << QByteArray("{\"success\":true,\"message\":\"Namasté\"}")
                                    << false << true << QStringLiteral("Namasté");
        QTest::newRow("charset utf-8") << QByteArray("text/html; charset=UTF-8")
                                       << QByteArray("{\"success\":false,\"message\":\"₹ 500\"}") << false << false
                                       << QStringLiteral("₹ 500");
        QTest::newRow("latin-1 otherwise") << QByteArray("text/html") << QByteArray("{\"message\":\"Ren\xe9\"}") << false
                                           << false << QStringLiteral("René");
        QTest::newRow("success as text") << QByteArray("application/json") << QByteArray("{\"success\":\"true\"}")
                                         << false << false << QString();
        QTest::newRow("success as number") << QByteArray("application/json") << QByteArray("{\"success\":1}") << false
                                           << false << QString();
        QTest::newRow("list answer") << QByteArray("application/json") << QByteArray("[1,2]") << false << false
                                     << QString();
        QTest::newRow("not json") << QByteArray("text/html") << QByteArray("<html>Fatal error</html>") << true << false
                                  << QString();
        QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << true << false << QString();
        QTest::newRow("truncated json") << QByteArray("application/json") << QByteArray("{\"success\":tr") << true
                                        << false << QString();
    }
    void decoding() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        QFETCH(bool, success);
        QFETCH(QString, message);
        const ApiReply reply = Api::decode(200, contentType, body);
        QCOMPARE(reply.failed(), failed);
        QCOMPARE(reply.success(), success);
        if (failed)
            QVERIFY(reply.error.contains(QStringLiteral("answer")));
        else
            QCOMPARE(reply.message(QString()), message);
    }

    void httpErrorStatusStillCarriesTheAnswer() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/party_login.php"),
                      {R"({"success":false,"message":"Server busy"})", "application/json", 503});
        Api api(server.baseUrl());
        const ApiReply reply = QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), Json::object()));
        QVERIFY(!reply.failed());
        QCOMPARE(reply.status, 503);
        QCOMPARE(reply.message(QString()), QStringLiteral("Server busy"));
    }

    void plainHttpOnlyForLoopback_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("refused");
        QTest::newRow("remote http") << "http://kivora.example/" << true;
        QTest::newRow("private network http") << "http://192.168.1.10/" << true;
        QTest::newRow("no address") << "" << true;
        QTest::newRow("localhost http") << "http://localhost:1/" << false;
        QTest::newRow("loopback http") << "http://127.0.0.1:1/" << false;
    }
    void plainHttpOnlyForLoopback() {
        QFETCH(QString, base);
        QFETCH(bool, refused);
        Api api(base);
        const ApiReply reply = QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), Json::object()));
        // Port 1 on loopback refuses the connection: the request went out and failed there.
        QVERIFY(reply.failed());
        const bool refusedHere =
            reply.error.contains(QStringLiteral("https")) || reply.error.contains(QStringLiteral("No backend address"));
        QCOMPARE(refusedHere, refused);
    }

    void largeAnswerIsRead() {
        ScriptedServer server;
        QByteArray big = "{\"success\":true,\"data\":\"";
        big += QByteArray(20 * 1024 * 1024, 'x');
        big += "\"}";
        server.answer(QStringLiteral("/API/alluserdata.php"), big);
        Api api(server.baseUrl());
        const ApiReply reply = QCoro::waitFor(api.get(QStringLiteral("alluserdata.php")));
        QVERIFY(reply.success());
    }
};

QTEST_MAIN(ApiTests)
#include "api_tests.moc"
