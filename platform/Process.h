// Starting programs, in the manner of WinExec: a Windows command line in, a
// detached process out, never through a shell.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The window state a program is asked to start with (SW_ values). Linux programs
// have no such request; it is kept for callers and tests.
enum class ShowWindow { Hide = 0, Normal = 1, Minimized = 2, Maximized = 3 };

// Splits a command line by the Windows rules: blanks and tabs separate words,
// double quotes group (and are removed; "" is an empty word), backslashes are literal.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Results of WinExec: 32 or more on success; kErrorFileNotFound when the program
// does not exist; other values below 32 for other failures.
constexpr int kWinExecOk = 33;
constexpr int kErrorOutOfResources = 0;  // no memory or process slot
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorPathNotFound = 3;  // its folder is missing, or its drive unmapped
constexpr int kErrorAccessDenied = 5;  // not executable
constexpr int kErrorBadFormat = 11;    // not a program this system can run
constexpr int kErrorGeneralFailure = 31;

// Splits the command line, translates the program and every argument that is an
// absolute Windows path ("X:\..." with a mapped drive) to host paths, and starts
// the program detached with posix_spawn (the program is searched in PATH when it
// is a bare name; a relative path is taken from the current directory). Arguments
// are converted to UTF-8. A first word "start" (any case) starts the rest of the
// line. The show state goes to a test starter, or with the started program's
// process id to the started-program handler (below).
int WinExec(std::string_view commandLine, ShowWindow show);

// The same for a command line that is already split (for example a registered
// command whose "%1" was replaced inside one argument).
int WinExecArgv(const std::vector<std::string>& argv, ShowWindow show);

// The host argument vector WinExecArgv would start: the program, when named by a
// path, and every argument that is an absolute Windows path become host paths;
// the rest is converted to UTF-8. nullopt when the program's path has no host
// path (a UNC path or an unmapped drive) or the vector is empty.
std::optional<std::vector<std::string>> HostArgv(const std::vector<std::string>& argv);

// Replaces the first "%1" of a registered command line by path after splitting,
// inside the one argument that holds it, so a path with blanks, quotes or
// semicolons stays one argument. Returns the argument vector.
std::vector<std::string> SubstituteFirstPercentOne(std::string_view commandLine,
                                                   std::string_view path);

// Tests replace the starter to see what would run without running it. The hook
// receives host argv; its return value is the WinExec result. Pass an empty
// function to restore the real starter.
using ProcessStarter = std::function<int(const std::vector<std::string>& hostArgv, ShowWindow)>;
void SetProcessStarter(ProcessStarter starter);

// A Linux program is started without a window state. A windowed program that
// wants the state honoured installs a handler: it receives the process id of
// every program the real starter started, with the state asked for, and gives
// the program's window that state once it appears (platform/qt). Pass an empty
// function to remove it.
using StartedProgramHandler = std::function<void(int pid, ShowWindow show)>;
void SetStartedProgramHandler(StartedProgramHandler handler);

}  // namespace platform
