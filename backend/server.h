#pragma once

#include "auth.h"
#include "endpoint.h"
#include "media.h"
#include "store.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace party {

struct TlsFiles {
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// What one upload may take. Each file part is counted on the bytes written to
// disk, and no part is written while the disk's free space is under the floor.
struct UploadLimits {
    std::uintmax_t picture = std::uintmax_t{64} << 20;
    // A file part named "video".
    std::uintmax_t video = std::uintmax_t{512} << 20;
    std::uintmax_t freeSpaceFloor = std::uintmax_t{256} << 20;
};

struct ServerOptions {
    std::optional<TlsFiles> tls;
    AuthMode auth = AuthMode::Off;
    // Where the server's recovery mails its codes; without it none are sent.
    std::optional<SmtpSettings> smtp;
};

// The HTTP front: "/API/<name>.php" goes to the router, any other path under
// "/API/" is a stored media file below the media folder.
class BackendServer {
public:
    BackendServer(Store& store, std::filesystem::path mediaDir, ServerOptions options = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds and starts listening on the socket; port 0 picks a free one.
    // Returns the bound port, or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after a successful bind().
    void serve();
    // Safe from any thread, also before serve() has started.
    void stop();
    bool isTls() const { return tls_; }
    // Takes effect from the next request; safe while serving.
    void setUploadLimits(const UploadLimits& limits);
    UploadLimits uploadLimits() const;
    bool isRunning() const;

private:
    Store& store_;
    std::filesystem::path mediaDir_;
    Media media_;
    bool tls_ = false;
    Auth auth_;
    Router router_;
    std::unique_ptr<httplib::Server> http_;
    int listenSocket_ = -1;
    std::atomic<bool> serving_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopRequested_{false};
    mutable std::mutex limitsMutex_;
    UploadLimits limits_;
};

} // namespace party
