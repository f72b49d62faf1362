#include "platform/Prefix.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string MakeAbsolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return path;
    std::string cwd = buf;
    if (cwd != "/") cwd += '/';
    return cwd + path;
}

std::string ChoosePrefix() {
    if (const char* p = std::getenv("ZEMBLE_PREFIX"); p && *p)
        return StripTrailingSlashes(MakeAbsolute(p));
    return XdgDataHome() + "/crossword-zemble";
}

std::string XdgHome(const char* variable, const char* fallback) {
    if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/')
        return StripTrailingSlashes(xdg);
    return HomeDir() + fallback;
}

// mkdir -p for the prefix itself (its parents, such as ~/.local/share, may be missing).
void MakeDirs(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') mkdir(path.substr(0, pos).c_str(), 0755);
    }
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// dosdevices/ is assembled in a temporary folder and renamed into place, so a
// second process starting at the same moment never sees it without its drives.
void MakeDosDevices(const std::string& prefix) {
    const std::string dosdevices = prefix + "/dosdevices";
    if (Exists(dosdevices)) return;
    std::string temp = prefix + "/.dosdevices-XXXXXX";
    if (!mkdtemp(temp.data())) return;
    chmod(temp.c_str(), 0755);
    const bool made = symlink("../drive_c", (temp + "/c:").c_str()) == 0 &&
                      symlink("/", (temp + "/z:").c_str()) == 0;
    if (made && rename(temp.c_str(), dosdevices.c_str()) == 0) return;
    // Someone else won the race, or the links failed: leave no debris.
    unlink((temp + "/c:").c_str());
    unlink((temp + "/z:").c_str());
    rmdir(temp.c_str());
}

}  // namespace

namespace {

thread_local std::string gWholePrefix;

}  // namespace

std::string PrefixDir() {
    const std::string prefix = ChoosePrefix();
    // Every path translation asks for the prefix: once a prefix is whole, one look
    // at its dosdevices tells it still is (an installation translates thousands
    // of paths).
    if (prefix == gWholePrefix && IsDirectory(prefix + "/dosdevices")) return prefix;
    if (!IsDirectory(prefix)) MakeDirs(prefix);
    if (!IsDirectory(prefix + "/drive_c")) mkdir((prefix + "/drive_c").c_str(), 0755);
    MakeDosDevices(prefix);
    gWholePrefix = prefix;
    return prefix;
}

std::optional<std::string> KnownPrefixDir() {
    std::string prefix = ChoosePrefix();
    if (prefix.empty() || prefix != gWholePrefix) return std::nullopt;
    return prefix;
}

std::string XdgDataHome() { return XdgHome("XDG_DATA_HOME", "/.local/share"); }
std::string XdgConfigHome() { return XdgHome("XDG_CONFIG_HOME", "/.config"); }

std::vector<std::string> XdgDataDirs() {
    const char* list = std::getenv("XDG_DATA_DIRS");
    if (!list || !*list) list = "/usr/local/share/:/usr/share/";
    std::vector<std::string> dirs;
    const std::string text = list;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        std::string dir = StripTrailingSlashes(text.substr(start, end - start));
        bool seen = false;
        for (const std::string& d : dirs) seen = seen || d == dir;
        if (!dir.empty() && dir[0] == '/' && !seen) dirs.push_back(std::move(dir));
        start = end + 1;
    }
    return dirs;
}

}  // namespace platform
