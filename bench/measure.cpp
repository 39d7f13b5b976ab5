// Runs commands in turn, RUNS rounds of each after one round that warms the file cache, and prints
// one line per command: its name, then the median, lowest and highest of its wall-clock
// milliseconds, its CPU milliseconds (user + system) and its peak resident KiB.
//   measure RUNS NAME COMMAND... [-- NAME COMMAND...]...
// The commands take turns within each round, so a busy spell of the machine falls on all of them.
// Each is timed from its start to its end as the kernel accounts it, with no 10 ms steps. A small
// program of its own rather than a script: a child starts as a copy of its parent, and the kernel
// counts that copy's pages in the child's peak, so the parent has to stay small.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
    std::string name;
    std::vector<char*> argv;
    std::vector<double> figures[3]; // wall ms, CPU ms, peak KiB
};

bool run(Command& command, bool keep) {
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: %s\n", command.argv[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", command.argv[0], status);
        return false;
    }
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    if (keep) {
        command.figures[0].push_back(wall);
        command.figures[1].push_back(ms(usage.ru_utime) + ms(usage.ru_stime));
        command.figures[2].push_back(double(usage.ru_maxrss));
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: measure RUNS NAME COMMAND... [-- NAME COMMAND...]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Command> commands(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            commands.emplace_back();
        else if (commands.back().name.empty())
            commands.back().name = argv[i];
        else
            commands.back().argv.push_back(argv[i]);
    }
    for (Command& command : commands)
        command.argv.push_back(nullptr);
    for (int round = 0; round <= runs; ++round)
        for (Command& command : commands)
            if (!run(command, round > 0))
                return 1;
    for (Command& command : commands) {
        std::printf("%s", command.name.c_str());
        for (std::vector<double>& values : command.figures) {
            std::sort(values.begin(), values.end());
            std::printf(" %.2f %.2f %.2f", values[values.size() / 2], values.front(), values.back());
        }
        std::printf("\n");
    }
    return 0;
}
