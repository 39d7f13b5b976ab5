#include "server.h"

#include "connection_gate.h"
#include "media.h"
#include "passwords.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>
#include <sys/socket.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace party {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";

void sendJson(httplib::Response& res, const Json& body, int status = 200)
{
    res.status = status;
    // Replace rather than throw on invalid UTF-8 echoed from a request.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), kJsonType);
}

bool isJsonRequest(const httplib::Request& req)
{
    return req.get_header_value("Content-Type").find("application/json") != std::string::npos;
}

bool isFormRequest(const httplib::Request& req)
{
    return req.get_header_value("Content-Type").find("application/x-www-form-urlencoded") != std::string::npos;
}

// Form fields and query parameters: the first value of a repeated name wins.
Json paramsAsJson(const httplib::Params& params)
{
    Json fields = Json::object();
    for (const auto& [name, value] : params)
        if (!fields.contains(name))
            fields[name] = value;
    return fields;
}

std::optional<Input> readInput(const httplib::Request& req, const std::string& body)
{
    if (!isJsonRequest(req)) {
        httplib::Params params = req.params;
        if (isFormRequest(req))
            httplib::detail::parse_query_text(body, params);
        return Input::fromJson(paramsAsJson(params));
    }
    Json parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    // Query parameters still count for a JSON post; body fields take precedence.
    for (const auto& [name, value] : req.params)
        if (!parsed.contains(name))
            parsed[name] = value;
    return Input::fromJson(std::move(parsed));
}

// The refusal text of an error httplib answers itself (no route, a request it
// cannot read, a body over its limit).
const char* errorMessageFor(int status)
{
    if (status == 404)
        return "Not found";
    if (status == 413 || status == 414 || status == 431)
        return "Request too large";
    if (status >= 500)
        return "Internal server error";
    return "Bad request";
}

// "http://host[:port]" from the Host header when it is a plain host name or
// address, so that full addresses in answers point where the client looked.
std::string originOf(const httplib::Request& req, bool tls)
{
    const std::string host = req.get_header_value("Host");
    if (host.empty() || host.size() > 255)
        return {};
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return {};
    return (tls ? "https://" : "http://") + host;
}

// Limits of a request body: a multipart upload may carry a large video and
// goes to disk as it arrives; other bodies are small and read into memory.
constexpr size_t kMaxUpload = size_t{1} << 30;
constexpr size_t kMaxPlainBody = 1024u * 1024u;
constexpr size_t kWorkers = 200;
constexpr int kListenBacklog = 1024;
constexpr size_t kMaxMultipartText = 1024u * 1024u;

// What a request body brought: its text fields and its files on disk.
// The files are removed when the request ends unless an endpoint moved them.
struct Body {
    std::string text;                // a plain body
    httplib::Params fields;          // multipart text parts
    std::vector<UploadedFile> files; // multipart file parts
    bool tooLarge = false;
    bool fileTooLarge = false; // a file part over its cap
    bool noSpace = false;      // the disk's free space fell under the floor
    bool failed = false;

    Body() = default;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;
    ~Body()
    {
        for (const auto& f : files) {
            std::error_code ec;
            std::filesystem::remove(f.path, ec);
        }
    }
};

bool hasFreeSpace(const Media& media, std::uintmax_t floor)
{
    std::error_code ec;
    const auto space = std::filesystem::space(media.incomingDir(), ec);
    return !ec && space.available >= floor;
}

