#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace party::test {

// party-backend run as its own process on a free loopback port, as an
// operator starts it; its standard error goes to a file in its data folder.
class ServerProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    ServerProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments,
                  const Environment& environment = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    // Resident memory now, from /proc.
    long residentKiB() const;
    // What it wrote on standard output and standard error so far.
    std::string output() const;

private:
    std::filesystem::path data_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string stdout_;
};

// A real SMTP server on loopback (tests/support/smtp_server.py under Debian's
// aiosmtpd) that requires STARTTLS and a login, with a certificate for
// 127.0.0.1 from an authority made for it alone.
class MailSink {
public:
    explicit MailSink(const std::filesystem::path& folder);
    ~MailSink();
    MailSink(const MailSink&) = delete;
    MailSink& operator=(const MailSink&) = delete;

    int port() const { return port_; }
    std::filesystem::path caFile() const { return folder_ / "ca.pem"; }
    // The options and environment that send party-backend's mail here.
    std::vector<std::string> serverArguments() const;
    ServerProcess::Environment serverEnvironment() const;

    // The messages accepted so far, decoded ("rcptTos", "fromName", "subject", "parts"...).
    std::vector<nlohmann::json> messages() const;
    // Waits (up to a minute) until at least `count` messages have arrived.
    std::vector<nlohmann::json> waitForMessages(std::size_t count) const;

    static constexpr const char* user = "mailer@kivora.test";
    static constexpr const char* password = "abcd efgh ijkl mnop";
    static constexpr const char* sender = "codes@kivora.test";

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int stdinPipe_ = -1;
    int port_ = 0;
};

} // namespace party::test
