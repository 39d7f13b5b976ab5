// party-backend run as a process, as an operator starts it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one run left behind; the tests tell a served run from a refused one by exitCode alone, then
// look into the text.
struct Outcome {
    std::string output; // standard output and error together
    int exitCode = -1;  // -1: still running when it announced it was listening, then stopped
};

// Runs party-backend with the arguments until it exits or says it listens.
Outcome runBackend(const std::vector<std::string>& arguments) {
    int out[2];
    if (::pipe(out) != 0)
        return {};
    const pid_t pid = ::fork();
    // The child sends both output streams into the pipe and then becomes the server. If it cannot
    // be started, the child leaves with 127 and never returns into the test program.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        std::string program = PARTY_BACKEND_BIN;
        argv.push_back(program.data());
        // execv wants writable character pointers, so the arguments are copied; the copies must
        // stay alive until the call.
        std::vector<std::string> copies = arguments;
        for (auto& a : copies)
            argv.push_back(a.data());
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    Outcome outcome;
    char buffer[1024];
    bool listening = false;
    // Ends at the announcement or at end of file. End of file comes once the child has exited, but
    // only because the parent has closed its own write end. The whole output is searched each
    // time, as the phrase may be split over two reads.
    for (ssize_t got; !listening && (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        outcome.output.append(buffer, static_cast<size_t>(got));
        listening = outcome.output.find("listening on") != std::string::npos;
    }
    // A listening server does not end by itself, and the wait below would block without the
    // signal.
    if (listening)
        ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out[0]);
    // Follows the shell's convention for death by signal: signal 11 gives 128 + 11 = 139. After a
    // stop requested here the code stays -1.
    if (!listening)
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("party-backend-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(CommandLineTest, PlainHttpIsServedOnLoopbackOnly) {
    struct Case {
        const char* host;
        bool served;
    };
    const Case cases[] = {
        {"127.0.0.1", true},     {"localhost", true}, {"::1", true},          {"0.0.0.0", false},
        {"192.168.1.20", false}, {"::", false},       {"example.com", false}, {"128.0.0.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const Outcome o = runBackend({"--host", c.host, "--port", "0", "--data", dir_.string()});
        if (c.served) {
            EXPECT_EQ(o.exitCode, -1) << o.output;
        } else {
            // Two ways to fail this: 0 would be an ordinary exit and -1 would mean that it did
            // start listening.
            EXPECT_NE(o.exitCode, 0) << o.output;
            EXPECT_NE(o.exitCode, -1) << o.output;
            EXPECT_NE(o.output.find("needs --cert and --key"), std::string::npos) << o.output;
            EXPECT_EQ(o.output.find("listening on"), std::string::npos) << o.output;
        }
    }
}

// The demo accounts' passwords are published: demo data never leaves the
// machine, even over HTTPS (the refusal comes before the certificate is read).
TEST_F(CommandLineTest, DemoIsServedOnLoopbackOnly) {
    struct Case {
        const char* host;
        bool served;
    };
    const Case cases[] = {{"127.0.0.1", true}, {"0.0.0.0", false}, {"192.168.1.20", false}, {"::", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        std::vector<std::string> arguments{"--host", c.host,        "--port", "0",
                                           "--data", dir_.string(), "--demo"};
        // Passing a certificate and key rules out the refusal for plain HTTP, so the one left is
        // about the demo data. Neither file is ever created here.
        if (!c.served)
            arguments.insert(arguments.end(),
                             {"--cert", (dir_ / "cert.pem").string(), "--key", (dir_ / "key.pem").string()});
        const Outcome o = runBackend(arguments);
        if (c.served) {
            EXPECT_EQ(o.exitCode, -1) << o.output;
        } else {
            // The exact code is required here, where the plain HTTP test accepts any failure.
            EXPECT_EQ(o.exitCode, 2) << o.output;
            EXPECT_NE(o.output.find("refusing --demo"), std::string::npos) << o.output;
            EXPECT_EQ(o.output.find("listening on"), std::string::npos) << o.output;
        }
    }
}

} // namespace
