#include "platform/Paths.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Prefix.h"
#include "platform/Text.h"

namespace platform {

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view p) { return p.size() >= 2 && IsDriveLetter(p[0]) && p[1] == ':'; }

bool IsUnc(std::string_view p) { return p.size() >= 2 && IsSep(p[0]) && IsSep(p[1]); }

bool LExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string HostCwd() {
    std::vector<char> buf(PATH_MAX);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// realpath that accepts a path whose last parts do not exist yet: the longest
// existing ancestor is resolved and the rest appended as written.
std::string ResolveHost(const std::string& absolute) {
    std::string head = absolute;
    std::string tail;
    while (true) {
        if (char* real = realpath(head.c_str(), nullptr)) {
            std::string out = real;
            free(real);
            if (!tail.empty()) out += (out == "/" ? "" : "/") + tail;
            return out;
        }
        const size_t slash = head.find_last_of('/');
        if (slash == std::string::npos || head == "/") return absolute;
        const std::string part = head.substr(slash + 1);
        if (!part.empty()) tail = tail.empty() ? part : part + "/" + tail;
        head = slash == 0 ? "/" : head.substr(0, slash);
    }
}

// Lexical clean-up of an absolute host path: no ".", "..", or doubled slashes.
std::string NormalizeHost(const std::string& path) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// The drive links of the prefix, upper-case letter and link path, in letter order.
// A user may have written a letter in either case; the lower-case link wins.
std::vector<std::pair<char, std::string>> DriveLinks() {
    const std::string dosdevices = PrefixDir() + "/dosdevices";
    std::string found[26];
    if (DIR* d = opendir(dosdevices.c_str())) {
        while (const dirent* e = readdir(d)) {
            const char* n = e->d_name;
            if (!IsDriveLetter(n[0]) || n[1] != ':' || n[2] != '\0') continue;
            const int index = std::toupper(static_cast<unsigned char>(n[0])) - 'A';
            if (found[index].empty() || std::islower(static_cast<unsigned char>(n[0])))
                found[index] = dosdevices + "/" + n;
        }
        closedir(d);
    }
    std::vector<std::pair<char, std::string>> links;
    for (int i = 0; i < 26; ++i) {
        if (!found[i].empty()) links.emplace_back(static_cast<char>('A' + i), found[i]);
    }
    return links;
}

// Host directory a drive link stands for: its target, resolved when it exists
// (so z: gives "/"), else the link itself.
std::optional<std::string> ExistingLinkTarget(const std::string& link, bool verifyTarget = true);

std::string LinkTarget(const std::string& link) {
    if (auto target = ExistingLinkTarget(link)) return *target;
    if (char* real = realpath(link.c_str(), nullptr)) {
        std::string out = real;
        free(real);
        return out;
    }
    return link;
}

// As LinkTarget, for a link that exists; nullopt when it does not (one look at
// the link answers both). Without verifyTarget, a target resolved before is
// taken as still there: for a caller that looks below it next, and asks again
// with verifyTarget when it finds nothing there.
std::optional<std::string> ExistingLinkTarget(const std::string& link, bool verifyTarget) {
    // Every path translation resolves its drive: an installation translates
    // thousands of paths, so the resolution is kept while the link itself (its
    // inode and change time) stays the same.
    struct Resolved {
        ino_t inode;
        struct timespec changed;
        std::string target;
    };
    static std::mutex lock;
    static std::map<std::string, Resolved> cache;
    struct stat st;
    if (lstat(link.c_str(), &st) != 0) return std::nullopt;
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = cache.find(link);
        if (it != cache.end() && it->second.inode == st.st_ino &&
            it->second.changed.tv_sec == st.st_ctim.tv_sec &&
            it->second.changed.tv_nsec == st.st_ctim.tv_nsec) {
            struct stat target;
            // A target that went away resolves afresh (to the link itself).
            if (!verifyTarget || stat(it->second.target.c_str(), &target) == 0)
                return it->second.target;
        }
    }
    if (char* real = realpath(link.c_str(), nullptr)) {
        std::string out = real;
        free(real);
        std::lock_guard<std::mutex> guard(lock);
        cache[link] = {st.st_ino, st.st_ctim, out};
        return out;
    }
    return link;
}

std::optional<std::string> DriveRootIn(const std::string& prefix, char letter, bool verifyTarget) {
    const std::string dosdevices = prefix + "/dosdevices/";
    for (const char c : {static_cast<char>(std::tolower(static_cast<unsigned char>(letter))),
                         static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))}) {
        if (auto target = ExistingLinkTarget(dosdevices + c + ":", verifyTarget)) return target;
    }
    return std::nullopt;
}

std::optional<std::string> DriveRoot(char letter, bool verifyTarget = true) {
    if (!IsDriveLetter(letter)) return std::nullopt;
    // A drive link that is there shows its prefix whole: the prefix is looked at
    // (and made again) only when the link is not.
    if (const auto known = KnownPrefixDir())
        if (auto target = DriveRootIn(*known, letter, verifyTarget)) return target;
    return DriveRootIn(PrefixDir(), letter, verifyTarget);
}

