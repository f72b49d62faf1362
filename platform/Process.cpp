/*
 * Runs programs from Windows command lines on the host. A command line is split into words, the
 * words are turned into host form, and the result goes either to an installed starter or to
 * posix_spawn, with failures reported as WinExec-style codes. A result of 32 or more counts as
 * started, and only then is the started-program handler told the process id. The starter and the
 * handler are shared by all threads under one mutex; they are copied out under the lock and called
 * after it is released, so they may call the setters themselves.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/Paths.h"
#include "platform/Text.h"

extern char** environ;

namespace platform {

namespace {

std::mutex gStarterMutex;
ProcessStarter gStarter;
StartedProgramHandler gStartedHandler;

// The separator is required: "C:\x" and "C:/x" pass, while "C:" and "C:x" do not and are treated
// as plain text by HostArgument.
bool IsAbsoluteWindowsPath(std::string_view s) {
    return s.size() >= 3 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) &&
           s[1] == ':' && (s[2] == '\\' || s[2] == '/');
}

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    // Folders usually have the execute bit as well, so access() alone would accept a directory of
    // that name in PATH.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The program to execute, or an error code: a path is checked where it stands, a
// bare name is looked up in PATH.
int ResolveProgram(const std::string& program, std::string& resolved) {
    // The name is already in host form here, so a slash is what tells a path from a bare name.
    if (program.find('/') != std::string::npos) {
        struct stat st;
        if (stat(program.c_str(), &st) != 0) {
            // The slash is kept, so "/prog" gives "/" and not an empty name. If the folder exists,
            // only the file is missing; otherwise the path is.
            const std::string dir = program.substr(0, program.find_last_of('/') + 1);
            return stat(dir.c_str(), &st) == 0 ? kErrorFileNotFound : kErrorPathNotFound;
        }
        // Execute permission is not checked here; posix_spawn reports it and ErrorFromErrno
        // translates the failure.
        resolved = program;
        return 0;
    }
    const char* env = std::getenv("PATH");
    const std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        // An empty entry means the current directory: "/a::/b" searches /a, then ".", then /b. The
        // loop runs while start <= size, so a trailing colon counts as such an entry too.
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        if (IsExecutableFile(candidate)) {
            resolved = candidate;
            return 0;
        }
        start = end + 1;
    }
    return kErrorFileNotFound;
}

// Takes the number posix_spawn returns, not the global errno.
int ErrorFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return kErrorFileNotFound;
        case ENOTDIR:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
            return kErrorAccessDenied;
        case ENOEXEC:
            return kErrorBadFormat;
        case ENOMEM:
        case EAGAIN:
            return kErrorOutOfResources;
        default:
            return kErrorGeneralFailure;
    }
}

// Starts the program without a shell, detached: its own session, standard input
// from /dev/null, default signal handling. A small thread reaps it so that no
// zombie is left once it ends. startedPid receives the child's process id.
int SpawnDetached(const std::vector<std::string>& argv, int& startedPid) {
    std::string program;
    if (const int err = ResolveProgram(argv[0], program); err != 0) return err;

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow the strings in argv, which must stay unchanged until posix_spawn
    // returns. The child sees argv[0] as given, not the path found through PATH.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    // Blocked and ignored signals survive an exec, so without these two settings the child would
    // inherit ours.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // The mask and the default set take effect only when their flags are given here.
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return ErrorFromErrno(rc);
    startedPid = static_cast<int>(pid);

    try {
        // The pid is captured by value because the detached thread outlives this call. The loop
        // retries only when a signal interrupts the wait.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread the child stays a zombie until we exit; it still runs.
    }
    return kWinExecOk;
}

// The host form of one word of a Windows command line.
std::string HostArgument(const std::string& word) {
    if (IsAbsoluteWindowsPath(word)) {
        // A path without a host form, such as one on an unmapped drive, is passed on as text; for
        // an argument that is no error.
        if (auto host = WindowsToHost(word)) return *host;
    }
    return AnsiToUtf8(word);
}

}  // namespace

// Quotes only switch whether blanks separate words and are dropped themselves, so a "b c"d ""
// gives three words: a, b cd and an empty one. An unclosed quote runs to the end of the line, and
// backslashes have no special meaning.
std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> words;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (char c : commandLine) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;  // "" is an empty word
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is built.
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(current));
    return words;
}

int WinExec(std::string_view commandLine, ShowWindow show) {
    std::vector<std::string> argv = SplitCommandLine(commandLine);
    // "start" is a shell command, not a program. When nothing follows it, the list is empty and
    // WinExecArgv answers file not found.
    if (!argv.empty() && AnsiSameText(argv[0], "start")) argv.erase(argv.begin());
    return WinExecArgv(argv, show);
}

std::optional<std::vector<std::string>> HostArgv(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    std::vector<std::string> hostArgv;
    hostArgv.reserve(argv.size());
    const std::string& program = argv[0];
    // The colon catches "C:prog", which has no slash. A bare name skips translation so that
    // ResolveProgram can look it up in PATH.
    if (program.find_first_of("\\/:") != std::string::npos) {
        const auto host = WindowsToHost(program);
        if (!host) return std::nullopt;
        hostArgv.push_back(*host);
    } else {
        hostArgv.push_back(AnsiToUtf8(program));
    }
    for (size_t i = 1; i < argv.size(); ++i) hostArgv.push_back(HostArgument(argv[i]));
    return hostArgv;
}

int WinExecArgv(const std::vector<std::string>& argv, ShowWindow show) {
    // Tested before HostArgv, which also gives nullopt for an empty name; after this, nullopt can
    // only mean an untranslatable path.
    if (argv.empty() || argv[0].empty()) return kErrorFileNotFound;
    // A program named by a path on an unreachable drive is a missing path.
    auto converted = HostArgv(argv);
    if (!converted) return kErrorPathNotFound;
    std::vector<std::string> hostArgv = std::move(*converted);

    ProcessStarter starter;
    {
        std::lock_guard<std::mutex> lock(gStarterMutex);
        starter = gStarter;
    }
    // An installed starter replaces spawning entirely: its result is returned as it is, and the
    // started-program handler is not called.
    if (starter) return starter(hostArgv, show);
    int pid = 0;
    const int result = SpawnDetached(hostArgv, pid);
    if (result >= 32) {
        StartedProgramHandler handler;
        {
            std::lock_guard<std::mutex> lock(gStarterMutex);
            handler = gStartedHandler;
        }
        if (handler) handler(pid, show);
    }
    return result;
}

// The line is split before the path goes in, so a path with spaces stays one argument even without
// quotes: view %1 with C:\My Files\a.txt gives two words. Only the first %1 is replaced; later
// ones stay as they are.
std::vector<std::string> SubstituteFirstPercentOne(std::string_view commandLine,
                                                   std::string_view path) {
    std::vector<std::string> argv = SplitCommandLine(commandLine);
    for (std::string& arg : argv) {
        const size_t pos = arg.find("%1");
        if (pos != std::string::npos) {
            arg.replace(pos, 2, path);
            break;
        }
    }
    return argv;
}

// An empty starter brings back the built-in spawning. A call already under way keeps the copy it
// took.
void SetProcessStarter(ProcessStarter starter) {
    std::lock_guard<std::mutex> lock(gStarterMutex);
    gStarter = std::move(starter);
}

void SetStartedProgramHandler(StartedProgramHandler handler) {
    std::lock_guard<std::mutex> lock(gStarterMutex);
    gStartedHandler = std::move(handler);
}

}  // namespace platform
