#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

// The stages of a start-up as bench/startup.sh reads them: each mark is the time since the program
// was started and its resident memory then, printed as "stage|milliseconds|KiB" lines at the end.
// The start is PARTY_BENCH_STARTED, the launcher's clock in seconds with microseconds (bash's
// EPOCHREALTIME) read just before it runs the program, so the first mark holds the loading of the
// libraries and their initialisers before main().
class Stages {
public:
    // Windows builds (timed as whole programs under Wine) mark no memory.
    void mark(const char* stage) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        long kib = 0;
#ifndef _WIN32
        long pages = 0;
        long resident = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        kib = resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
        m_marks.push_back({stage, std::chrono::duration<double, std::milli>(now).count(), kib});
    }

    // Prints the marks and ends the program there: a start-up is measured to its first paint, and
    // taking the window and the application down again, which the two programs do at different
    // lengths, is no part of it.
    [[noreturn]] void printAndEnd(int status) const {
        print();
        std::fflush(stdout);
        std::_Exit(status);
    }

    void print() const {
        const char* started = std::getenv("PARTY_BENCH_STARTED");
        if (!started)
            return;
        // Whole seconds and the fraction apart: a double of the seconds since 1970 keeps no microseconds.
        const std::string text(started);
        const std::size_t point = text.find_first_of(".,");
        const double start =
            std::stod(text.substr(0, point)) * 1e3 +
            (point == std::string::npos ? 0 : std::stod("0." + text.substr(point + 1)) * 1e3);
        for (const Mark& mark : m_marks)
            std::printf("%s|%.3f|%ld\n", mark.stage, mark.at - start, mark.kib);
    }

private:
    struct Mark {
        const char* stage;
        double at; // milliseconds since 1970
        long kib;
    };
    std::vector<Mark> m_marks;
};