// The entry of dir that names comp: the same bytes, else the first (in byte
// order) whose name equals comp without regard to case. Empty when none.
std::string MatchComponent(const std::string& dir, const std::string& compUtf8,
                           std::string_view compAnsi, bool knownMissing = false) {
    if (!knownMissing && LExists((dir == "/" ? "" : dir) + "/" + compUtf8)) return compUtf8;
    DIR* d = opendir(dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = readdir(d)) {
        // Both cases of a Windows-1252 letter take the same number of UTF-8 bytes,
        // so a name of another length cannot match (most of a folder is passed
        // over without converting it).
        if (std::strlen(e->d_name) != compUtf8.size()) continue;
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool ok = false;
        const std::string ansi = Utf8ToAnsi(name, &ok);
        if (!ok || !AnsiSameText(ansi, compAnsi)) continue;
        if (best.empty() || name < best) best = name;
    }
    closedir(d);
    return best;
}

// Splits an expanded path after its root into components.
std::vector<std::string> SplitComponents(std::string_view rest) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < rest.size()) {
        size_t j = i;
        while (j < rest.size() && !IsSep(rest[j])) ++j;
        if (j > i) out.emplace_back(rest.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

}  // namespace

std::vector<char> MappedDrives() {
    std::vector<char> out;
    for (const auto& link : DriveLinks()) out.push_back(link.first);
    return out;
}

std::optional<std::string> DriveHostRoot(char letter) { return DriveRoot(letter); }

std::optional<std::string> WindowsToHost(std::string_view winPath) {
    if (winPath.empty() || winPath.find('\0') != std::string_view::npos) return std::nullopt;
    if (IsUnc(winPath)) return std::nullopt;
    // Only a path that is not absolute needs the current directory.
    const bool absolute = HasDrive(winPath) && winPath.size() >= 3 && IsSep(winPath[2]);
    const std::string full =
        absolute ? ExpandFullPath(winPath, "C:\\") : ExpandFullPath(winPath, GetCurrentDirectory());
    if (!HasDrive(full)) return std::nullopt;
    std::optional<std::string> root = DriveRoot(full[0], /*verifyTarget=*/false);
    if (!root) return std::nullopt;

    const std::vector<std::string> comps = SplitComponents(std::string_view(full).substr(2));
    // Characters Windows forbids in names would make names no Windows program can
    // reach (and "a:b" would look like a drive to the next reader).
    for (const std::string& comp : comps) {
        if (comp.find_first_of(":*?\"<>|") != std::string::npos) return std::nullopt;
    }
    // Most paths exist as written, or all but their last part does (a file about
    // to be made): one look at the whole path, and at its folder, spares looking
    // up every part from the root again. Otherwise the parts are matched one by
    // one from the root.
    std::vector<std::string> utf8Comps;
    utf8Comps.reserve(comps.size());
    for (const std::string& comp : comps) utf8Comps.push_back(AnsiToUtf8(comp));
    const auto joined = [&](size_t count) {
        std::string path = *root;
        for (size_t i = 0; i < count; ++i) {
            if (path != "/") path += '/';
            path += utf8Comps[i];
        }
        return path;
    };
    size_t exact = 0;
    bool nextMissing = false;  // the part after the exact ones is known not to exist as written
    if (!comps.empty()) {
        if (LExists(joined(comps.size()))) {
            exact = comps.size();
        } else if (comps.size() > 1 && LExists(joined(comps.size() - 1))) {
            exact = comps.size() - 1;
            nextMissing = true;
        } else if (comps.size() == 1) {
            nextMissing = true;
        }
    }
    // Nothing below the drive's root was found as written: only now does the
    // root itself need a look (its target may have gone).
    if (exact == 0) {
        root = DriveRoot(full[0]);
        if (!root) return std::nullopt;
    }

    std::string host = joined(exact);
    bool matching = true;
    for (size_t i = exact; i < comps.size(); ++i) {
        const std::string& comp = comps[i];
        const std::string& utf8 = utf8Comps[i];
        std::string name = utf8;
        if (matching) {
            name = MatchComponent(host, utf8, comp, i == exact && nextMissing);
            // Once a part is missing, nothing below it can exist.
            if (name.empty()) {
                matching = false;
                name = utf8;
            }
        }
        if (host != "/") host += '/';
        host += name;
    }
    return host;
}

std::optional<std::string> HostToWindows(std::string_view hostPath) {
    if (hostPath.empty() || hostPath.find('\0') != std::string_view::npos) return std::nullopt;
    std::string absolute(hostPath);
    if (absolute[0] != '/') absolute = HostCwd() + "/" + absolute;
    const std::string host = ResolveHost(NormalizeHost(absolute));

    char bestLetter = 0;
    std::string bestRoot;
    for (const auto& [letter, link] : DriveLinks()) {
        const std::string root = LinkTarget(link);
        // A drive whose target is missing holds nothing.
        if (root == link) continue;
        const std::string r = NormalizeHost(root);
        const bool inside =
            r == "/" || host == r ||
            (host.size() > r.size() && host.compare(0, r.size(), r) == 0 && host[r.size()] == '/');
        if (inside && (bestLetter == 0 || r.size() > bestRoot.size())) {
            bestLetter = letter;
            bestRoot = r;
        }
    }
    if (bestLetter == 0) return std::nullopt;

    std::string rest = host.substr(bestRoot == "/" ? 0 : bestRoot.size());
    std::string win = std::string(1, bestLetter) + ":";
    for (const std::string& comp : SplitComponents(rest)) win += "\\" + Utf8ToAnsi(comp);
    if (win.size() == 2) win += '\\';
    return win;
}

std::optional<std::string> HostToWindowsAsWritten(std::string_view hostPath) {
    if (hostPath.empty() || hostPath[0] != '/' || hostPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string host = NormalizeHost(std::string(hostPath));
    const auto holds = [&](const std::string& root) {
        return root != "/" && (host == root || (host.size() > root.size() &&
                                                host.compare(0, root.size(), root) == 0 &&
                                                host[root.size()] == '/'));
    };
    char bestLetter = 0;
    std::string bestRoot;
    for (const auto& [letter, link] : DriveLinks()) {
        for (const std::string& root : {NormalizeHost(LinkTarget(link)), NormalizeHost(link)}) {
            if (holds(root) && root.size() > bestRoot.size()) {
                bestLetter = letter;
                bestRoot = root;
            }
        }
    }
    if (bestLetter == 0) return std::nullopt;
    std::string win = std::string(1, bestLetter) + ":";
    for (const std::string& comp : SplitComponents(host.substr(bestRoot.size())))
        win += "\\" + Utf8ToAnsi(comp);
    if (win.size() == 2) win += '\\';
    return win;
}

std::string GetModuleFileName() {
    std::vector<char> buf(PATH_MAX);
    ssize_t n;
    while ((n = readlink("/proc/self/exe", buf.data(), buf.size())) >= 0 &&
           static_cast<size_t>(n) == buf.size()) {
        buf.resize(buf.size() * 2);
    }
    if (n <= 0) return {};
    const std::string host(buf.data(), static_cast<size_t>(n));
    if (auto win = HostToWindows(host)) return *win;
    // Without any drive the program still needs a name for its own folder.
    std::string win = "Z:";
    for (const std::string& comp : SplitComponents(host)) win += "\\" + Utf8ToAnsi(comp);
    return win;
}

std::string GetCurrentDirectory() {
    if (auto win = HostToWindows(HostCwd())) return *win;
    return "Z:\\";
}

std::string ExpandFullPath(std::string_view pathIn, std::string_view currentDir) {
    if (pathIn.empty()) return {};
    std::string path(pathIn);
    std::string cur(currentDir);
    for (char& c : path) c = c == '/' ? '\\' : c;
    for (char& c : cur) c = c == '/' ? '\\' : c;
    if (!HasDrive(cur) && !IsUnc(cur)) cur = GetCurrentDirectory();

    // Root of the current directory: "C:" or "\\server\share".
    const std::string curRoot = ExtractFileDrive(cur);
    std::string root;
    std::string rest;
    if (IsUnc(path)) {
        root = ExtractFileDrive(path);
        rest = path.substr(root.size());
    } else if (HasDrive(path)) {
        root = path.substr(0, 2);
        rest = path.substr(2);
        const auto upper = [](char c) { return std::toupper(static_cast<unsigned char>(c)); };
        const bool sameDrive = HasDrive(curRoot) && upper(curRoot[0]) == upper(root[0]);
        // "X:name" is relative to the drive's current directory, which for any
        // drive but the current one is its root.
        if ((rest.empty() || !IsSep(rest[0])) && sameDrive) rest = cur.substr(2) + "\\" + rest;
    } else if (IsSep(path[0])) {
        root = curRoot;
        rest = path;
    } else {
        root = curRoot;
        rest = cur.substr(curRoot.size()) + "\\" + path;
    }

    std::vector<std::string> parts;
    for (const std::string& comp : SplitComponents(rest)) {
        if (comp == ".") continue;
        if (comp == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(comp);
    }
    std::string out = root;
    for (const auto& p : parts) out += "\\" + p;
    if (parts.empty() || IsSep(path.back())) out += '\\';
    return out;
}

std::string ExtractFileDrive(std::string_view path) {
    if (HasDrive(path)) return std::string(path.substr(0, 2));
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // "\\server\share": up to, not including, the backslash after the share.
        int seps = 0;
        size_t i = 2;
        while (i < path.size()) {
            if (path[i] == '\\' && ++seps == 2) break;
            ++i;
        }
        return std::string(path.substr(0, i));
    }
    return {};
}

std::string ExtractFilePath(std::string_view path) {
    const size_t pos = path.find_last_of("\\:");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string ExtractFileName(std::string_view path) {
    const size_t pos = path.find_last_of("\\:");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string IncludeTrailingBackslash(std::string_view path) {
    std::string out(path);
    if (!out.empty() && out.back() != '\\') out += '\\';
    return out;
}

}  // namespace platform
