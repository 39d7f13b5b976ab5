// party-backend: the stand-in Backend service for development, demos and tests.
#include "seed.h"
#include "server.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

// The command line as parse leaves it. A benchCustomers of -1 means --bench-data was not given, so
// 0 is still a request; an empty smtp.host turns mail off. cert and key are gathered separately
// and joined into tls once both are known.
struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::filesystem::path data = ".";
    bool demo = false;
    std::optional<party::TlsFiles> tls;
    std::filesystem::path cert, key;
    int benchCustomers = -1;
    int benchSales = -1;
    party::AuthMode auth = party::AuthMode::Off;
    party::SmtpSettings smtp;
    std::filesystem::path clockFile;
};

// Exits with status 2, kept for a refused command line; failures after parsing give 1. Being
// noreturn, it lets toInt end without returning a value.
[[noreturn]] void usage(const std::string& problem)
{
    std::cerr << "party-backend: " << problem << "\n"
              << "usage: party-backend [--port N] [--host ADDRESS] [--data DIR] [--demo]\n"
              << "                     [--cert FILE --key FILE] [--bench-data CUSTOMERS,SALES]\n"
              << "                     [--auth strict|off] [--smtp-host HOST [--smtp-port N] --smtp-user USER\n"
              << "                     [--smtp-sender ADDRESS] [--smtp-ca-file FILE]] [--test-clock-file FILE]\n"
              << "The SMTP password is read from the environment variable PARTY_BACKEND_SMTP_PASSWORD.\n";
    std::exit(2);
}

// Plain HTTP carries passwords in the clear, so it is served only where no
// other machine can listen: a loopback address.
bool isLoopback(const std::string& host)
{
    if (host == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

int toInt(const std::string& text, const std::string& option)
{
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        // stoi stops at the first character it cannot use: "80x" gives 80 with used 2 against a
        // size of 3 and is refused. Empty or overflowing text throws instead, and both ways end in
        // usage.
        if (used == text.size() && value >= 0)
            return value;
    } catch (const std::exception&) {
    }
    usage("invalid value for " + option + ": " + text);
}

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option; call it once per option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--port")
            o.port = toInt(value(), arg);
        else if (arg == "--host")
            o.host = value();
        else if (arg == "--data")
            o.data = value();
        else if (arg == "--demo")
            o.demo = true;
        else if (arg == "--cert")
            o.cert = value();
        else if (arg == "--key")
            o.key = value();
        else if (arg == "--bench-data") {
            const std::string v = value();
            // "1000,5000" splits at index 4 into 1000 customers and 5000 sales. A second comma
            // stays in the sales text, where toInt refuses it.
            const auto comma = v.find(',');
            if (comma == std::string::npos)
                usage("--bench-data expects CUSTOMERS,SALES");
            o.benchCustomers = toInt(v.substr(0, comma), arg);
            o.benchSales = toInt(v.substr(comma + 1), arg);
        } else if (arg == "--auth") {
            const std::string v = value();
            if (v != "strict" && v != "off")
                usage("--auth expects strict or off");
            o.auth = v == "strict" ? party::AuthMode::Strict : party::AuthMode::Off;
        } else if (arg == "--smtp-host")
            o.smtp.host = value();
        else if (arg == "--smtp-port")
            o.smtp.port = toInt(value(), arg);
        else if (arg == "--smtp-user")
            o.smtp.user = value();
        else if (arg == "--smtp-sender")
            o.smtp.sender = value();
        else if (arg == "--smtp-ca-file")
            o.smtp.caFile = value();
        else if (arg == "--test-clock-file")
            o.clockFile = value();
        else
            usage("unknown option " + arg);
    }
    // A password given as an option would show in every process listing.
    if (const char* password = std::getenv("PARTY_BACKEND_SMTP_PASSWORD"))
        o.smtp.password = password;
    // Checks that involve several options wait until the loop is over, so options may come in any
    // order.
    if (!o.smtp.host.empty() && (o.smtp.user.empty() || o.smtp.password.empty()))
        usage("--smtp-host needs --smtp-user and PARTY_BACKEND_SMTP_PASSWORD in the environment");
    if (o.cert.empty() != o.key.empty())
        usage("--cert and --key go together");
    if (!o.cert.empty())
        o.tls = party::TlsFiles{o.cert, o.key};
    // The demo accounts' passwords are printed and published: such a server
    // must not be reachable from another machine, even over HTTPS.
    if (o.demo && !isLoopback(o.host)) {
        std::cerr << "party-backend: refusing --demo on " << o.host
                  << ": demo data is served on a loopback address only\n";
        std::exit(2);
    }
    if (!o.tls && !isLoopback(o.host)) {
        std::cerr << "party-backend: refusing plain HTTP on " << o.host
                  << ": a non-loopback address needs --cert and --key\n";
        std::exit(2);
    }
    return o;
}

