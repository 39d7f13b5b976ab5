#include "processes.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace party::test {

namespace {

// Starts a program with the given descriptors as its standard input, output
// and error, and the environment extended by `extra`.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments,
            const ServerProcess::Environment& extra, int in, int out, int err) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    for (const auto& [name, value] : extra)
        ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<std::string> copies{program};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
}

// Reads the pipe until `pattern` matches what was read (first group
// answered), the pipe ends or a minute has passed.
std::string readUntil(int fd, const std::regex& pattern, std::string& seen) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::smatch match;
    while (!std::regex_search(seen, match, pattern)) {
        pollfd p{fd, POLLIN, 0};
        if (std::chrono::steady_clock::now() > until || ::poll(&p, 1, 1000) < 0)
            return {};
        if (!(p.revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return {};
        seen.append(buffer, static_cast<size_t>(got));
    }
    return match[1];
}

void stop(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ServerProcess::ServerProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments,
                             const Environment& environment)
    : data_(data) {
    std::filesystem::create_directories(data_);
    int out[2];
    if (::pipe(out) != 0)
        return;
    const int err = ::open((data_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<std::string> all{"--port", "0", "--data", data_.string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    pid_ = spawn(PARTY_BACKEND_BIN, all, environment, in, out[1], err);
    ::close(out[1]);
    ::close(err);
    ::close(in);
    const std::string port =
        readUntil(out[0], std::regex("listening on http://127\\.0\\.0\\.1:(\\d+)/"), stdout_);
    // With --demo the demo account's line follows; it is all the server writes there.
    if (std::find(arguments.begin(), arguments.end(), "--demo") != arguments.end())
        readUntil(out[0], std::regex("(demo account: .*\n)"), stdout_);
    ::close(out[0]);
    port_ = port.empty() ? 0 : std::stoi(port);
    EXPECT_GT(port_, 0) << "party-backend did not start: " << output();
}

ServerProcess::~ServerProcess() {
    stop(pid_);
}

long ServerProcess::residentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

std::string ServerProcess::output() const {
    return stdout_ + readFile(data_ / "stderr");
}

MailSink::MailSink(const std::filesystem::path& folder)
    : folder_(folder) {
    std::filesystem::create_directories(folder_ / "out");
    const std::string dir = folder_.string();
    // An authority and a server certificate for loopback, made for this sink alone.
    const std::string make =
        "cd '" + dir +
        "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "
        "/CN=test-ca "
        "-keyout ca.key -out ca.pem -addext basicConstraints=critical,CA:TRUE "
        "-addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null "
        "&& openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=localhost "
        "-keyout server.key -out server.csr 2>/dev/null "
        "&& printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\nbasicConstraints=CA:FALSE\\n"
        "extendedKeyUsage=serverAuth\\n' > server.ext "
        "&& openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "
        "server.ext "
        "-out server.pem 2>/dev/null";
    if (std::system(make.c_str()) != 0) {
        ADD_FAILURE() << "openssl could not make the sink's certificate";
        return;
    }
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe(out) != 0)
        return;
    // The sink ends when its standard input does: with this process, however it ends.
    pid_ = spawn("/usr/bin/python3",
                 {PARTY_SMTP_SERVER_SCRIPT, "--out", (folder_ / "out").string(), "--user", user, "--password",
                  password, "--cert", (folder_ / "server.pem").string(), "--key",
                  (folder_ / "server.key").string()},
                 {}, in[0], out[1], STDERR_FILENO);
    ::close(in[0]);
    ::close(out[1]);
    stdinPipe_ = in[1];
    std::string seen;
    const std::string port = readUntil(out[0], std::regex("listening on (\\d+)"), seen);
    ::close(out[0]);
    port_ = port.empty() ? 0 : std::stoi(port);
    EXPECT_GT(port_, 0) << "the SMTP sink did not start: " << seen;
}

MailSink::~MailSink() {
    if (stdinPipe_ >= 0)
        ::close(stdinPipe_);
    stop(pid_);
}

std::vector<std::string> MailSink::serverArguments() const {
    return {"--smtp-host", "127.0.0.1",     "--smtp-port", std::to_string(port_), "--smtp-user",
            user,          "--smtp-sender", sender,        "--smtp-ca-file",      caFile().string()};
}

ServerProcess::Environment MailSink::serverEnvironment() const {
    return {{"PARTY_BACKEND_SMTP_PASSWORD", password}};
}

std::vector<nlohmann::json> MailSink::messages() const {
    std::vector<nlohmann::json> all;
    for (int n = 1;; ++n) {
        const auto file = folder_ / "out" / ("message-" + std::to_string(n) + ".json");
        if (!std::filesystem::exists(file))
            return all;
        all.push_back(nlohmann::json::parse(readFile(file), nullptr, false));
    }
}

std::vector<nlohmann::json> MailSink::waitForMessages(std::size_t count) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    auto all = messages();
    while (all.size() < count && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        all = messages();
    }
    return all;
}

} // namespace party::test
