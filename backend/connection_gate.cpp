/*
 * Runs the keep-alive loop of a connection in front of httplib, so that a request's head is timed,
 * size-limited and screened before httplib sees it. GateStream collects the head in its buffer
 * without consuming it, parseHead copies its parts into a RequestHead for the screen callback, and
 * process_request then reads an accepted request from the same stream. A refusal is written
 * straight to the socket as a JSON answer and ends the connection. Between requests the stream
 * drops the bytes httplib took and treats what is left as the start of the next head.
 */
#include "connection_gate.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace party {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A status not listed here still gets a phrase, so a screen may refuse with any code and the
// status line stays complete.
const char* reasonPhrase(int status)
{
    switch (status) {
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

// Waits until the socket can be read (or written), at most `timeout`.
bool waitFor(socket_t sock, short events, std::chrono::milliseconds timeout)
{
    pollfd p{sock, events, 0};
    // The end is fixed once, so a poll interrupted by a signal resumes with the time left instead
    // of the whole timeout.
    const auto until = SteadyClock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
        // Clamped at zero because poll takes a negative timeout as "wait forever".
        const int rc = ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count())));
        // Errors and hang-ups also make poll return a positive count; the recv or send that
        // follows reports them.
        if (rc > 0)
            return true;
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

// On failure `ip` and `port` keep what the caller put in them. The numeric flags avoid a name
// lookup and guarantee that the service is a number for atoi.
void addressOf(socket_t sock, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int rc = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                        : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    if (rc != 0)
        return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                      NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        port = std::atoi(service);
    }
}

// The socket of one connection, with what has been read of it and not yet
// taken: the gate reads a head into the buffer, httplib then reads the same
// bytes, and the body after them, through the Stream interface.
class GateStream : public httplib::Stream {
public:
    // Closed stands for the peer's orderly close as well as a receive error.
    enum class Head { Complete, TooLarge, TimedOut, Closed };

    GateStream(socket_t sock, std::chrono::seconds readTimeout, std::chrono::seconds writeTimeout)
        : sock_(sock), readTimeout_(readTimeout), writeTimeout_(writeTimeout)
    {
    }

    // Buffered bytes must be checked first: they have already left the socket, so poll would not
    // report them and would wait although data is at hand.
    bool is_readable() const override { return pos_ < buffer_.size() || waitFor(sock_, POLLIN, readTimeout_); }
    bool is_writable() const override { return waitFor(sock_, POLLOUT, writeTimeout_); }

    ssize_t read(char* ptr, size_t size) override
    {
        // Buffered bytes go out before newer ones to keep their order. One call never mixes buffer
        // and socket, so it may return fewer bytes than asked for; 0 means the peer closed, -1 a
        // timeout or an error.
        if (pos_ < buffer_.size()) {
            const size_t n = std::min(size, buffer_.size() - pos_);
            std::memcpy(ptr, buffer_.data() + pos_, n);
            pos_ += n;
            return static_cast<ssize_t>(n);
        }
        if (!waitFor(sock_, POLLIN, readTimeout_))
            return -1;
        return receive(ptr, size);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        if (!is_writable())
            return -1;
        for (;;) {
            // MSG_NOSIGNAL makes a vanished peer an error return instead of a SIGPIPE, which by
            // default ends the process. The count returned can be less than `size`.
            const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, false, ip, port); }
    socket_t socket() const override { return sock_; }