void readMultipart(const httplib::ContentReader& reader, const Media& media, bool keepFiles, const UploadLimits& limits,
                   Body& body)
{
    enum class Target { Text, File, Discard };
    Target target = Target::Discard;
    std::string name, value;
    std::ofstream out;
    size_t textBytes = 0;
    std::uintmax_t fileCap = 0;
    // Free space is looked at when a file part begins and again after every
    // few MiB written, so a large video cannot fill the disk.
    constexpr std::uintmax_t kSpaceCheckEvery = std::uintmax_t{8} << 20;
    std::uintmax_t sinceSpaceCheck = 0;

    const auto finishPart = [&] {
        if (target == Target::Text)
            body.fields.emplace(name, value);
        if (target == Target::File) {
            out.close();
            if (!out)
                body.failed = true;
        }
        target = Target::Discard;
        value.clear();
    };
    const bool ok = reader(
        [&](const httplib::MultipartFormData& part) {
            finishPart();
            name = part.name;
            if (part.filename.empty()) {
                target = Target::Text;
            } else if (keepFiles) {
                if (!hasFreeSpace(media, limits.freeSpaceFloor)) {
                    body.noSpace = true;
                    return false;
                }
                fileCap = part.name == "video" ? limits.video : limits.picture;
                sinceSpaceCheck = 0;
                UploadedFile file{part.name, part.filename, media.newIncomingFile(), 0};
                out.open(file.path, std::ios::binary | std::ios::trunc);
                body.files.push_back(std::move(file));
                if (!out) {
                    body.failed = true;
                    return false;
                }
                target = Target::File;
            }
            return true;
        },
        [&](const char* data, size_t length) {
            switch (target) {
            case Target::Text:
                textBytes += length;
                if (textBytes > kMaxMultipartText) {
                    body.tooLarge = true;
                    return false;
                }
                value.append(data, length);
                return true;
            case Target::File:
                if (body.files.back().size + length > fileCap) {
                    body.fileTooLarge = true;
                    return false;
                }
                sinceSpaceCheck += length;
                if (sinceSpaceCheck >= kSpaceCheckEvery) {
                    sinceSpaceCheck = 0;
                    if (!hasFreeSpace(media, limits.freeSpaceFloor)) {
                        body.noSpace = true;
                        return false;
                    }
                }
                out.write(data, static_cast<std::streamsize>(length));
                body.files.back().size += length;
                if (!out) {
                    body.failed = true;
                    return false;
                }
                return true;
            case Target::Discard:
                return true;
            }
            return true;
        });
    finishPart();
    if (!ok)
        body.failed = true;
}

void readPlain(const httplib::ContentReader& reader, Body& body)
{
    const bool ok = reader([&](const char* data, size_t length) {
        if (body.text.size() + length > kMaxPlainBody) {
            body.tooLarge = true;
            return false;
        }
        body.text.append(data, length);
        return true;
    });
    if (!ok)
        body.failed = true;
}

// Every segment must be a plain name: no "..", ".", empty segments or
// backslashes, so the path cannot leave the media folder.
bool isPlainRelativePath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment(path.data() + start, end - start);
        // Names beginning with a dot (".", "..", ".incoming") are never served.
        if (segment.empty() || segment.front() == '.')
            return false;
        start = end + 1;
    }
    return true;
}

void serveMedia(const std::filesystem::path& mediaDir, const std::string& relative, httplib::Response& res)
{
    // Uploads are whatever a caller sent: a browser that opens one must take
    // it for its declared type only, and run nothing in it.
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Security-Policy", "sandbox");
    if (!isPlainRelativePath(relative)) {
        sendJson(res, refusal("Forbidden path"), 403);
        return;
    }
    std::error_code ec;
    const auto root = std::filesystem::canonical(mediaDir, ec);
    const auto file = ec ? std::filesystem::path() : std::filesystem::canonical(mediaDir / relative, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        sendJson(res, refusal("Not found"), 404);
        return;
    }
    // A symbolic link inside the media folder must not lead out of it.
    const auto rel = file.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") {
        sendJson(res, refusal("Forbidden path"), 403);
        return;
    }
    // Streamed in pieces: a stored video may be hundreds of megabytes.
    const auto size = std::filesystem::file_size(file, ec);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in) {
        sendJson(res, refusal("Not found"), 404);
        return;
    }
    res.set_content_provider(static_cast<size_t>(size), mediaTypeFor(file).c_str(),
                             [in](size_t offset, size_t length, httplib::DataSink& sink) {
                                 std::array<char, 64 * 1024> buffer{};
                                 in->clear();
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 in->read(buffer.data(), static_cast<std::streamsize>(std::min(length, buffer.size())));
                                 const auto got = in->gcount();
                                 return got > 0 && sink.write(buffer.data(), static_cast<size_t>(got));
                             });
}

constexpr const char* kEndpointPrefix = "/API/";

