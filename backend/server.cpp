#include "server.h"

#include <httplib.h>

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

// Form fields and query parameters both land in req.params; the first value
// of a repeated name wins.
Json paramsAsJson(const httplib::Request& req)
{
    Json fields = Json::object();
    for (const auto& [name, value] : req.params)
        if (!fields.contains(name))
            fields[name] = value;
    return fields;
}

std::optional<Input> readInput(const httplib::Request& req)
{
    if (!isJsonRequest(req))
        return Input::fromJson(paramsAsJson(req));
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    // Query parameters still count for a JSON post; body fields take precedence.
    for (const auto& [name, value] : req.params)
        if (!body.contains(name))
            body[name] = value;
    return Input::fromJson(std::move(body));
}

std::string contentTypeFor(const std::filesystem::path& file)
{
    static const std::map<std::string, std::string, std::less<>> types{
        {".png", "image/png"},        {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},        {".webp", "image/webp"},    {".svg", "image/svg+xml"},
        {".pdf", "application/pdf"},  {".mp4", "video/mp4"},      {".mov", "video/quicktime"},
        {".webm", "video/webm"},      {".txt", "text/plain; charset=utf-8"},
    };
    std::string ext = file.extension().string();
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = types.find(ext);
    return it == types.end() ? "application/octet-stream" : it->second;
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
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void serveMedia(const std::filesystem::path& mediaDir, const std::string& relative, httplib::Response& res)
{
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
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(std::move(bytes), contentTypeFor(file).c_str());
}

} // namespace

BackendServer::BackendServer(Store& store, std::filesystem::path mediaDir, const std::optional<TlsFiles>& tls)
    : store_(store), mediaDir_(std::move(mediaDir)), tls_(tls.has_value())
{
    addAuthEndpoints(router_);
    addStatusEndpoints(router_);
    addSalesEndpoints(router_);
    addWalletEndpoints(router_);

    if (tls) {
        auto ssl = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str());
        if (!ssl->is_valid())
            throw std::runtime_error("cannot load the TLS certificate or key");
        http_ = std::move(ssl);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    std::filesystem::create_directories(mediaDir_);

    const auto endpoint = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const Handler* handler = router_.find(name);
        if (!handler) {
            sendJson(res, refusal("Unknown endpoint"), 404);
            return;
        }
        try {
            const auto input = readInput(req);
            sendJson(res, input ? (*handler)(*input, store_) : refusal("Invalid JSON body"));
        } catch (const Refusal& r) {
            sendJson(res, refusal(r.what()));
        } catch (const std::exception& e) {
            std::cerr << "party-backend: " << name << ".php failed: " << e.what() << std::endl;
            sendJson(res, refusal("Internal server error"), 500);
        }
    };
    const char* endpointPattern = R"(/API/([A-Za-z0-9_]+)\.php)";
    http_->Post(endpointPattern, endpoint);
    http_->Get(endpointPattern, endpoint);
    http_->Get(R"(/API/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        serveMedia(mediaDir_, req.matches[1], res);
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            sendJson(res, refusal("Not found"), res.status);
    });
    http_->set_payload_max_length(256u * 1024u * 1024u);
}

BackendServer::~BackendServer() { stop(); }

int BackendServer::bind(const std::string& host, int port)
{
    if (port == 0)
        return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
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
