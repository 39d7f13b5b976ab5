/*
 * Queues outgoing mail and delivers it over SMTP with libcurl from a single worker thread. send
 * puts a message into a bounded queue under the mutex and wakes run, which takes one message at a
 * time, lets go of the mutex and passes it to deliver. Each delivery builds its own curl handle,
 * so no connection state passes from one mail to the next. A failed delivery is logged and not
 * tried again.
 */
#include "mailer.h"

#include <curl/curl.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string_view>

namespace party {

namespace {

// Owns a libcurl string list. libcurl does not copy a list set as an option, so the object must
// outlive the transfer that uses it.
struct CurlSlist {
    curl_slist* list = nullptr;
    ~CurlSlist() { curl_slist_free_all(list); }
    void append(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

// The Date header's value (RFC 5322), in local time.
std::string mailDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Own tables, because strftime's %a and %b follow the locale while the header needs English
    // names; tm_wday counts from Sunday as 0.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char zone[8];
    std::strftime(zone, sizeof zone, "%z", &local);
    char out[64];
    std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d %s", kDays[local.tm_wday], local.tm_mday,
                  kMonths[local.tm_mon], local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec, zone);
    return out;
}

} // namespace

bool isPlainAddress(const std::string& address)
{
    const auto at = address.find('@');
    // The npos test comes before size() - 1, so an empty address is refused before the subtraction
    // could wrap. In "a@b@c" find gives 1 and rfind 3, so it fails; "a@b" passes.
    if (address.size() > 254 || at == std::string::npos || at == 0 || at != address.rfind('@') ||
        at == address.size() - 1)
        return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || std::string_view("<>()[],;:\\\"").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

Mailer::Mailer(SmtpSettings settings) : settings_(std::move(settings))
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Started last, when the members and libcurl's global state are ready for run to use.
    thread_ = std::thread([this] { run(); });
}

Mailer::~Mailer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for a delivery in progress, which CURLOPT_TIMEOUT limits to 60 seconds.
    thread_.join();
}

void Mailer::send(Mail mail)
{
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= kQueueLimit) {
            std::cerr << "party-backend: the mail queue is full; a message was dropped" << std::endl;
            return;
        }
        queue_.push_back(std::move(mail));
    }
    wake_.notify_one();
}

void Mailer::run()
{
    for (;;) {
        Mail mail;
        {
            // The lock ends with this block, before deliver, so a slow SMTP server does not hold
            // up callers of send.
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            mail = std::move(queue_.front());
            queue_.pop_front();
        }
        deliver(mail);
    }
}

void Mailer::deliver(const Mail& mail) const
{
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        std::cerr << "party-backend: a mail could not be sent: curl did not start" << std::endl;
        return;
    }
    CURL* c = curl.get();
    const std::string url = "smtp://" + settings_.host + ":" + std::to_string(settings_.port);
    const std::string from = "<" + settings_.senderAddress() + ">";
    const std::string to = "<" + mail.to + ">";
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // STARTTLS or nothing: the mail carries a one-time code.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
    if (!settings_.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    CurlSlist recipients;
    recipients.append(to);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.list);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 60L);
    // Keeps libcurl from using signals for its time-outs, which do not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    CurlSlist headers;
    headers.append("Date: " + mailDate());
    headers.append("From: Kivora Party " + from);
    headers.append("To: " + to);
    headers.append("Subject: " + mail.subject);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.list);
    // Locals are destroyed in reverse order: the mime body and both lists go before the handle,
    // once the transfer has finished with them.
    const std::unique_ptr<curl_mime, void (*)(curl_mime*)> mime(curl_mime_init(c), curl_mime_free);
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_data(part, mail.html.data(), mail.html.size());
    curl_mime_type(part, "text/html; charset=utf-8");
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // The error's text only: the message holds a code, the login a password.
    if (const CURLcode rc = curl_easy_perform(c); rc != CURLE_OK)
        std::cerr << "party-backend: a mail could not be sent: " << curl_easy_strerror(rc) << std::endl;
}

} // namespace party