// The endpoint a path names ("/API/<name>.php"), or empty.
std::string endpointName(const std::string& path)
{
    constexpr std::string_view kSuffix = ".php";
    const std::string_view prefix = kEndpointPrefix;
    if (path.size() <= prefix.size() + kSuffix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        return {};
    const std::string name = path.substr(prefix.size(), path.size() - prefix.size() - kSuffix.size());
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return {};
    return name;
}

// Methods httplib knows; any other word is not a method at all.
bool isHttpMethod(const std::string& method)
{
    for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"})
        if (method == known)
            return true;
    return false;
}

// Decides on a request from its head alone, before any of its body is read:
// GET and POST to an endpoint and GET of stored media only; small bodies,
// except multipart uploads to the endpoints that take files; no compressed
// bodies, which would inflate past every limit counted on the bytes received.
GateVerdict screenRequest(const RequestHead& head, const Router& router)
{
    if (!isHttpMethod(head.method))
        return {400, "Bad request", {}};
    if (head.method != "GET" && head.method != "POST")
        return {405, "Method not allowed", "GET, POST"};
    if (head.path.compare(0, std::string_view(kEndpointPrefix).size(), kEndpointPrefix) != 0)
        return {404, "Not found", {}};
    const std::string name = endpointName(head.path);
    const Endpoint* endpoint = name.empty() ? nullptr : router.find(name);
    if (head.method == "POST" && !endpoint)
        return {404, name.empty() ? "Not found" : "Unknown endpoint", {}};
    if (head.header("content-encoding"))
        return {415, "Compressed request bodies are not accepted", {}};
    const std::string* length = head.header("content-length");
    const bool chunked = head.header("transfer-encoding") != nullptr;
    if (head.method == "GET") {
        if (chunked || (length && *length != "0"))
            return {400, "Bad request", {}};
        return {};
    }
    if (!length)
        return {};
    size_t size = 0;
    const auto [end, ec] = std::from_chars(length->data(), length->data() + length->size(), size);
    if (ec != std::errc() || end != length->data() + length->size())
        return {400, "Bad request", {}};
    const std::string* type = head.header("content-type");
    const bool upload = endpoint->takesFiles && type && type->find("multipart/form-data") != std::string::npos;
    if (size > (upload ? kMaxUpload : kMaxPlainBody))
        return {413, "Request too large", {}};
    return {};
}

} // namespace

