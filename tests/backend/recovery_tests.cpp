// The server's own password recovery, in strict mode, against party-backend
// run as a process that mails its codes to a real SMTP server on loopback.
#include "processes.h"

#include "endpoint.h"
#include "seed.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <memory>
#include <regex>

namespace party::test {
namespace {

constexpr const char* kSent = "If the address matches this account, a code has been sent.";
constexpr const char* kInvalid = "Invalid or expired OTP";

struct Answer {
    int status = 0;
    Json body;
};

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("party-recovery-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        sink_ = std::make_unique<MailSink>(dir_ / "mail");
        std::vector<std::string> arguments{"--demo", "--auth", "strict", "--test-clock-file",
                                           (dir_ / "clock").string()};
        const auto smtp = sink_->serverArguments();
        arguments.insert(arguments.end(), smtp.begin(), smtp.end());
        server_ = std::make_unique<ServerProcess>(dir_ / "data", arguments, sink_->serverEnvironment());
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }

    void TearDown() override {
        client_.reset();
        if (server_) {
            // However the test went, no code, ticket or password reached the server's output.
            const std::string output = server_->output();
            for (const auto& secret : secrets_)
                EXPECT_EQ(output.find(secret), std::string::npos) << "the server's output holds a secret";
        }
        server_.reset();
        sink_.reset();
        std::filesystem::remove_all(dir_);
    }

    // The server's clock, this many seconds ahead of the machine's.
    void moveClock(long long seconds) { std::ofstream(dir_ / "clock") << seconds; }

    Answer post(const std::string& name, const Json& body, const std::string& token = {}) {
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        const auto result =
            client_->Post(("/API/" + name + ".php").c_str(), headers, body.dump(), "application/json");
        if (!result)
            return {};
        return {result->status, Json::parse(result->body, nullptr, false)};
    }

    Answer send(const std::string& mobile, const std::string& email) {
        return post("send_reset_code", {{"mobile", mobile}, {"email", email}});
    }
    Answer check(const std::string& mobile, const std::string& code) {
        return post("check_reset_code", {{"mobile", mobile}, {"code", code}});
    }

    // The code in the n-th message that arrived (1-based), waiting for it.
    std::string codeOfMessage(std::size_t n) {
        const auto messages = sink_->waitForMessages(n);
        if (messages.size() < n)
            return {};
        const std::string html = messages[n - 1]["parts"][0].value("content", "");
        std::smatch match;
        if (!std::regex_search(html, match, std::regex(">([0-9]{6})</p>")))
            return {};
        secrets_.push_back(match[1]);
        return match[1];
    }

    // A fresh code for the demo store, mailed and read back.
    std::string demoCode() {
        const std::size_t before = sink_->messages().size();
        EXPECT_EQ(send(kDemoMobile, kDemoEmail).body["message"], kSent);
        return codeOfMessage(before + 1);
    }

    std::string ticketFor(const std::string& code) {
        const Answer answer = check(kDemoMobile, code);
        EXPECT_EQ(answer.body.value("success", false), true) << answer.body.dump();
        const std::string ticket = answer.body.value("ticket", "");
        secrets_.push_back(ticket);
        return ticket;
    }

    std::string tokenOf(const std::string& mobile, const std::string& password) {
        const std::string token =
            post("party_login", {{"mobile", mobile}, {"password", password}}).body.value("token", "");
        secrets_.push_back(token);
        return token;
    }

    std::filesystem::path dir_;
    std::unique_ptr<MailSink> sink_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<httplib::Client> client_;
    std::vector<std::string> secrets_;
};

// A wrong address gets the same answer and no mail; the address on record,
// typed in any case with blanks around it, gets the code e-mail.
TEST_F(RecoveryTest, OnlyTheAddressOnRecordGetsTheCodeAndTheAnswerIsTheSame) {
    const Json same = {{"success", true}, {"message", kSent}};
    for (const char* wrong :
         {"someone.else@example.com", "demo.store@example.org", "sharma.kirana@example.com"}) {
        SCOPED_TRACE(wrong);
        const Answer answer = send(kDemoMobile, wrong);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, same);
    }
    EXPECT_EQ(send("9999999999", kDemoEmail).body, same) << "an unknown number is answered alike";
    EXPECT_EQ(send(kDemoMobile, "  Demo.Store@EXAMPLE.com ").body, same);

    // The mails go out one after another: once this one is in, no other came.
    const std::string code = codeOfMessage(1);
    const auto messages = sink_->messages();
    ASSERT_EQ(messages.size(), 1u);
    const Json& mail = messages[0];
    EXPECT_EQ(mail["rcptTos"], Json::array({kDemoEmail}));
    EXPECT_EQ(mail["fromName"], "Kivora Party");
    EXPECT_EQ(mail["fromAddress"], MailSink::sender);
    EXPECT_EQ(mail["subject"], "Verification Code - Kivora Party");
    ASSERT_EQ(mail["parts"].size(), 1u);
    EXPECT_EQ(mail["parts"][0]["type"], "text/html");
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(code[0], '0');
    // The texts of the client's own code e-mail, in its order.
    const std::string html = mail["parts"][0]["content"];
    std::size_t at = 0;
    const std::vector<std::string> texts{"Verification Code",
                                         "Hello,",
                                         "Your verification code for",
                                         "<b>Kivora Party</b>",
                                         "is:",
                                         code,
                                         "Please do not share this code with anyone.",
                                         "\xC2\xA9 Kivora Party"};
    for (const auto& text : texts) {
        const auto found = html.find(text, at);
        EXPECT_NE(found, std::string::npos) << text;
        at = found == std::string::npos ? at : found + text.size();
    }

