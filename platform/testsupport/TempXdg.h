// The user's desktop folders for one test: XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_CACHE_HOME point into a fresh temporary folder while the object lives, and
// FONTCONFIG_FILE to a configuration that keeps fontconfig's cache there too, so
// shortcuts, menus and fonts never reach the user's home or the system. Also small helpers to run
// the desktop's own tools on what a test wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class TempXdg {
  public:
    TempXdg();
    ~TempXdg();
    TempXdg(const TempXdg&) = delete;
    TempXdg& operator=(const TempXdg&) = delete;

    const std::string& Root() const { return FRoot; }
    std::string DataHome() const { return FRoot + "/data"; }
    std::string ConfigHome() const { return FRoot + "/config"; }
    std::string CacheHome() const { return FRoot + "/cache"; }

  private:
    std::string FRoot;
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> FSaved;
};

// The host path of a program in PATH, or empty when it is not installed.
std::string FindProgram(const std::string& name);

struct RunResult {
    int exitCode = -1;   // -1 when the program could not run or was killed
    std::string output;  // standard output and standard error together
};
// Runs a program from an argument vector (no shell), waits for it and returns
// what it printed.
RunResult RunProgram(const std::vector<std::string>& argv);

// Every file and folder below root, relative, sorted (for before/after listings).
std::vector<std::string> ListTree(const std::string& root);

}  // namespace testsupport