BackendServer::BackendServer(Store& store, std::filesystem::path mediaDir, ServerOptions options)
    : store_(store), mediaDir_(std::move(mediaDir)), media_(mediaDir_), tls_(options.tls.has_value()),
      auth_(store, options.auth, std::move(options.smtp))
{
    preparePasswordChecks();
    addAuthEndpoints(router_, auth_);
    addStatusEndpoints(router_);
    addSalesEndpoints(router_);
    addWalletEndpoints(router_);
    addOfferEndpoints(router_, media_);
    addEngagementEndpoints(router_, media_);
    addNetworkEndpoints(router_, media_);

    const auto screen = [this](const RequestHead& head) { return screenRequest(head, router_); };
    if (options.tls) {
        auto ssl = std::make_unique<httplib::SSLServer>(options.tls->certificate.c_str(), options.tls->key.c_str());
        if (!ssl->is_valid())
            throw std::runtime_error("cannot load the TLS certificate or key");
        // Over TLS httplib reads the head itself (see GatedServer): the same
        // screen runs once it has, still before the body.
        ssl->set_pre_routing_handler([screen](const httplib::Request& req, httplib::Response& res) {
            RequestHead head{req.method, req.path, {}};
            for (const auto& [name, value] : req.headers) {
                std::string lower = name;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                head.headers.emplace(std::move(lower), value);
            }
            const GateVerdict verdict = screen(head);
            if (verdict.status == 0)
                return httplib::Server::HandlerResponse::Unhandled;
            res.set_header("Connection", "close");
            if (!verdict.allow.empty())
                res.set_header("Allow", verdict.allow);
            sendJson(res, refusal(verdict.message), verdict.status);
            return httplib::Server::HandlerResponse::Handled;
        });
        http_ = std::move(ssl);
    } else {
        http_ = std::make_unique<GatedServer>(screen);
    }

    const auto callerOf = [this](const httplib::Request& req) {
        return auth_.strict() ? auth_.resolve(req.get_header_value("Authorization")) : Caller{};
    };
    const auto dispatch = [this](const std::string& name, const Endpoint& endpoint, std::optional<Input>& input,
                                 Caller caller, const httplib::Request& req, httplib::Response& res) {
        try {
            // Who may ask comes before what is asked: a refused caller learns
            // nothing of the request's fields and changes nothing.
            if (!input) {
                auth_.requireSession(endpoint.access, caller);
                sendJson(res, refusal("Invalid JSON body"), endpoint.refusalStatus);
                return;
            }
            input->setCaller(std::move(caller));
            auth_.checkAccess(endpoint.access, *input);
            input->setRemoteAddress(req.remote_addr);
            const Json answer = endpoint.handler(*input, store_);
            const bool refused = answer.contains("success") && answer["success"] == false;
            sendJson(res, answer, refused ? endpoint.refusalStatus : 200);
        } catch (const Denied& d) {
            sendJson(res, refusal(d.what()), d.status());
        } catch (const Refusal& r) {
            sendJson(res, refusal(r.what()), endpoint.refusalStatus);
        } catch (const HashingBusy&) {
            sendJson(res, refusal("The server is busy. Please try again in a moment."), 503);
        } catch (const std::exception& e) {
            std::cerr << "party-backend: " << name << ".php failed: " << e.what() << std::endl;
            sendJson(res, refusal("Internal server error"), 500);
        }
    };
    const char* endpointPattern = R"(/API/([A-Za-z0-9_]+)\.php)";
    http_->Get(endpointPattern, [this, dispatch, callerOf](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const Endpoint* endpoint = router_.find(name);
        if (!endpoint) {
            sendJson(res, refusal("Unknown endpoint"), 404);
            return;
        }
        auto input = readInput(req, std::string());
        if (input)
            input->setOrigin(originOf(req, tls_));
        dispatch(name, *endpoint, input, callerOf(req), req, res);
    });
    // Posts are read through a content reader so that file parts go to disk
    // as they arrive instead of being held whole in memory.
    http_->Post(endpointPattern, [this, dispatch, callerOf](const httplib::Request& req, httplib::Response& res,
                                                            const httplib::ContentReader& reader) {
        const std::string name = req.matches[1];
        const Endpoint* endpoint = router_.find(name);
        Caller caller = callerOf(req);
        // Files of a caller that will be refused for want of a session are
        // not written at all.
        const bool keepFiles = endpoint && endpoint->takesFiles && auth_.admits(endpoint->access, caller);
        Body body;
        if (req.is_multipart_form_data())
            readMultipart(reader, media_, keepFiles, uploadLimits(), body);
        else
            readPlain(reader, body);
        if (!endpoint) {
            sendJson(res, refusal("Unknown endpoint"), 404);
            return;
        }
        if (body.tooLarge || res.status == 413) {
            sendJson(res, refusal("Request too large"), 413);
            return;
        }
        if (body.fileTooLarge) {
            sendJson(res, refusal("File too large"), 413);
            return;
        }
        if (body.noSpace) {
            sendJson(res, refusal("The server is out of disk space; try again later"), 507);
            return;
        }
        if (body.failed) {
            sendJson(res, refusal("Invalid request body"), endpoint->refusalStatus);
            return;
        }
        std::optional<Input> input;
        if (req.is_multipart_form_data()) {
            // Query parameters count too; body fields take precedence.
            Json merged = paramsAsJson(body.fields);
            for (const auto& [key, value] : req.params)
                if (!merged.contains(key))
                    merged[key] = value;
            input = Input::fromJson(std::move(merged));
            input->setFiles(body.files);
        } else {
            input = readInput(req, body.text);
        }
        if (input)
            input->setOrigin(originOf(req, tls_));
        dispatch(name, *endpoint, input, std::move(caller), req, res);
    });
    http_->Get(R"(/API/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        serveMedia(mediaDir_, req.matches[1], res);
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            sendJson(res, refusal(errorMessageFor(res.status)), res.status);
    });
    // Without this httplib would put the exception's text in a header.
    http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::cerr << "party-backend: " << req.path << " failed: " << e.what() << std::endl;
        } catch (...) {
            std::cerr << "party-backend: " << req.path << " failed" << std::endl;
        }
        sendJson(res, refusal("Internal server error"), 500);
    });
    http_->set_payload_max_length(kMaxUpload);
    // A worker stays with a connection while it is kept alive, so an idle
    // client would hold one for the whole keep-alive time: keep that short and
    // have enough workers for a busy day's tills all at once.
    http_->set_keep_alive_timeout(1);
    http_->set_keep_alive_max_count(100);
    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // The listening socket is made inside httplib; keep its number to widen
    // its queue once bound.
    http_->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });
}

BackendServer::~BackendServer() { stop(); }

void BackendServer::setUploadLimits(const UploadLimits& limits)
{
    std::lock_guard lock(limitsMutex_);
    limits_ = limits;
}

UploadLimits BackendServer::uploadLimits() const
{
    std::lock_guard lock(limitsMutex_);
    return limits_;
}

int BackendServer::bind(const std::string& host, int port)
{
    const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    // httplib listens with a queue of 5 connections: a rush of tills
    // connecting at once overflows it, and each one dropped waits out TCP's
    // retransmission (a second or more) or fails. Listening again on the
    // bound socket only widens its queue.
    if (bound > 0 && listenSocket_ >= 0)
        ::listen(listenSocket_, kListenBacklog);
    return bound;
}

void BackendServer::serve()
{
    serving_ = true;
    if (!stopRequested_)
        http_->listen_after_bind();
    finished_ = true;
}

bool BackendServer::isRunning() const { return http_->is_running(); }

void BackendServer::stop()
{
    stopRequested_ = true;
    if (!serving_)
        return;
    // serve() may be between its start and httplib's running flag; httplib's
    // stop() would miss a server that is not running yet.
    while (!http_->is_running() && !finished_)
        std::this_thread::yield();
    http_->stop();
}

} // namespace party
