// Times whole processes, several commands side by side.
//
//   bench_spawn OUT RUNS -- COMMAND... [-- COMMAND...]...
//
// Starts the commands in turn (first, second, ..., first again) RUNS times each,
// with standard output into a new file OUT and standard error thrown away, and
// prints one line per command: the median wall milliseconds from start to reaped
// exit, and the median CPU milliseconds (user + system) that the kernel accounted
// to the process. Taking turns spreads the machine's drifts over every command
// alike; medians of single processes shrug off the odd one that was descheduled.
//
// A shell loop costs a fork of the shell per run, which on a small machine is
// more than a short command's own work; posix_spawn starts the child without
// copying this process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 != 0) return upper;
    return (*std::max_element(values.begin(), values.begin() + static_cast<long>(middle)) + upper) /
           2;
}

struct Command {
    std::vector<char*> argv;
    std::vector<double> wall, cpu;
};

// Runs one command to its end; false when it could not be started or was killed.
bool RunOnce(Command& command, const char* out) {
    // The previous output goes before the clock starts: truncating it in the child
    // would charge one command for freeing another's output (and ext4 starts
    // writing back a file that was truncated, at its close).
    unlink(out);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_EXCL, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = Now();
    pid_t pid = 0;
    const int error =
        posix_spawnp(&pid, command.argv[0], &actions, nullptr, command.argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "bench_spawn: cannot start %s: %s\n", command.argv[0],
                     std::strerror(error));
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    const double end = Now();
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "bench_spawn: %s was killed by signal %d\n", command.argv[0],
                     WTERMSIG(status));
        return false;
    }
    command.wall.push_back(end - start);
    command.cpu.push_back(Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: bench_spawn OUT RUNS -- COMMAND... [-- COMMAND...]...\n");
        return 2;
    }
    const char* out = argv[1];
    const int runs = std::atoi(argv[2]);
    std::vector<Command> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (!commands.empty()) commands.back().argv.push_back(nullptr);
            commands.emplace_back();
        } else {
            commands.back().argv.push_back(argv[i]);
        }
    }
    commands.back().argv.push_back(nullptr);
    for (const Command& command : commands) {
        if (command.argv.size() < 2) {
            std::fprintf(stderr, "bench_spawn: an empty command\n");
            return 2;
        }
    }
    for (int run = 0; run < std::max(runs, 1); ++run)
        for (Command& command : commands)
            if (!RunOnce(command, out)) return 1;
    for (const Command& command : commands)
        std::printf("%.4f %.4f\n", Median(command.wall), Median(command.cpu));
    return 0;
}