// Test-only: the server's clock is the system clock moved by the whole
// seconds written in the file (read at every look at the clock; missing or
// unreadable counts as 0), so a test can make codes and sessions run out.
party::Clock offsetClock(std::filesystem::path file)
{
    // The file is opened anew at each call, so a test can rewrite it while the server runs; 3600
    // puts the clock an hour ahead, -60 a minute back.
    return [file = std::move(file)] {
        long long seconds = 0;
        std::ifstream in(file);
        // An overflowing number leaves the largest or smallest value in seconds, not 0, so a
        // failed read is reset here.
        if (!(in >> seconds))
            seconds = 0;
        return std::chrono::system_clock::now() + std::chrono::seconds(seconds);
    };
}

} // namespace

// Checks the options, opens the store, seeds it if asked and serves until SIGINT or SIGTERM.
// Options are refused before the data folder is created, so a bad command line leaves nothing on
// disk.
int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    // The database, the uploads and anything else written here are the
    // server's own user's only.
    ::umask(077);

    // Signals are taken by one thread with sigwait, so none lands in httplib's workers.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the first thread starts: new threads inherit the mask, and sigwait needs
    // the signals blocked. One arriving during start-up stays pending until the waiter takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        std::filesystem::create_directories(options.data);
        party::Store store(options.data / "party.db");
        if (!options.clockFile.empty()) {
            store.setClock(offsetClock(options.clockFile));
            std::cerr << "party-backend: the clock is moved by " << options.clockFile << " (for tests only)"
                      << std::endl;
        }
        const bool bench = options.benchCustomers >= 0;
        // Only a new database is seeded, so a restart with the same options keeps the data of
        // earlier runs.
        if ((options.demo || bench) && party::isNewDatabase(store)) {
            party::seedDemo(store, party::PasswordCost::interactive(), options.data / "media");
            if (bench)
                party::seedBench(store, options.benchCustomers, options.benchSales);
        }

        party::ServerOptions serverOptions{options.tls, options.auth, std::nullopt};
        if (!options.smtp.host.empty())
            serverOptions.smtp = options.smtp;
        party::BackendServer server(store, options.data / "media", std::move(serverOptions));
        const int port = server.bind(options.host, options.port);
        if (port < 0) {
            std::cerr << "party-backend: cannot listen on " << options.host << ":" << options.port << std::endl;
            return 1;
        }
        // The address shows the port that bind returned, not the one asked for; endl flushes, so a
        // program reading the output through a pipe sees the line at once.
        std::cout << "listening on " << (server.isTls() ? "https" : "http") << "://" << options.host << ":" << port
                  << "/" << std::endl;
        if (options.demo)
            std::cout << "demo account: mobile " << party::kDemoMobile << ", password " << party::kDemoPassword
                      << ", e-mail " << party::kDemoEmail << std::endl;

        // Started only after bind has succeeded: the early return above would otherwise destroy a
        // joinable thread, which ends the program through std::terminate.
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        server.serve();
        // Makes sure stop has returned before server is destroyed at the end of the block.
        waiter.join();
    } catch (const std::exception& e) {
        std::cerr << "party-backend: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
