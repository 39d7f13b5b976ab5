#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace party {

// A request as far as it is known before its body: what the gate screens.
struct RequestHead {
    std::string method;
    std::string path; // without the query
    // Names in lower case; a repeated name keeps its first value.
    std::map<std::string, std::string> headers;

    const std::string* header(const std::string& lowerName) const;
};

// The gate's answer to a head: status 0 lets the request on to httplib;
// any other is sent with the message, and the connection is closed unread.
struct GateVerdict {
    int status = 0;
    std::string message;
    std::string allow; // the Allow header of a 405
};

// What a connection may take before its body is read.
struct GateLimits {
    std::size_t requestLine = 8192;               // 414 past it
    std::size_t head = 16 * 1024;                 // request line and headers; 431 past it
    std::chrono::milliseconds headDeadline{4000}; // for a whole head, however it trickles in
};

// httplib::Server reads a request line and each header line into memory
// without bound, and gives a slow sender the read time-out afresh for every
// byte. This server reads each request's head itself, under a size cap and one
// deadline for the whole head, screens it, and only then hands the connection
// to httplib's request processing; a refused request is answered and its
// connection closed before any of its body is read. Plain HTTP only: an
// SSLServer reads through OpenSSL, which this does not wrap.
class GatedServer : public httplib::Server {
public:
    using Screen = std::function<GateVerdict(const RequestHead&)>;
    GatedServer(Screen screen, GateLimits limits = {});

private:
    bool process_and_close_socket(socket_t sock) override;

    Screen screen_;
    GateLimits limits_;
};

// The JSON refusal sent for a status with its message, as a whole HTTP/1.1
// answer that closes the connection.
std::string refusalAnswer(int status, const std::string& message, const std::string& allow = {});

} // namespace party
