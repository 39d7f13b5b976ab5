// Many tills at once: 200 concurrent clients, each recording 5 sales through
// user_purchase and reading its party's history after each one, against a
// party-backend on loopback with the demo data. Prints the latency of every
// request (p50, p99, worst), the errors and the sales that went missing.
//   load PARTY_BACKEND   (starts it with --demo on a temporary folder)
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::json;
using Steady = std::chrono::steady_clock;

// Starts the given backend as a child process, logs in, finds one demo customer and counts the
// party's sales, then lets one thread per client post sales and history reads. Each thread keeps
// its own latencies and merges them under a mutex when done; errors go through a shared atomic.
// After the threads are joined, the sales are counted again. The exit code is 0 only when no
// request failed and the count matches exactly.
constexpr int kClients = 200;
constexpr int kSalesEach = 5;

struct Backend {
    pid_t pid = -1;
    int port = 0;
};

Backend start(const std::string& program, const std::filesystem::path& data) {
    int out[2];
    if (::pipe(out) != 0)
        return {};
    // The child turns its standard output into the pipe and asks for port 0, so a free one is
    // picked and the parent learns it from the first line. If exec fails, _exit(127) ends the copy
    // without running the parent's exit handlers.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(program.c_str(), program.c_str(), "--demo", "--port", "0", "--data", data.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    // The first line may arrive in pieces, so reading goes on until a newline. Had the parent kept
    // its write end open, a child that died early would never bring end of file and this loop
    // would hang.
    for (ssize_t got;
         text.find('\n') == std::string::npos && (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    ::close(out[0]); // the backend's later lines go nowhere, and nothing more is written
    // One read may bring the "demo account: ..." line too: the port is the
    // number after the last colon of the first line.
    text.resize(std::min(text.find('\n'), text.size()));
    const auto colon = text.rfind(':');
    const int port = colon == std::string::npos ? 0 : std::atoi(text.c_str() + colon + 1);
    if (port <= 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return {pid, port};
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty())
        return 0;
    // Rounds to the nearest position in an ascending list: with 2000 values, 0.5 gives 999.5 + 0.5
    // = 1000, and 0.99 gives 1979.01 + 0.5, cut to 1979.
    const auto index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: load PARTY_BACKEND\n");
        return 2;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/party-load.XXXXXX";
    const std::filesystem::path data = ::mkdtemp(pattern);
    const Backend backend = start(argv[1], data);
    if (backend.port <= 0) {
        std::fprintf(stderr, "party-backend did not start\n");
        std::filesystem::remove_all(data);
        return 1;
    }

    int status = 1;
    {
        httplib::Client setup("127.0.0.1", backend.port);
        const auto login = setup.Post("/API/party_login.php",
                                      R"({"mobile":"9876543210","password":"demo1234"})", "application/json");
        const std::string party =
            login ? std::to_string(Json::parse(login->body)["data"]["id"].get<long long>()) : "";
        std::string customer;
        const auto users =
            setup.Post("/API/franchise_all_user.php", httplib::Params{{"franchise_id", party}});
        const Json list = users ? Json::parse(users->body)["users"] : Json::array();
        for (const auto& u : list)
            if (u["mobile"] == "9811000004")
                customer = std::to_string(u["user_id"].get<long long>());
        // Only the total is wanted, so one row is requested. No answer gives -1, which cannot pass
        // as a count.
        const auto records = [&] {
            const auto r =
                setup.Post("/API/franchise_history.php",
                           httplib::Params{{"franchise_id", party}, {"limit", "1"}, {"offset", "0"}});
            return r ? Json::parse(r->body)["summary"]["total_records"].get<long long>() : -1LL;
        };
        const long long before = records();

        std::mutex mutex;
        std::vector<double> latencies;
        std::atomic<int> errors{0};
        std::vector<std::thread> clients;
        const auto began = Steady::now();
        // c is captured by value since the loop goes on changing it; the rest may be captured by
        // reference because the threads are joined before those locals go.
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", backend.port);
                client.set_connection_timeout(30);
                client.set_read_timeout(30);
                std::vector<double> mine;
                const auto timed = [&](const char* path, const httplib::Params& fields) {
                    const auto start = Steady::now();
                    const auto result = client.Post(path, fields);
                    // Taken before the answer is checked, so failed and timed-out requests count
                    // in the latencies too.
                    mine.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
                    // errors++ returns the old value atomically, so just one thread sees 0 and
                    // prints its failure.
                    if (!result || result->status != 200 ||
                        result->body.find("\"success\":true") == std::string::npos)
                        if (errors++ == 0)
                            std::fprintf(stderr, "first error: %s %s\n", path,
                                         result
                                             ? result->body.c_str()
                                             : ("no answer: " + httplib::to_string(result.error())).c_str());
                };
                for (int i = 0; i < kSalesEach; ++i) {
                    // Unique across the threads, from L-0-0 to L-199-4, so no two sales of a run
                    // share a bill number.
                    const std::string bill = "L-" + std::to_string(c) + "-" + std::to_string(i);
                    timed("/API/user_purchase.php", {{"user_id", customer},
                                                     {"franchise_id", party},
                                                     {"name", "Ananya Iyer"},
                                                     {"contact", "9811000004"},
                                                     {"amount", "2500"},
                                                     {"billno", bill},
                                                     {"fcode", "KIV1001"},
                                                     {"buying_item", "General"},
                                                     {"paid_amount", "2500"}});
                    timed("/API/franchise_history.php",
                          {{"franchise_id", party}, {"limit", "20"}, {"offset", "0"}});
                }
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        for (auto& t : clients)
            t.join();
        // Stopped before the final count, so that request is not part of the run time.
        const double seconds = std::chrono::duration<double>(Steady::now() - began).count();
        // With 10 sales before and 1008 after, 10 + 1000 - 1008 = 2 are lost. A final count of -1
        // makes the result large and extra sales make it negative; both fail the test for 0 below.
        const long long lost = before + kClients * kSalesEach - records();

        std::sort(latencies.begin(), latencies.end());
        std::printf("%d clients x %d sales, each followed by a history read: %zu requests in %.2f s\n",
                    kClients, kSalesEach, latencies.size(), seconds);
        std::printf("latency p50 %.1f ms, p99 %.1f ms, worst %.1f ms\n", percentile(latencies, 0.5),
                    percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back());
        std::printf("errors %d, lost sales %lld\n", errors.load(), lost);
        status = errors == 0 && lost == 0 && before >= 0 ? 0 : 1;
    }
    ::kill(backend.pid, SIGTERM);
    ::waitpid(backend.pid, nullptr, 0);
    // The backend has been waited for by now, so it is no longer using the folder.
    std::filesystem::remove_all(data);
    return status;
}
