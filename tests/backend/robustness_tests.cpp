/*
 * Sends the server malformed, oversized, compressed and misdirected requests and checks that each
 * is refused in the expected form while the server keeps running. Most requests go through the
 * HTTP client; those that depend on exact bytes go through a plain socket in exchange. Other tests
 * put files straight into the data folder, then check which of them are served and under what
 * headers, or read the permissions of the folder itself. Several end with an ordinary login, which
 * fails if an earlier request harmed the server.
 */
#include "backend_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

namespace party::test {
namespace {

class RobustnessTest : public BackendTest {};

// clang-format off
const char* const kEndpoints[] = {
    "party_login", "fetch_general_commission", "fetch_gold_commission", "fetch_silver_commission", "diamond_show",
    "user_purchase_by_qr", "alluserdata", "fetch_franchise_code", "user_purchase", "cronjob_silver",
    "cronjob_general", "cronjob_gold", "franchise_history", "delete_purchase", "for_franchise_adminamount",
    "limit_over_general", "limit_over", "franchise_wallet_history", "balance_sheet_admin_data2", "party_report",
    "franchise_all_user", "offer_insert", "fetch_offer", "delete_offer", "admin_offer_fetch",
    "celebration_date_fetch", "celebration_notification", "send_notification", "forgot_password_franchise",
    "addfranchise", "addsubfranchise", "commision_for_subadmin", "get_subfranchise", "onefranchiseshow",
    "party_detail_show", "party_detail_save",
};
// clang-format on

// Endpoints that need no input answer success to anything.
bool needsInput(const std::string& name) {
    // With position 0, rfind can match only at the very start, so this exempts the three cronjob
    // endpoints by their prefix.
    return name != "alluserdata" && name != "admin_offer_fetch" && name.rfind("cronjob_", 0) != 0;
}

// Pairs every endpoint in the list with every body. Endpoints that need no input may succeed, but
// they too must answer with the expected status and a body that parses.
TEST_F(RobustnessTest, MalformedBodiesGetAJsonRefusalNeverACrash) {
    struct Body {
        const char* what;
        std::string content;
        const char* type;
    };
    // The values are chosen to break conversions: 1e400 is beyond a double, the 23-digit id is
    // beyond 64 bits, 0xff never occurs in UTF-8 and 0xc3 lacks its second byte. In the form body
    // "%zz" is no valid escape, and the truncated upload ends inside its file part without a
    // closing boundary.
    const Body bodies[] = {
        {"broken JSON", R"({"franchise_id": "1",)", "application/json"},
        {"JSON list", R"(["franchise_id", 1])", "application/json"},
        {"JSON text", R"("hello")", "application/json"},
        {"empty JSON body", "", "application/json"},
        {"wrong types",
         R"({"franchise_id": {"a": 1}, "mobile": [1], "password": null, "id": true, "amount": []})",
         "application/json"},
        {"huge numbers", R"({"franchise_id": 1e400, "id": 99999999999999999999999, "amount": "1e999"})",
         "application/json"},
        {"invalid UTF-8", "{\"franchise_id\": \"\xff\xfe\", \"mobile\": \"\xc3\", \"password\": \"x\"}",
         "application/json"},
        {"form garbage", "%%%&&&===&franchise_id=%zz&limit=-1", "application/x-www-form-urlencoded"},
        {"plain text", "franchise_id: 1", "text/plain"},
        {"truncated multipart",
         "--xyz\r\nContent-Disposition: form-data; name=\"franchise_id\"\r\n\r\n1\r\n--xyz\r\n"
         "Content-Disposition: form-data; name=\"image\"; filename=\"a.png\"\r\n\r\nPNG",
         "multipart/form-data; boundary=xyz"},
        {"multipart without boundary", "--xyz\r\n\r\n--xyz--\r\n", "multipart/form-data"},
    };
    for (const char* name : kEndpoints) {
        for (const auto& b : bodies) {
            SCOPED_TRACE(std::string(name) + ": " + b.what);
            const auto result =
                client_->Post((std::string("/API/") + name + ".php").c_str(), b.content, b.type);
            // The result is empty when no response arrives, so a dropped connection fails here and
            // not in the checks that read the answer.
            ASSERT_TRUE(result);
            // Its client reads only the status: a refusal there is a 400.
            EXPECT_EQ(result->status, std::string(name) == "send_notification" ? 400 : 200);
            const Json answer = parseAnswer(result);
            if (needsInput(name)) {
                EXPECT_EQ(answer["success"], false) << result->body;
            }
        }
    }
    // Still serving after all of it.
    EXPECT_EQ(login("9876543210", "demo1234")["success"], true);
}

// Sends exact bytes on a fresh connection and returns all that comes back
// until the server closes it.
std::string exchange(int port, const std::string& request) {
    // The read loop ends only when the server closes or an error occurs, so a request should ask
    // for "Connection: close"; otherwise the call waits for the server to give up the connection.
    // A failed connect or a partial send gives an empty answer.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // MSG_NOSIGNAL turns a write to a connection the server has already closed into an error;
    // without it SIGPIPE would end the whole test process.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return answer;
}

TEST_F(RobustnessTest, ErrorsAnswerAJsonRefusalNamingTheirStatus) {
    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown method", "BREW /API/party_login.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 400,
         "Bad request"},
        {"path outside the API", "GET /elsewhere HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 404,
         "Not found"},
        {"address too long",
         "GET /API/fetch_offer.php?franchise_id=" + std::string(9000, '1') +
             " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         414, "Request too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = exchange(port_, c.request);
        // The match is anchored at the start, and the space after the number keeps the comparison
        // to the complete status code.
        ASSERT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << answer;
        const auto bodyStart = answer.find("\r\n\r\n");
        ASSERT_NE(bodyStart, std::string::npos);
        // The body starts four bytes on, after the blank line. With exceptions off, text that is
        // not JSON gives a discarded value, which fails the comparison below instead of throwing.
        // Comparing the whole object also rules out extra fields.
        const Json body = Json::parse(answer.substr(bodyStart + 4), nullptr, false);
        EXPECT_EQ(body, Json({{"success", false}, {"message", c.message}})) << answer;
    }
}

TEST_F(RobustnessTest, OversizedBodiesAreRefusedAndTheServerGoesOn) {
    // An ordinary request is small; only multipart uploads may be large.
    for (const size_t size : {size_t{1024} * 1024 + 1, size_t{1536} * 1024}) {
        SCOPED_TRACE(size);
        // A new connection for each size keeps one refusal from affecting the next request.
        httplib::Client fresh("127.0.0.1", port_);
        const auto plain = fresh.Post("/API/party_login.php", std::string(size, 'a'), "application/json");
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->status, 413);
        EXPECT_EQ(parseAnswer(plain)["message"], "Request too large");
    }

