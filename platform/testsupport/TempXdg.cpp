/*
 * Redirects the desktop folders of a test into one temporary root, and offers helpers to find a
 * program, run it and list a tree. The object's folder paths all derive from FRoot, which is
 * therefore set first. The destructor puts the saved variables back and then deletes the root.
 * RunProgram collects both output streams through a single pipe, reading it to the end before it
 * waits for the child.
 */
#include "platform/testsupport/TempXdg.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace fs = std::filesystem;

namespace testsupport {

TempXdg::TempXdg() {
    std::string templ = (fs::temp_directory_path() / "zemble-xdg-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    FRoot = templ;
    const std::pair<const char*, std::string> vars[] = {
        {"XDG_DATA_HOME", DataHome()},
        {"XDG_CONFIG_HOME", ConfigHome()},
        {"XDG_CACHE_HOME", CacheHome()},
        {"FONTCONFIG_FILE", FRoot + "/fonts.conf"},
    };
    fs::create_directories(DataHome());
    fs::create_directories(ConfigHome());
    fs::create_directories(CacheHome());
    // fontconfig writes its cache into the first writable cache folder of its
    // configuration, which for root is the system's: put ours first.
    {
        std::ofstream conf(FRoot + "/fonts.conf");
        conf
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
               "\"urn:fontconfig:fonts.dtd\">\n"
            << "<fontconfig>\n  <cachedir>" << CacheHome() << "/fontconfig</cachedir>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>\n";
    }
    for (const auto& [name, value] : vars) {
        const char* old = std::getenv(name);
        // The flag keeps an unset variable apart from an empty one, as both are saved with an
        // empty value.
        FSaved.push_back({name, old ? old : "", old != nullptr});
        setenv(name, value.c_str(), 1);
    }
}

TempXdg::~TempXdg() {
    for (const auto& s : FSaved) {
        if (s.had)
            setenv(s.name.c_str(), s.value.c_str(), 1);
        else
            unsetenv(s.name.c_str());
    }
    std::error_code ec;
    // With an error code, a failed removal does not throw out of the destructor.
    fs::remove_all(FRoot, ec);
}

std::string FindProgram(const std::string& name) {
    const char* env = std::getenv("PATH");
    std::string path = env ? env : "/usr/bin:/bin";
    size_t start = 0;
    // For "/a:/b" the first pass takes "/a" and moves start to 3; the second takes "/b" and sets
    // start to 6, past the size of 5, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string candidate = path.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

RunResult RunProgram(const std::vector<std::string>& argv) {
    RunResult result;
    if (argv.empty()) return result;
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copies that dup2 makes
    // as 1 and 2 do not inherit the flag and stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read below would never see the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    char buf[4096];
    // Reading comes before waiting: a child that fills the pipe blocks until someone reads, so
    // waiting first could hang both.
    while (true) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // A signal may interrupt the wait; giving up then would lose the status and leave the child
    // unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

std::vector<std::string> ListTree(const std::string& root) {
    std::vector<std::string> entries;
    std::error_code ec;
    // A root that cannot be opened sets ec and gives an empty list instead of an exception.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        entries.push_back(fs::relative(it->path(), root, ec).string());
    // Directory order is unspecified, so two listings can be compared only once sorted.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace testsupport
