/*
 * Gives each test a backend of its own: a fresh directory, a database filled with demo data, and
 * an HTTP server on a loopback port, run by a second thread. The helpers send requests through one
 * client and pass the result to parseAnswer, which checks what all answers must have in common.
 * The store takes its time from now_, so a test moves the clock with setNow. A derived fixture
 * must change options_ before SetUp, which hands them to the server.
 */
#include "backend_fixture.h"

#include "passwords.h"
#include "seed.h"

#include <atomic>
#include <ctime>

namespace party::test {

std::chrono::system_clock::time_point BackendTest::startTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so this is May, and the whole is noon local time on 15 May 2024. The -1
    // below leaves daylight saving to mktime.
    t.tm_mon = 4;
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

void BackendTest::SetUp() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs apart, and the counter keeps apart tests of one process.
    dir_ = std::filesystem::temp_directory_path() / ("party-backend-test-" + std::to_string(::getpid()) +
                                                     "-" + std::to_string(counter++) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);

    now_ = startTime();
    store_ = std::make_unique<Store>(dir_ / "party.db", [this] {
        // The server may ask for the time on another thread while the test sets it.
        std::lock_guard lock(nowMutex_);
        return now_;
    });
    seedDemo(*store_, PasswordCost::minimal(), dir_ / "media");
    server_ = std::make_unique<BackendServer>(*store_, dir_ / "media", options_);
    // Port 0 lets the system choose a free port, which the client then needs.
    port_ = server_->bind("127.0.0.1", 0);
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_->serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
}

void BackendTest::TearDown() {
    // The serving thread is stopped and joined before the server it uses goes, and the server
    // before the store it refers to. The checks allow for a SetUp that ended early.
    client_.reset();
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
    server_.reset();
    store_.reset();
    std::filesystem::remove_all(dir_);
}

void BackendTest::setNow(std::chrono::system_clock::time_point t) {
    std::lock_guard lock(nowMutex_);
    now_ = t;
}

Json BackendTest::parseAnswer(const httplib::Result& result) {
    EXPECT_TRUE(result) << "request failed";
    if (!result)
        return Json::object();
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // With exceptions off, a malformed body gives a discarded value, which fails the object check
    // and is returned as an empty object.
    Json answer = Json::parse(result->body, nullptr, false);
    EXPECT_TRUE(answer.is_object()) << result->body;
    EXPECT_TRUE(answer.contains("success") && answer["success"].is_boolean()) << result->body;
    if (answer.is_object() && answer.value("success", false) == false) {
        EXPECT_TRUE(answer.contains("message") && answer["message"].is_string()) << result->body;
    }
    return answer.is_object() ? answer : Json::object();
}

Json BackendTest::postJson(const std::string& name, const Json& body) {
    return parseAnswer(client_->Post(("/API/" + name + ".php").c_str(), body.dump(), "application/json"));
}

Json BackendTest::postForm(const std::string& name, const httplib::Params& fields) {
    return parseAnswer(client_->Post(("/API/" + name + ".php").c_str(), fields));
}

Json BackendTest::get(const std::string& nameAndQuery) {
    return parseAnswer(client_->Get(("/API/" + nameAndQuery).c_str()));
}

Json BackendTest::postMultipart(const std::string& name, const httplib::MultipartFormDataItems& parts) {
    return parseAnswer(client_->Post(("/API/" + name + ".php").c_str(), parts));
}

std::set<std::string> BackendTest::storedFiles(const std::string& folder) const {
    std::set<std::string> names;
    std::error_code ec;
    // A folder that does not exist gives an empty set, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "media/uploads" / folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

Json BackendTest::login(const std::string& mobile, const std::string& password) {
    return postJson("party_login", Json{{"mobile", mobile}, {"password", password}});
}

std::int64_t BackendTest::loginId(const std::string& mobile) {
    const Json answer = login(mobile, kDemoPassword);
    EXPECT_EQ(answer.value("success", false), true) << answer.dump();
    return answer.contains("data") ? answer["data"].value("id", std::int64_t{0}) : 0;
}

std::int64_t BackendTest::customerIdByMobile(const std::string& mobile) {
    const Json answer = get("alluserdata.php");
    for (const auto& c : answer.value("data", Json::array()))
        if (c.value("mobile", "") == mobile)
            return c.value("id", std::int64_t{0});
    ADD_FAILURE() << "no customer " << mobile;
    return 0;
}

} // namespace party::test