    // Multipart text parts are held in memory, so they have their own limit.
    httplib::Client fresh("127.0.0.1", port_);
    // The title is 2 MiB of text and there is no file part, so the refusal comes from the text
    // limit and not from a cap on files.
    const httplib::MultipartFormDataItems parts{{"franchise_id", "1", "", ""},
                                                {"title", std::string(2u * 1024u * 1024u, 't'), "", ""}};
    const auto multipart = fresh.Post("/API/offer_insert.php", parts);
    ASSERT_TRUE(multipart);
    EXPECT_EQ(multipart->status, 413);
    EXPECT_TRUE(storedFiles("../.incoming").empty());
    EXPECT_EQ(login("9876543210", "demo1234")["success"], true);
}

TEST_F(RobustnessTest, UnknownEndpointIsAJsonNotFound) {
    const auto result = client_->Post("/API/no_such_endpoint.php", "{}", "application/json");
    ASSERT_TRUE(result);
    // An unknown name gets a real 404, unlike the refusals of most known endpoints, which travel
    // with status 200.
    EXPECT_EQ(result->status, 404);
    EXPECT_EQ(parseAnswer(result)["success"], false);
}

TEST_F(RobustnessTest, MediaIsServedAndPathTraversalRefused) {
    const std::string picture = "\x89PNG\r\n\x1a\nnot really a picture";
    std::filesystem::create_directories(dir_ / "media/uploads/offer");
    std::ofstream(dir_ / "media/uploads/offer/sale poster.png", std::ios::binary) << picture;
    std::ofstream(dir_ / "secret.txt") << "outside the media folder";
    // The link lies inside the served folder but leads out of it. Its address contains nothing
    // suspicious, so it is refused only if the server looks at where the file really is.
    std::filesystem::create_symlink(dir_ / "secret.txt", dir_ / "media/uploads/link.txt");

    // The stored name contains a space, so the server has to decode "%20" before it looks for the
    // file.
    const auto ok = client_->Get("/API/uploads/offer/sale%20poster.png");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, picture);
    EXPECT_EQ(ok->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(ok->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(ok->get_header_value("Content-Security-Policy"), "sandbox");

    // Covers plain and encoded ways out: %2e is a dot, %2f a slash and %5c a backslash, so a check
    // made before decoding would miss some of them. The list also holds a doubled slash, a file
    // that does not exist and the folder for unfinished uploads.
    const char* const attacks[] = {
        "/API/../secret.txt",
        "/API/uploads/../../secret.txt",
        "/API/uploads/%2e%2e/%2e%2e/secret.txt",
        "/API/uploads/..%2f..%2fsecret.txt",
        "/API/%2e%2e%2fparty.db",
        "/API/uploads/link.txt",
        "/API/uploads//offer/sale%20poster.png",
        "/API/uploads/offer/..%5c..%5c..%5csecret.txt",
        "/API/uploads/offer/missing.png",
        "/API/.incoming/upload.part",
    };
    for (const char* path : attacks) {
        SCOPED_TRACE(path);
        const auto result = client_->Get(path);
        ASSERT_TRUE(result);
        // The kind of refusal is left open, since it may differ by path; what counts is that no
        // content comes with it. "SQLite format" is how a SQLite database file begins, so finding
        // it would mean the database had been sent.
        EXPECT_NE(result->status, 200);
        EXPECT_EQ(result->body.find("outside the media folder"), std::string::npos);
        EXPECT_EQ(result->body.find("SQLite format"), std::string::npos);
    }
}

// A stored file is served as the type of an allowed extension or as plain
// bytes: nothing a browser would render as a document or run, and never sniffed.
TEST_F(RobustnessTest, MediaIsServedAsItsAllowedTypeOnly) {
    struct Case {
        const char* name;
        const char* type;
    };
    // "a.JPG" shows that the ending is matched without regard to case. The last four names fall
    // back to plain bytes, including ".txt" and a name with no ending.
    const Case cases[] = {
        {"a.png", "image/png"},
        {"a.JPG", "image/jpeg"},
        {"a.webp", "image/webp"},
        {"a.mkv", "video/x-matroska"},
        {"a.mpg", "video/mpeg"},
        {"a.svg", "application/octet-stream"},
        {"a.html", "application/octet-stream"},
        {"a.txt", "application/octet-stream"},
        {"noextension", "application/octet-stream"},
    };
    std::filesystem::create_directories(dir_ / "media/uploads/offer");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file gets the same SVG markup whatever its name, so the content type can only have
        // come from the extension.
        std::ofstream(dir_ / "media/uploads/offer" / c.name) << "<svg onload=alert(1)>";
        const auto result = client_->Get((std::string("/API/uploads/offer/") + c.name).c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
        EXPECT_EQ(result->get_header_value("Content-Security-Policy"), "sandbox");
    }
}

// A compressed body would be inflated past every size limit, which count the
// bytes received: it is refused unread, whatever its coding or kind.
TEST_F(RobustnessTest, CompressedBodiesAreRefused) {
    struct Case {
        const char* encoding;
        const char* contentType;
    };
    // Even "identity", which stands for no compression, is refused, so the presence of the header
    // decides and not its value. Both the ordinary and the multipart content types are tried, as
    // they may be read in different ways.
    const Case cases[] = {
        {"gzip", "application/json"},
        {"deflate", "application/x-www-form-urlencoded"},
        {"br", "multipart/form-data; boundary=xyz"},
        {"identity", "application/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        httplib::Client fresh("127.0.0.1", port_);
        const httplib::Headers headers{{"Content-Encoding", c.encoding}};
        // The body is 64 equal bytes and no valid compressed stream. A server that tried to unpack
        // or parse it first would run into that error instead of answering 415.
        const auto result =
            fresh.Post("/API/party_login.php", headers, std::string(64, '\x1f'), c.contentType);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 415);
        EXPECT_EQ(parseAnswer(result)["message"], "Compressed request bodies are not accepted");
    }
    EXPECT_EQ(login("9876543210", "demo1234")["success"], true);
}

// Password hashes and registration documents are the server's user's only.
TEST_F(RobustnessTest, DatabaseAndMediaAreReadableByTheirOwnerOnly) {
    // The mask keeps the read, write and execute bits and drops the special ones such as
    // set-group-id, which a folder may inherit from its parent.
    const auto mode = [](const std::filesystem::path& p) {
        return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    // In octal these are 0600 for the database and 0700 for the folder, whose owner needs the
    // execute bit to enter it.
    EXPECT_EQ(mode(dir_ / "party.db"), perms::owner_read | perms::owner_write);
    EXPECT_EQ(mode(dir_ / "media"), perms::owner_all);
    // SQLite keeps these side files only in write-ahead mode and may remove them on closing, so
    // they are checked when present. The log can hold the same rows as the database, so group and
    // others must have no access to it either.
    for (const char* side : {"party.db-wal", "party.db-shm"}) {
        if (std::filesystem::exists(dir_ / side)) {
            EXPECT_EQ(mode(dir_ / side) & (perms::group_all | perms::others_all), perms::none) << side;
        }
    }
}

} // namespace
} // namespace party::test
