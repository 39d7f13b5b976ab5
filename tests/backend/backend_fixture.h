#pragma once

#include "server.h"
#include "store.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace party::test {

// A real party-backend on a free loopback port over a fresh demo database,
// with a clock the test moves.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The fixed instant the demo data is dated from: Wednesday 2024-05-15 12:00 local time.
    static std::chrono::system_clock::time_point startTime();
    void setNow(std::chrono::system_clock::time_point t);

    Json postJson(const std::string& name, const Json& body);
    Json postForm(const std::string& name, const httplib::Params& fields);
    Json get(const std::string& nameAndQuery);
    Json postMultipart(const std::string& name, const httplib::MultipartFormDataItems& parts);
    // Files stored below the media folder's "uploads/<folder>".
    std::set<std::string> storedFiles(const std::string& folder) const;
    // Parses a body that must be a JSON object with a boolean "success".
    static Json parseAnswer(const httplib::Result& result);

    Json login(const std::string& mobile, const std::string& password);
    std::int64_t loginId(const std::string& mobile);
    std::int64_t customerIdByMobile(const std::string& mobile);

    // How the server is made; a fixture for strict mode sets it before SetUp.
    ServerOptions options_;
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<BackendServer> server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
    std::chrono::system_clock::time_point now_;
    std::mutex nowMutex_;
};

} // namespace party::test
