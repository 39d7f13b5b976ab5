#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace party {

// Where the server's own mail goes out: an SMTP server that takes STARTTLS
// and a password login. The password comes from the environment only.
struct SmtpSettings {
    std::string host;
    int port = 587;
    std::string user;
    std::string password;
    std::string sender;           // empty: the user name serves as sender address
    std::filesystem::path caFile; // empty: the system's authorities

    std::string senderAddress() const { return sender.empty() ? user : sender; }
};

struct Mail {
    std::string to;
    std::string subject;
    std::string html;
};

// An address that can stand in the envelope and a header line as it is: one
// "@", nothing that could end the line, open a comment or add an address.
bool isPlainAddress(const std::string& address);

// Sends mail one message at a time on a thread of its own, so a request that
// asks for a mail is answered at once, as fast whether a mail goes out or not.
// Messages still waiting when the server stops are dropped.
class Mailer {
public:
    explicit Mailer(SmtpSettings settings);
    ~Mailer();
    Mailer(const Mailer&) = delete;
    Mailer& operator=(const Mailer&) = delete;

    // Queues the mail; a full queue drops it (and says so on standard error).
    void send(Mail mail);

private:
    void run();
    void deliver(const Mail& mail) const;

    static constexpr std::size_t kQueueLimit = 100;
    const SmtpSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Mail> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace party