    const Answer right = check(kDemoMobile, " " + code + " ");
    EXPECT_EQ(right.body["success"], true);
    const std::string ticket = right.body.value("ticket", "");
    secrets_.push_back(ticket);
    EXPECT_EQ(ticket.size(), 43u) << "32 bytes, base64url without padding";
    EXPECT_EQ(ticket.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(check(kDemoMobile, code).body, Json({{"success", false}, {"message", kInvalid}}))
        << "used once";
}

// Five attempts per code, then even the right one is refused; a new send
// replaces the code; a code dies five minutes after it was sent.
TEST_F(RecoveryTest, CodesTakeFiveAttemptsAndLiveFiveMinutes) {
    const Json refused = {{"success", false}, {"message", kInvalid}};
    EXPECT_EQ(check(kDemoMobile, "123456").body, refused) << "no code sent yet";

    std::string code = demoCode();
    const std::string wrong = code == "999999" ? "999998" : "999999";
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(check(kDemoMobile, wrong).body, refused);
    }
    EXPECT_EQ(check(kDemoMobile, code).body, refused) << "dead after five wrong attempts";

    // A newer code replaces the older one.
    const std::string older = demoCode();
    const std::string newer = demoCode();
    if (older != newer) {
        EXPECT_EQ(check(kDemoMobile, older).body, refused);
    }
    EXPECT_EQ(check(kDemoMobile, newer).body["success"], true);

    code = demoCode();
    moveClock(240);
    EXPECT_EQ(check(kDemoMobile, code).body["success"], true) << "still alive four minutes on";
    code = demoCode();
    moveClock(240 + 301);
    EXPECT_EQ(check(kDemoMobile, code).body, refused) << "five minutes and a second after it was sent";
}

// The reset needs the party's own session or a ticket the server issued for
// that number; a ticket serves once, for five minutes, for its number only.
TEST_F(RecoveryTest, PasswordResetNeedsTheOwnSessionOrATicket) {
    const Json notAllowed = {{"success", false}, {"message", "Not allowed"}};
    const auto reset = [&](const std::string& mobile, const std::string& password, const std::string& ticket,
                           const std::string& token) {
        Json body{{"mobile", mobile}, {"new_password", password}};
        if (!ticket.empty())
            body["ticket"] = ticket;
        return post("forgot_password_franchise", body, token);
    };
    const auto logsIn = [&](const std::string& mobile, const std::string& password) {
        return post("party_login", {{"mobile", mobile}, {"password", password}}).body.value("success", false);
    };

    // Neither: refused, and the password stays.
    Answer answer = reset(kDemoMobile, "taken over", "", "");
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.body, notAllowed);
    EXPECT_EQ(
        reset(kDemoMobile, "taken over", "bm90IGEgdGlja2V0IHRoZSBzZXJ2ZXIgaXNzdWVkIGF0IGFsbA", "").status,
        403);
    EXPECT_EQ(reset(kDemoMobile, "taken over", "", tokenOf("9000000001", kDemoPassword)).status, 403)
        << "another party's session";

    // A ticket for the demo store does not reset another number, and is still good after.
    const std::string ticket = ticketFor(demoCode());
    EXPECT_EQ(reset("9000000001", "taken over", ticket, "").status, 403);
    EXPECT_TRUE(logsIn("9000000001", kDemoPassword));
    answer = reset(kDemoMobile, "fresh pass 1", ticket, "");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["success"], true);
    EXPECT_TRUE(logsIn(kDemoMobile, "fresh pass 1"));
    EXPECT_EQ(reset(kDemoMobile, "again", ticket, "").status, 403) << "a ticket serves once";

    const std::string late = ticketFor(demoCode());
    moveClock(301);
    EXPECT_EQ(reset(kDemoMobile, "again", late, "").status, 403) << "a ticket lives five minutes";

    // The change-password screen: the party's own session.
    const std::string own = tokenOf(kDemoMobile, "fresh pass 1");
    answer = reset(kDemoMobile, "fresh pass 2", "", own);
    EXPECT_EQ(answer.status, 200);
    EXPECT_TRUE(logsIn(kDemoMobile, "fresh pass 2"));
    EXPECT_FALSE(logsIn(kDemoMobile, "taken over"));
}

// Sends are limited per number, per typed address and per client, matching or not.
TEST_F(RecoveryTest, SendsAreLimitedPerNumberAndPerAddress) {
    const Json tooMany = {{"success", false}, {"message", "Too many attempts. Please try again later."}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(send(kDemoMobile, "guess" + std::to_string(i) + "@example.com").status, 200);
    Answer answer = send(kDemoMobile, kDemoEmail);
    EXPECT_EQ(answer.status, 429);
    EXPECT_EQ(answer.body, tooMany);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(send("90000000" + std::to_string(10 + i), "victim@example.com").status, 200);
    answer = send("9000000099", "Victim@Example.com");
    EXPECT_EQ(answer.status, 429);
    EXPECT_EQ(answer.body, tooMany);

    // An hour later the number may ask again.
    moveClock(3601);
    EXPECT_EQ(send(kDemoMobile, kDemoEmail).body["message"], kSent);
    EXPECT_FALSE(codeOfMessage(1).empty());

    // One client, whatever numbers and addresses it types: 20 an hour.
    for (int i = 1; i < 20; ++i)
        EXPECT_EQ(send("91000000" + std::to_string(10 + i), "a" + std::to_string(i) + "@example.com").status,
                  200);
    EXPECT_EQ(send("9100000099", "b@example.com").body, tooMany);
}

} // namespace
} // namespace party::test
