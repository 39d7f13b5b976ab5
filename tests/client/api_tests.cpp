/*
 * Exercises Api from address building to answer decoding, checking what goes over the wire as well
 * as what comes back. Tests that need a peer prepare a ScriptedServer by path, point an Api at its
 * base address, wait for the coroutine to end, then compare the ApiReply with the requests the
 * server recorded. Where origins matter, two servers run side by side and the test counts which of
 * them was asked. Address building and decoding are called directly, with no server. Answers,
 * tokens and time-outs have to be set before the request that depends on them.
 */
#include "api.h"
#include "scripted_server.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

// Makes the scripted answer a type QVariant can hold, which brokenTransfers_data needs to use it
// as a table column. The declaration has to stand at global scope, ahead of that use.
Q_DECLARE_METATYPE(ScriptedServer::Answer)

namespace {
// The first bytes of a PNG file: enough for a server to send as a picture.
QByteArray pngLikeBytes() {
    // The length is given so that exactly eight bytes are taken: 0x89, the three letters, CR LF,
    // 0x1a and LF. The first hex escape ends at the P, which is no hex digit.
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}
} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data only fills a table, and
// its namesake then runs once per row, so the column names and types in the one must match the
// QFETCH lines in the other.
class ApiTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void getUrl_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");
        const QString base = QStringLiteral("https://kivora.example/");
        // An empty name stays empty instead of turning into the address of the API folder, so a
        // record without a picture name yields no address to ask for.
        QTest::newRow("empty name") << base << ""
                                    << "";
        QTest::newRow("endpoint") << base << "party_login.php"
                                  << "https://kivora.example/API/party_login.php";
        QTest::newRow("one leading slash dropped") << base << "/uploads/offer/a.png"
                                                   << "https://kivora.example/API/uploads/offer/a.png";
        // Only the first slash goes: "//x.php" becomes "/x.php", and joined to the base and "API/"
        // that gives a double slash in the result.
        QTest::newRow("only one slash dropped") << base << "//x.php"
                                                << "https://kivora.example/API//x.php";
        QTest::newRow("absolute address unchanged") << base << "https://cdn.example/logo.png"
                                                    << "https://cdn.example/logo.png";
        QTest::newRow("http address unchanged") << base << "http://cdn.example/a"
                                                << "http://cdn.example/a";
        // The base may come without its closing slash, and the result must equal that of the
        // "endpoint" row, which has one.
        QTest::newRow("base without slash") << "https://kivora.example"
                                            << "party_login.php"
                                            << "https://kivora.example/API/party_login.php";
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
        // waitFor runs an event loop until the coroutine finishes, so network events are still
        // handled while the test reads as straight-line code.
        const ApiReply reply = QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), body));
        QVERIFY2(reply.success(), qPrintable(reply.error));
        const auto sent = server.requests(QStringLiteral("/API/party_login.php"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QStringLiteral("POST"));
        QCOMPARE(sent[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        QCOMPARE(sent[0].body,
                 QByteArray(R"({"mobile":"9876543210","password":"pass word ✓","amount":12.0})"));
    }

    // Form bodies and query strings must share one encoding. In "1+1=2 & more" the plus becomes
    // %2B, since a bare one would be read back as a blank, and the blanks become %20; the é of
    // "Renée" is two UTF-8 bytes, hence %C3%A9.
    void formAndQueryValuesArePercentEncoded() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/user_purchase.php"), R"({"success":true})");
        server.answer(QStringLiteral("/API/diamond_show.php"), R"([])");
        Api api(server.baseUrl());
        const ApiFields fields{{QStringLiteral("franchise_id"), QStringLiteral("12")},
                               {QStringLiteral("note"), QStringLiteral("1+1=2 & more")},
                               {QStringLiteral("name"), QStringLiteral("Renée")}};
        QVERIFY(!QCoro::waitFor(api.postForm(QStringLiteral("user_purchase.php"), fields)).failed());
        // Tested with failed() and not success(): the scripted answer here is an empty list, which
        // is a valid answer but has no "success" member to be true.
        QVERIFY(!QCoro::waitFor(api.get(QStringLiteral("diamond_show.php"), fields)).failed());

        const auto form = server.requests(QStringLiteral("/API/user_purchase.php")).value(0);
        QCOMPARE(form.header(QStringLiteral("Content-Type")),
                 QStringLiteral("application/x-www-form-urlencoded"));
        QCOMPARE(form.body, QByteArray("franchise_id=12&note=1%2B1%3D2%20%26%20more&name=Ren%C3%A9e"));
        // Decoding the recorded body must give back the same pairs in the same order, which shows
        // the encoding loses nothing.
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
        // The explicit length is needed because the zero bytes would otherwise end the data early.
        // The line break followed by two dashes resembles a multipart delimiter, so the upload
        // must not confuse the content with the end of a part.
        const QByteArray picture("\x89PNG\r\n\x1a\n\0\0binary\r\n--not-a-boundary", 32);
        const QString path = folder.filePath(QStringLiteral("shop front.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
        // Closing writes out what QFile still buffers; without it the upload could read a shorter
        // file than the one compared below.
        file.close();

        Api api(server.baseUrl());
        const ApiFields fields{{QStringLiteral("title"), QStringLiteral("Diwali ✨")},
                               {QStringLiteral("franchise_id"), QStringLiteral("7")}};
        const QList<ApiFile> files{{QStringLiteral("image"), path}};
        const ApiReply reply =
            QCoro::waitFor(api.postMultipart(QStringLiteral("offer_insert.php"), fields, files));
        QVERIFY2(!reply.failed(), qPrintable(reply.error));

        const auto sent = server.requests(QStringLiteral("/API/offer_insert.php")).value(0);
        QVERIFY(sent.header(QStringLiteral("Content-Type"))
                    .startsWith(QStringLiteral("multipart/form-data; boundary=")));
        // Two text fields in the order given, then the file. The file part carries only the last
        // component of the path, with its blank intact, and the generic binary type even though
        // the name ends in .png.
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

    // A file that cannot be opened has to stop the whole request before anything is sent, so the
    // backend never stores an offer without its picture. The error names the path, which tells the
    // user which file to choose again.
    void multipartWithAMissingFileFailsWithoutSending() {
        ScriptedServer server;
        Api api(server.baseUrl());
        const ApiReply reply = QCoro::waitFor(
            api.postMultipart(QStringLiteral("offer_insert.php"), {},
                              {{QStringLiteral("image"), QStringLiteral("/nonexistent/x.png")}}));
        QVERIFY(reply.failed());
        QVERIFY(reply.error.contains(QStringLiteral("/nonexistent/x.png")));
        QCOMPARE(server.requests().size(), 0);
    }

    // "failed" means no usable JSON came out; "success" is true only for a JSON boolean true. The
    // two are independent: a well-formed refusal has both false. An empty "message" column stands
    // for an answer without a message, where the fallback given to message() comes back.
    void decoding_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("json utf-8") << QByteArray("application/json")
                                    << QByteArray("{\"success\":true,\"message\":\"Namasté\"}") << false
                                    << true << QStringLiteral("Namasté");
        QTest::newRow("charset utf-8") << QByteArray("text/html; charset=UTF-8")
                                       << QByteArray("{\"success\":false,\"message\":\"₹ 500\"}") << false
                                       << false << QStringLiteral("₹ 500");
        // With no charset named, a body that is not JSON by type is read as Latin-1. The lone byte
        // 0xE9 is no valid UTF-8, so decoding it that way would lose the é.
        QTest::newRow("latin-1 otherwise")
            << QByteArray("text/html") << QByteArray("{\"message\":\"Ren\xe9\"}") << false << false
            << QStringLiteral("René");
        // Text that merely reads "true" does not count as success, nor does the number 1 in the
        // next row; a caller treating either as success would go beyond what the backend said.
        QTest::newRow("success as text")
            << QByteArray("application/json") << QByteArray("{\"success\":\"true\"}") << false << false
            << QString();
        QTest::newRow("success as number")
            << QByteArray("application/json") << QByteArray("{\"success\":1}") << false << false << QString();
        // A bare list is a valid answer, since some endpoints may reply with one; it just has
        // neither a success flag nor a message.
        QTest::newRow("list answer") << QByteArray("application/json") << QByteArray("[1,2]") << false
                                     << false << QString();
        QTest::newRow("not json") << QByteArray("text/html") << QByteArray("<html>Fatal error</html>") << true
                                  << false << QString();
        QTest::newRow("empty body") << QByteArray("application/json") << QByteArray() << true << false
                                    << QString();
        QTest::newRow("truncated json")
            << QByteArray("application/json") << QByteArray("{\"success\":tr") << true << false << QString();

        // However the charset parameter is spelt, "₹" must survive.
        const QByteArray rupees("{\"success\":true,\"message\":\"₹ 500\"}");
        for (const char* type :
             {"text/html; charset=\"UTF-8\"", "text/html; charset = utf-8", "text/html;charset=utf8",
              "TEXT/HTML; CHARSET=UTF-8", "text/html; format=flowed; charset=\"utf8\""})
            QTest::newRow(type) << QByteArray(type) << rupees << false << true << QStringLiteral("₹ 500");
        QTest::newRow("charset latin-1")
            << QByteArray("text/html; charset=iso-8859-1") << QByteArray("{\"message\":\"Ren\xe9\"}") << false
            << false << QStringLiteral("René");

        // Showing or copying a value recurses per level: deeper than 64 is refused before that.
        auto nested = [](int depth) {
            // The object itself is the first level, so depth - 1 lists go inside it: nested(3)
            // gives a message of [[]]. At 64 levels the answer is still accepted, and message()
            // returns the 63 nested lists as their JSON text because the member is not a string.
            return "{\"success\":false,\"message\":" + QByteArray(depth - 1, '[') +
                   QByteArray(depth - 1, ']') + '}';
        };
        QTest::newRow("nested 64 deep") << QByteArray("application/json") << nested(64) << false << false
                                        << QString::fromLatin1(QByteArray(63, '[') + QByteArray(63, ']'));
        QTest::newRow("nested 65 deep")
            << QByteArray("application/json") << nested(65) << true << false << QString();
        QTest::newRow("nested 200,000 deep")
            << QByteArray("application/json") << nested(200000) << true << false << QString();

        // Long answers stay fast: one object of many members, and the long lists real answers are.
        QByteArray members = "{";
        for (int i = 0; i < 300000; ++i)
            members += "\"m" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
        // The two members the test looks at come last, behind 300,000 others, so the whole object
        // has to be read before they can be found.
        members += "\"success\":true,\"message\":\"many members\"}";
        QTest::newRow("300,000 members")
            << QByteArray("application/json") << members << false << true << QStringLiteral("many members");
        QByteArray records = "{\"success\":true,\"message\":\"history\",\"data\":[";
        // A comma goes before each record but the first, which keeps the list valid JSON without
        // trimming at the end.
        for (int i = 0; i < 50000; ++i)
            records += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) +
                       R"(,"customer_name":"Asha","contact":"9876543210","amount":"1500.50","billno":"B-1",)"
                       R"("points":150,"created_at":"2026-12-01 10:22:11","buying_item":"Shoes"})";
        records += "]}";
        QTest::newRow("50,000 records")
            << QByteArray("application/json") << records << false << true << QStringLiteral("history");

        // Every value costs memory of its own, a list or an object a heap block too: past a bound the
        // answer is refused, as it is past a depth or a size (32 MB of empty lists took 695 MiB).
        const auto zeros = [](std::size_t count) {
            // For example zeros(3) makes "data":[0,0,0], which counts as seven values: the object,
            // true, the text, the list and three zeros.
            QByteArray text = "{\"success\":true,\"message\":\"values\",\"data\":[";
            for (std::size_t i = 0; i < count; ++i)
                text += i ? ",0" : "0";
            return text + "]}";
        };
        // The object and its three members' values (the list among them) are four of the values.
        QTest::newRow("values up to the bound")
            << QByteArray("application/json") << zeros(json::maxValues - 4) << false << true
            << QStringLiteral("values");
        // One zero more than in the row above makes maxValues + 1 values in all. The pair pins the
        // bound as inclusive: exactly maxValues passes, the next is refused.
        QTest::newRow("one value past the bound")
            << QByteArray("application/json") << zeros(json::maxValues - 3) << true << false << QString();
        QByteArray emptyLists = "[";
        // Each round adds three bytes and one more list, up to about the largest size an answer
        // may have. That packs in far more values than ordinary records of the same length would.
        while (emptyLists.size() < Api::maxAnswerBytes - 4)
            emptyLists += "[],";
        emptyLists += "[]]";
        QTest::newRow("32 MB of empty lists")
            << QByteArray("application/json") << emptyLists << true << false << QString();
    }
    // Calls the static decoder with a status of 200, so each row depends on the type and the bytes
    // alone and not on the network.
    void decoding() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        QFETCH(bool, success);
        QFETCH(QString, message);
        const ApiReply reply = Api::decode(200, contentType, body);
        QCOMPARE(reply.failed(), failed);
        QCOMPARE(reply.success(), success);
        if (failed) {
            // A failed decoding must leave the JSON null as well as explain itself, so that a
            // caller who forgets to check cannot act on half an answer.
            QVERIFY(reply.error.contains(QStringLiteral("answer")));
            QVERIFY(reply.json.is_null());
        } else {
            QCOMPARE(reply.message(QString()), message);
        }
    }

    // Answers that never come whole: each fails with its own text rather than hanging or being
    // read as a (broken) answer.
    void brokenTransfers_data() {
        // Each row pairs a way of breaking the transfer with the exact error text expected,
        // because a user should be told a dropped connection apart from a silent server or an
        // oversized answer.
        QTest::addColumn<ScriptedServer::Answer>("answer");
        QTest::addColumn<QString>("error");
        const QByteArray json = "{\"success\":true,\"data\":\"" + QByteArray(100000, 'x') + "\"}";
        ScriptedServer::Answer cut{json};
        // The body is a little over 100,000 bytes and stops after 5,000, so what arrived is the
        // start of valid JSON and must be reported as a lost connection, not as a bad answer.
        cut.cutAfter = 5000;
        QTest::newRow("body cut off") << cut << QStringLiteral("Connection closed");
        // The filler alone is as long as the cap, so the few bytes of JSON around it push the body
        // just over.
        ScriptedServer::Answer huge{"{\"data\":\"" + QByteArray(Api::maxAnswerBytes, 'x') + "\"}"};
        QTest::newRow("over the cap, length announced") << huge << QStringLiteral("Answer too large");
        // The row above already holds its own copy, so this changes only the next one. Without an
        // announced length the client can notice the excess only by counting bytes as they arrive.
        huge.chunked = true;
        QTest::newRow("over the cap, length not announced") << huge << QStringLiteral("Answer too large");
        ScriptedServer::Answer silent{json};
        silent.hold = true;
        QTest::newRow("silent server") << silent << QStringLiteral("No answer from the server");
    }
    void brokenTransfers() {
        QFETCH(ScriptedServer::Answer, answer);
        QFETCH(QString, error);
        ScriptedServer server;
        server.answer(QStringLiteral("/API/alluserdata.php"), answer);
        Api api(server.baseUrl());
        // Only the silent server is meant to run into the time-out; a busy machine may take over a
        // second to start sending 32 MB, which must not turn the other cases into time-outs.
        api.setTimeout(answer.hold ? std::chrono::seconds(1) : std::chrono::seconds(20));
        const ApiReply reply = QCoro::waitFor(api.get(QStringLiteral("alluserdata.php")));
        QVERIFY(reply.failed());
        QCOMPARE(reply.error, error);
        QVERIFY(reply.json.is_null());
    }

    // A request goes only where the address it was checked for points: a redirect to another
    // origin (here another port) would carry the password there.
    void redirectsStayOnTheirOrigin_data() {
        // The two servers listen on different ports, which is enough to make them different
        // origins even though the host is the same.
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin, followed") << true;
        QTest::newRow("other origin, not followed") << false;
    }
    void redirectsStayOnTheirOrigin() {
        QFETCH(bool, sameOrigin);
        ScriptedServer first;
        ScriptedServer other;
        ScriptedServer& target = sameOrigin ? first : other;
        const QByteArray next = (target.baseUrl() + QStringLiteral("API/login_next.php")).toUtf8();
        // Status 307 keeps the method and the body, so a client that follows it posts the password
        // again to the new address. That is why the other origin must not be followed, and why the
        // same-origin case checks that the body arrived whole.
        first.answer(QStringLiteral("/API/party_login.php"),
                     {R"({"success":false})", "application/json", 307, false, {{"Location", next}}});
        target.answer(QStringLiteral("/API/login_next.php"), R"({"success":true})");
        Api api(first.baseUrl());
        Json body = Json::object();
        body["password"] = "secret";
        const ApiReply reply = QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), body));
        QCOMPARE(reply.success(), sameOrigin);
        // A redirect that is not followed counts as a failed transfer; the JSON body sent along
        // with the 307 is not passed on as the backend's answer.
        QCOMPARE(reply.failed(), !sameOrigin);
        QCOMPARE(target.count(QStringLiteral("/API/login_next.php")), sameOrigin ? 1 : 0);
        if (sameOrigin)
            QCOMPARE(target.requests(QStringLiteral("/API/login_next.php"))[0].body,
                     QByteArray(R"({"password":"secret"})"));
    }

    // The session token goes to the backend's own origin only: an endpoint or a picture on another
    // origin (here another port of the same host) never sees it, and a picture elsewhere is not even
    // asked for, unless its origin is listed, and then without the token.
    void sessionTokenStaysOnItsOrigin_data() {
        // "reached" says whether a request may go out at all, "header" what its Authorization must
        // be, empty meaning none. Endpoints and pictures differ here: an endpoint elsewhere is
        // still asked, without the token, while a picture elsewhere is not asked for.
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("where"); // backend, elsewhere, listed (an origin of the setting)
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<QString>("header");
        const QString token = QStringLiteral("tok-9_x~y+z/0==");
        const QString bearer = QStringLiteral("Bearer ") + token;
        QTest::newRow("endpoint, no token") << false << "backend" << QString() << true << QString();
        QTest::newRow("endpoint, token") << false << "backend" << token << true << bearer;
        QTest::newRow("endpoint elsewhere") << false << "elsewhere" << token << true << QString();
        // A token holding CR LF would begin a second header line. It is left out altogether, not
        // cut short, and the request still goes out without it.
        QTest::newRow("token that would end the header line")
            << false << "backend" << QStringLiteral("abc\r\nX-Party: 1") << true << QString();
        QTest::newRow("picture on the backend") << true << "backend" << token << true << bearer;
        QTest::newRow("picture elsewhere") << true << "elsewhere" << token << false << QString();
        // The rule for pictures rests on their origin, not on the session: with no token to
        // protect, a picture elsewhere is still not fetched.
        QTest::newRow("picture elsewhere, no token")
            << true << "elsewhere" << QString() << false << QString();
        QTest::newRow("picture on a listed origin") << true << "listed" << token << true << QString();
    }
    void sessionTokenStaysOnItsOrigin() {
        QFETCH(bool, picture);
        QFETCH(QString, where);
        QFETCH(QString, token);
        QFETCH(bool, reached);
        QFETCH(QString, header);
        ScriptedServer backend;
        ScriptedServer other;
        ScriptedServer& target = where == QStringLiteral("backend") ? backend : other;
        const QString path = QStringLiteral("/API/shop.png");
        target.answer(path, {pngLikeBytes(), "image/png"});
        Api api(backend.baseUrl());
        api.setSessionToken(token);
        // baseUrl() ends in a slash, as the addresses built from it show; dropping that last
        // character gives a plain origin in the same form as the entry before it.
        if (where == QStringLiteral("listed"))
            api.setMediaOrigins({QStringLiteral("https://cdn.example"), other.baseUrl().chopped(1)});
        // Anything not on the backend is named by its full address, which getUrl leaves unchanged;
        // a bare name would be put under the backend's own API folder.
        const QString name = where == QStringLiteral("backend")
                                 ? QStringLiteral("shop.png")
                                 : other.baseUrl() + QStringLiteral("API/shop.png");
        QString error;
        if (picture)
            error = QCoro::waitFor(api.fetchMedia(name)).error;
        else
            error = QCoro::waitFor(api.get(name)).error;
        QCOMPARE(target.count(path), reached ? 1 : 0);
        // Counted over both servers, so a request that went to the wrong one, or a second try,
        // would show up as well.
        QCOMPARE(backend.requests().size() + other.requests().size(), reached ? 1 : 0);
        if (reached)
            QCOMPARE(target.requests(path)[0].header(QStringLiteral("Authorization")), header);
        else
            QCOMPARE(error, QStringLiteral("Pictures are only shown from the backend"));
    }

    // A redirect to another origin is not followed, so the token cannot travel with it.
    void sessionTokenNeverCrossesARedirect() {
        // The other server has a successful answer ready, so a redirect that was followed by
        // mistake would turn up both as a success and as a recorded request.
        ScriptedServer backend;
        ScriptedServer other;
        const QByteArray elsewhere = (other.baseUrl() + QStringLiteral("API/next.php")).toUtf8();
        backend.answer(QStringLiteral("/API/franchise_history.php"),
                       {R"({"success":false})", "application/json", 302, false, {{"Location", elsewhere}}});
        other.answer(QStringLiteral("/API/next.php"), R"({"success":true})");
        Api api(backend.baseUrl());
        api.setSessionToken(QStringLiteral("tok-1"));
        const ApiReply reply = QCoro::waitFor(api.postForm(QStringLiteral("franchise_history.php"), {}));
        QVERIFY(reply.failed());
        QCOMPARE(other.requests().size(), 0);
        // Confirms that the first request did carry the token; without this check the test would
        // also pass if the token had never been sent.
        QCOMPARE(backend.requests().value(0).header(QStringLiteral("Authorization")),
                 QStringLiteral("Bearer tok-1"));
    }

    // Only the backend's refusal (401) of the token a request carried ends the session; without a
    // token any status is an answer like another, as the plain contract has it.
    void sessionEndsOnlyWhenItsTokenIsRefused_data() {
        // Of the four combinations only a token together with 401 ends the session. A 403 means
        // the session is valid but the data belongs to someone else, so signing the user out there
        // would be wrong.
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ended");
        QTest::newRow("token refused") << true << 401 << true;
        QTest::newRow("401 without a token") << false << 401 << false;
        QTest::newRow("token, another party's data") << true << 403 << false;
        QTest::newRow("token, answered") << true << 200 << false;
    }
    void sessionEndsOnlyWhenItsTokenIsRefused() {
        QFETCH(bool, withToken);
        QFETCH(int, status);
        QFETCH(bool, ended);
        ScriptedServer server;
        const QString path = QStringLiteral("/API/franchise_wallet_history.php");
        server.answer(path, {R"({"success":false,"message":"Not yours"})", "application/json", status});
        Api api(server.baseUrl());
        if (withToken)
            api.setSessionToken(QStringLiteral("tok-1"));
        // The spy has to exist before the requests start, or an early signal would go uncounted.
        QSignalSpy endings(&api, &Api::sessionEnded);
        // Two requests under way when the answers come: the session ends once.
        auto first = api.postJson(QStringLiteral("franchise_wallet_history.php"), Json::object());
        // Both tasks are started before either is waited for, so both requests carry the token
        // when the first refusal comes in. The second 401 then finds the session already gone and
        // must not signal again.
        auto second = api.postJson(QStringLiteral("franchise_wallet_history.php"), Json::object());
        const ApiReply reply = QCoro::waitFor(std::move(first));
        const ApiReply other = QCoro::waitFor(std::move(second));
        QCOMPARE(endings.count(), ended ? 1 : 0);
        QCOMPARE(api.hasSession(), withToken && !ended);
        // When the session ends, both replies are marked cancelled, so the code waiting for them
        // can stop quietly instead of showing an error for each.
        QCOMPARE(reply.cancelled, ended);
        QCOMPARE(other.cancelled, ended);
        if (!ended) {
            QCOMPARE(reply.status, status);
            QCOMPARE(reply.message(QString()), QStringLiteral("Not yours"));
        }
        // A forgotten token is not sent again.
        QCoro::waitFor(api.postJson(QStringLiteral("franchise_wallet_history.php"), Json::object()));
        // Of the four rows, the header is still there only for the token answered with 403 or 200.
        // After a 401 the token is forgotten, so this third request goes out without one.
        QCOMPARE(server.requests(path).last().header(QStringLiteral("Authorization")).isEmpty(),
                 !withToken || ended);
    }

    // The time-out counts silence, not duration: an upload that takes several time-outs to go
    // through, but keeps moving, is not cut.
    void slowUploadThatKeepsSendingIsNotCut() {
        ScriptedServer server(64 * 1024);
        ScriptedServer::Answer answer{R"({"success":true})"};
        // About 10 MB/s: 24 MB take longer than the time-out, while what the kernel buffers between
        // the two sides (a few MB) drains well within it.
        answer.readPauseMs = 5;
        server.answer(QStringLiteral("/API/offer_insert.php"), answer);
        Api api(server.baseUrl());
        // Two seconds of silence allowed, which is less than the upload as a whole is meant to
        // take; a limit on total duration would cut it.
        api.setTimeout(std::chrono::seconds(2));
        const int size = 24 * 1024 * 1024;
        const ApiFields fields{{QStringLiteral("note"), QString(size, QLatin1Char('n'))}};
        const ApiReply reply = QCoro::waitFor(api.postForm(QStringLiteral("offer_insert.php"), fields));
        QVERIFY2(reply.success(), qPrintable(reply.error));
        // The five extra bytes are "note=". The letter n needs no percent-encoding, so the value's
        // length on the wire equals its length in characters, and a cut upload would show as a
        // shorter body.
        QCOMPARE(server.requests(QStringLiteral("/API/offer_insert.php")).value(0).body.size(), size + 5);
    }

    // An HTTP error status is not a failure by itself: as long as the body decodes, the caller
    // gets the status and the backend's own message to show.
    void httpErrorStatusStillCarriesTheAnswer() {
        ScriptedServer server;
        server.answer(QStringLiteral("/API/party_login.php"),
                      {R"({"success":false,"message":"Server busy"})", "application/json", 503});
        Api api(server.baseUrl());
        const ApiReply reply =
            QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), Json::object()));
        QVERIFY(!reply.failed());
        QCOMPARE(reply.status, 503);
        QCOMPARE(reply.message(QString()), QStringLiteral("Server busy"));
    }

    // A private network address counts as remote, since its traffic still crosses a network; only
    // the machine itself may be spoken to without encryption. An empty base is refused too, with a
    // text of its own.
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
        const ApiReply reply =
            QCoro::waitFor(api.postJson(QStringLiteral("party_login.php"), Json::object()));
        // Port 1 on loopback refuses the connection: the request went out and failed there.
        QVERIFY(reply.failed());
        // Every row fails, so failed() cannot tell a refusal from a connection error. The wording
        // does: the client's own refusals speak of https or of the missing address, and a refused
        // connection must contain neither.
        const bool refusedHere = reply.error.contains(QStringLiteral("https")) ||
                                 reply.error.contains(QStringLiteral("No backend address"));
        QCOMPARE(refusedHere, refused);
    }

    // The counterpart of the "Answer too large" rows: 20 MB is below the cap, so an answer of that
    // size must come through whole, here with the client's default time-out.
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

// Supplies main() with the application object that the event loop and the network classes need.
// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(ApiTests)
#include "api_tests.moc"
