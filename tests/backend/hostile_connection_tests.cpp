// Connections and requests made to sink the server, over real sockets.
#include "backend_fixture.h"
#include "processes.h"

#include "passwords.h"
#include "seed.h"

#include <sodium.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>
#include <vector>

namespace party::test {
namespace {

int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // However a case goes, a read gives up after half a minute.
    const timeval timeout{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

// What came back on a connection and how many bytes the client got out
// before the server stopped taking them.
struct Outcome {
    std::string answer;
    std::size_t sent = 0;
};

// Sends the head, then up to `body` bytes as fast as the server takes them,
// reading the answer meanwhile.
Outcome push(int port, const std::string& head, std::size_t body) {
    Outcome outcome;
    const int fd = connectTo(port);
    if (fd < 0)
        return outcome;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            outcome.answer.append(buffer, static_cast<size_t>(got));
    });
    std::string data = head;
    const std::string chunk(64 * 1024, 'a');
    bool open = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
    while (open && outcome.sent < body) {
        const ssize_t n = ::send(fd, chunk.data(), std::min(chunk.size(), body - outcome.sent), MSG_NOSIGNAL);
        open = n > 0;
        outcome.sent += open ? static_cast<size_t>(n) : 0;
    }
    ::shutdown(fd, SHUT_WR);
    reader.join();
    ::close(fd);
    return outcome;
}

class HostileTest : public BackendTest {};

// The method, the address and the size a request announces decide before
// any of its body is read; refused, the connection is closed.
TEST_F(HostileTest, OnlyGetAndPostToTheApiAreReadAndLargeBodiesAreRefusedUnread) {
    constexpr std::size_t kGiB = std::size_t{1} << 30;
    struct Case {
        const char* what;
        std::string head;
        int status;
        const char* message;
    };
    const auto request = [](const std::string& line, const std::string& headers) {
        return line + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n";
    };
    const std::string gib = "Content-Length: " + std::to_string(kGiB) + "\r\n";
    const Case cases[] = {
        {"PUT", request("PUT /API/party_login.php", gib), 405, "Method not allowed"},
        {"PATCH", request("PATCH /API/party_detail_save.php", gib), 405, "Method not allowed"},
        {"DELETE", request("DELETE /API/uploads/offer/x.png", gib), 405, "Method not allowed"},
        {"OPTIONS", request("OPTIONS /API/party_login.php", gib), 405, "Method not allowed"},
        {"POST to an unknown endpoint", request("POST /API/no_such_endpoint.php", gib), 404,
         "Unknown endpoint"},
        {"POST to stored media", request("POST /API/uploads/offer/x.png", gib), 404, "Not found"},
        {"POST outside the API", request("POST /upload", gib), 404, "Not found"},
        {"JSON over 1 MiB", request("POST /API/party_login.php", "Content-Type: application/json\r\n" + gib),
         413, "Request too large"},
        {"multipart to an endpoint without files",
         request("POST /API/party_login.php", "Content-Type: multipart/form-data; boundary=x\r\n" + gib), 413,
         "Request too large"},
        {"upload over its cap",
         request("POST /API/offer_insert.php",
                 "Content-Type: multipart/form-data; boundary=x\r\nContent-Length: " +
                     std::to_string(2 * kGiB) + "\r\n"),
         413, "Request too large"},
        {"GET with a body", request("GET /API/alluserdata.php", gib), 400, "Bad request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Offered 64 MiB, the server takes no more than it drains while closing.
        const Outcome o = push(port_, c.head, std::size_t{64} << 20);
        EXPECT_LT(o.sent, std::size_t{32} << 20);
        ASSERT_EQ(o.answer.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u) << o.answer;
        EXPECT_NE(o.answer.find("\r\nConnection: close\r\n"), std::string::npos) << o.answer;
        const Json body = Json::parse(o.answer.substr(o.answer.find("\r\n\r\n") + 4), nullptr, false);
        EXPECT_EQ(body, Json({{"success", false}, {"message", c.message}})) << o.answer;
    }
    EXPECT_EQ(login(kDemoMobile, kDemoPassword)["success"], true);
}

// A head is capped whatever it is made of.
TEST_F(HostileTest, HeadsAreCappedAt16KiB) {
    struct Case {
        const char* what;
        std::string head;
        int status;
    };
    const Case cases[] = {
        {"endless request line", "GET /API/" + std::string(std::size_t{8} << 20, 'a'), 431},
        {"endless header",
         "GET /API/alluserdata.php HTTP/1.1\r\nX-Long: " + std::string(std::size_t{8} << 20, 'b'), 431},
        {"many headers",
         "GET /API/alluserdata.php HTTP/1.1\r\n" +
             [] {
                 std::string many;
                 for (int i = 0; i < 4000; ++i)
                     many += "X-" + std::to_string(i) + ": 1\r\n";
                 return many;
             }(),
         431},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = push(port_, c.head, 0);
        EXPECT_EQ(o.answer.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u)
            << o.answer.substr(0, 200);
    }
    // Just under the cap is served (httplib takes header lines of up to 8 KiB).
    const std::string filler(7 * 1024, 'c');
    const auto result = client_->Get("/API/alluserdata.php",
                                     httplib::Headers{{"X-Filler-1", filler}, {"X-Filler-2", filler}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

// A head that trickles in, one byte at a time under any per-read time-out,
// is cut off at one deadline for the whole head; before, each byte bought
// the sender another read time-out, and 250 such connections held every
// worker of the server.
TEST_F(HostileTest, ATricklingHeadIsCutOffAtItsDeadline) {
    const int fd = connectTo(port_);
    ASSERT_GE(fd, 0);
    const std::string head =
        "GET /API/alluserdata.php HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(40, 's') +
        "\r\nConnection: close\r\n\r\n";
    std::size_t sent = 0;
    std::string answer;
    for (; sent < head.size(); ++sent) {
        if (::send(fd, head.data() + sent, 1, MSG_NOSIGNAL) != 1)
            break;
        // The answer, if any, ends the trickle.
        const timeval wait{0, 250 * 1000};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval left = wait;
        if (::select(fd + 1, &readable, nullptr, nullptr, &left) > 0)
            break;
    }
    char buffer[4096];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    EXPECT_LT(sent, head.size()) << "the whole head got through, one byte at a time";
    EXPECT_EQ(answer.rfind("HTTP/1.1 408 ", 0), 0u) << answer;
}

// A 512 MiB request line, measured from outside: the server's memory stays
// where it was (it rose by about 500 MiB when httplib buffered the line).
TEST(HostileProcessTest, AHugeRequestLineLeavesTheServersMemoryAsItWas) {
    const auto dir = std::filesystem::temp_directory_path() / ("party-hostile-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        ServerProcess server(dir, {});
        ASSERT_GT(server.port(), 0);
        // One ordinary request first, so that what serving takes anyway (a
        // worker, the allocator's first pools) is counted before.
        httplib::Client warm("127.0.0.1", server.port());
        ASSERT_TRUE(warm.Get("/API/alluserdata.php"));
        warm.stop();
        const long before = server.residentKiB();
        const Outcome o = push(server.port(), "GET /API/", std::size_t{512} << 20);
        const long after = server.residentKiB();
        EXPECT_LT(after - before, 8 * 1024) << before << " KiB before, " << after << " KiB after";
        EXPECT_LT(o.sent, std::size_t{32} << 20);
        EXPECT_EQ(o.answer.rfind("HTTP/1.1 431 ", 0), 0u) << o.answer.substr(0, 200);
    }
    std::filesystem::remove_all(dir);
}

class LoginLimitTest : public BackendTest {};

// Failed logins are counted per mobile number and per client address; past
// the limit the answer is 429 and no password is hashed. A success does not
// count, and the window moves with the clock.
TEST_F(LoginLimitTest, FailedLoginsAreLimitedBeforeAnyHashing) {
    const Json tooMany = {{"success", false}, {"message", "Too many attempts. Please try again later."}};
    const auto attempt = [&](const std::string& mobile, const std::string& password) {
        const auto result =
            client_->Post("/API/party_login.php", Json{{"mobile", mobile}, {"password", password}}.dump(),
                          "application/json");
        return result ? std::make_pair(result->status, Json::parse(result->body, nullptr, false))
                      : std::make_pair(0, Json());
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(attempt(kDemoMobile, kDemoPassword).first, 200) << "successes do not count";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(attempt(kDemoMobile, "wrong" + std::to_string(i)).second["message"],
                  "Invalid mobile number or password");
    const auto before = passwordVerifications();
    auto [status, answer] = attempt(kDemoMobile, kDemoPassword);
    EXPECT_EQ(status, 429);
    EXPECT_EQ(answer, tooMany);
    EXPECT_EQ(passwordVerifications(), before) << "refused before any hashing";
    EXPECT_EQ(attempt("9000000001", kDemoPassword).first, 200) << "another number is not held up";

    // Per address: 50 failures in all, over many numbers.
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ(attempt("90100000" + std::to_string(10 + i), "x").first, 200);
    EXPECT_EQ(attempt("9020000000", "x").first, 200);
    EXPECT_EQ(attempt("9020000001", "x").first, 429) << "the address has had its 50";

    setNow(startTime() + std::chrono::minutes(15) + std::chrono::seconds(1));
    EXPECT_EQ(attempt(kDemoMobile, kDemoPassword).second["success"], true);
}

// A hash string of argon2id at 300 passes over 64 MiB: checking a password
// against it holds a hashing slot for seconds.
std::string slowHash() {
    std::array<unsigned char, 16> salt{};
    std::array<unsigned char, 32> hash{};
    char salt64[64], hash64[64];
    sodium_bin2base64(salt64, sizeof salt64, salt.data(), salt.size(),
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    sodium_bin2base64(hash64, sizeof hash64, hash.data(), hash.size(),
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    return std::string("$argon2id$v=19$m=65536,t=300,p=1$") + salt64 + "$" + hash64;
}

// With every hashing slot taken, a login waits at most two seconds for one,
// then is answered 503 instead of parking its worker.
TEST_F(LoginLimitTest, AWaitForAHashingSlotEndsAfterTwoSecondsWith503) {
    const std::string hash = slowHash();
    const std::size_t slots = passwordHashingSlots();
    std::vector<std::thread> busy;
    for (std::size_t i = 0; i < slots; ++i)
        busy.emplace_back([&] { verifyPassword(hash, "guess"); });
    while (passwordHashingNow() < slots)
        std::this_thread::yield();
    const auto result =
        client_->Post("/API/party_login.php",
                      Json{{"mobile", kDemoMobile}, {"password", kDemoPassword}}.dump(), "application/json");
    for (auto& t : busy)
        t.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503);
    EXPECT_EQ(parseAnswer(result),
              Json({{"success", false}, {"message", "The server is busy. Please try again in a moment."}}));
}

} // namespace
} // namespace party::test