    // Reads until the unread bytes begin with a whole head (up to its empty
    // line), at most `cap` bytes of it, before `deadline`.
    Head readHead(std::size_t cap, SteadyClock::time_point deadline)
    {
        // Bytes taken by the previous request are dropped; the rest stays.
        buffer_.erase(0, pos_);
        pos_ = 0;
        std::size_t scanned = 0;
        for (;;) {
            // Searched before any receive, because the bytes left from the previous request may
            // already hold a whole head.
            if (const auto end = headEnd(scanned)) {
                headSize_ = end;
                return Head::Complete;
            }
            scanned = buffer_.size();
            // Besides limiting the head, this keeps the subtraction in the receive below from
            // wrapping around.
            if (buffer_.size() >= cap)
                return Head::TooLarge;
            // Measured against one deadline in each round, so a client that sends a byte at a time
            // gains no extra time.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
            if (left.count() <= 0 || !waitFor(sock_, POLLIN, left))
                return Head::TimedOut;
            char chunk[4096];
            // Asks for little more than the cap still allows: with a cap of 8192 and 8000 bytes
            // held, at most 196 are read. The buffer therefore never exceeds the cap by more than
            // 4 bytes.
            const ssize_t n = receive(chunk, std::min(sizeof chunk, cap - buffer_.size() + 4));
            if (n <= 0)
                return Head::Closed;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // A view into buffer_, valid until the next readHead changes it.
    std::string_view head() const { return std::string_view(buffer_).substr(0, headSize_); }
    bool hasUnread() const { return pos_ < buffer_.size(); }

private:
    ssize_t receive(char* ptr, size_t size)
    {
        for (;;) {
            const ssize_t n = ::recv(sock_, ptr, size, 0);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    // The length of the head up to and with its empty line, or 0.
    std::size_t headEnd(std::size_t scanned) const
    {
        // Steps back because the empty line may be split between two reads. If 17 bytes ended in
        // "\r\n\r" and "\n" follows, the search restarts at 14, finds the line feed at 15 and
        // returns 18. Bare line feeds are accepted too.
        const std::size_t from = scanned >= 3 ? scanned - 3 : 0;
        for (std::size_t i = from; i + 1 < buffer_.size(); ++i) {
            if (buffer_[i] != '\n')
                continue;
            if (buffer_[i + 1] == '\n')
                return i + 2;
            if (buffer_[i + 1] == '\r' && i + 2 < buffer_.size() && buffer_[i + 2] == '\n')
                return i + 3;
        }
        // No real head has length 0, as the shortest match is two bytes.
        return 0;
    }

    socket_t sock_;
    std::chrono::seconds readTimeout_;
    std::chrono::seconds writeTimeout_;
    std::string buffer_;
    // The first byte not yet handed out, never past the end of buffer_. readHead leaves it at 0,
    // so httplib gets the head again.
    std::size_t pos_ = 0;
    std::size_t headSize_ = 0;
};

std::string lower(std::string_view s)
{
    std::string out(s);
    // Taking the byte as unsigned char matters: tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trimmedView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is stripped here because lines are split at the line feed alone.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The head's request line and headers; false when the request line is not
// three parts.
bool parseHead(std::string_view text, RequestHead& head, std::size_t& requestLineLength)
{
    const auto lineEnd = text.find('\n');
    const std::string_view line = trimmedView(text.substr(0, lineEnd));
    // Set before the shape is checked, so that the caller can tell an overlong request line from a
    // malformed one.
    requestLineLength = line.size();
    const auto firstSpace = line.find(' ');
    const auto lastSpace = line.rfind(' ');
    // Equal positions mean a single space, so a part is missing. In "POST /api?x=1 HTTP/1.1" the
    // spaces are at 4 and 13, which gives the target "/api?x=1" and the path "/api".
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return false;
    head.method = std::string(line.substr(0, firstSpace));
    const std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    head.path = std::string(target.substr(0, target.find('?')));
    for (std::size_t at = lineEnd + 1; at < text.size();) {
        const auto end = std::min(text.find('\n', at), text.size());
        const std::string_view header = text.substr(at, end - at);
        at = end + 1;
        const auto colon = header.find(':');
        // Lines without a colon are skipped, among them the empty line that ends the head.
        if (colon == std::string_view::npos)
            continue;
        head.headers.emplace(lower(trimmedView(header.substr(0, colon))),
                             std::string(trimmedView(header.substr(colon + 1))));
    }
    return true;
}

// After a refusal: no more is sent, and what the client is still sending is
// read and dropped for a moment, so that closing with unread bytes does not
// reset the connection before the client has read the answer.
void closeGently(socket_t sock)
{
    ::shutdown(sock, SHUT_WR);
    // Draining stops at 4 MiB or after one second, whichever comes first, so a client that keeps
    // sending cannot hold the thread.
    constexpr std::size_t kDrainAtMost = std::size_t{4} << 20;
    const auto until = SteadyClock::now() + std::chrono::seconds(1);
    char sink[16 * 1024];
    for (std::size_t drained = 0; drained < kDrainAtMost;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now());
        if (left.count() <= 0 || !waitFor(sock, POLLIN, left))
            break;
        const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
        if (n <= 0)
            break;
        drained += static_cast<std::size_t>(n);
    }
}

} // namespace

// Names are stored in lower case, so any other spelling finds nothing. The pointer is good only as
// long as this RequestHead and its entry.
const std::string* RequestHead::header(const std::string& lowerName) const
{
    const auto it = headers.find(lowerName);
    return it == headers.end() ? nullptr : &it->second;
}

std::string refusalAnswer(int status, const std::string& message, const std::string& allow)
{
    // dump() escapes the message for JSON but throws if it is not valid UTF-8. The ordered type
    // keeps "success" first.
    const std::string body = nlohmann::ordered_json{{"success", false}, {"message", message}}.dump();
    std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) + "\r\n";
    answer += "Content-Type: application/json; charset=utf-8\r\n";
    answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!allow.empty())
        answer += "Allow: " + allow + "\r\n";
    // Announces the close, since the connection is not used again after a refusal.
    answer += "Connection: close\r\n\r\n" + body;
    return answer;
}

GatedServer::GatedServer(Screen screen, GateLimits limits) : screen_(std::move(screen)), limits_(limits) {}

bool GatedServer::process_and_close_socket(socket_t sock)
{
    GateStream stream(sock, std::chrono::seconds(read_timeout_sec_), std::chrono::seconds(write_timeout_sec_));
    // Only sends the answer and drains; each use is followed by a break, which leads to the one
    // place where the socket is closed.
    const auto refuse = [&](int status, const std::string& message, const std::string& allow = {}) {
        const std::string answer = refusalAnswer(status, message, allow);
        stream.write(answer.data(), answer.size());
        closeGently(sock);
    };
    // False for the first request, which skips the idle wait and has the head deadline from the
    // start.
    bool served = false;
    // A listening socket that has become invalid means the server is stopping, so no further
    // request is begun.
    for (std::size_t count = keep_alive_max_count_; count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
        // A kept-alive connection waits a short while for its next request;
        // from its first byte on, the whole head has the deadline.
        if (served && !stream.hasUnread() &&
            !waitFor(sock, POLLIN, std::chrono::seconds(std::max<time_t>(1, keep_alive_timeout_sec_))))
            break;
        // The deadline is computed after the idle wait, so a quiet pause between two requests does
        // not use it up.
        const auto state = stream.readHead(limits_.head, SteadyClock::now() + limits_.headDeadline);
        // Nobody is left to read an answer, so this case ends without one.
        if (state == GateStream::Head::Closed)
            break;
        if (state == GateStream::Head::TimedOut) {
            refuse(408, "Request timed out");
            break;
        }
        if (state == GateStream::Head::TooLarge) {
            refuse(431, "Request too large");
            break;
        }
        RequestHead head;
        std::size_t requestLine = 0;
        const bool parsed = parseHead(stream.head(), head, requestLine);
        // Comes before the parse result, so a line that is both too long and malformed is answered
        // with 414.
        if (requestLine > limits_.requestLine) {
            refuse(414, "Request too large");
            break;
        }
        if (!parsed) {
            refuse(400, "Bad request");
            break;
        }
        // Status 0 lets the request pass. The screen gets the head alone, so a refusal comes
        // before httplib reads the body.
        if (const GateVerdict verdict = screen_(head); verdict.status != 0) {
            refuse(verdict.status, verdict.message, verdict.allow);
            break;
        }
        bool closed = false;
        // The second argument tells httplib that this is the last request the count allows, so its
        // answer can announce the close.
        if (!process_request(stream, count == 1, closed, nullptr) || closed)
            break;
        served = true;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

} // namespace party
