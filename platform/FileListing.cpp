// FindFiles (Files.h): a folder's entries that match a Windows wildcard pattern,
// listed as FindFirstFile lists them.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/Files.h"
#include "platform/FilesInternal.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform {

using files::AttributesOf;

namespace {

// Windows wildcard match, case-insensitive: '*' any run, '?' one character.
bool WildMatch(std::string_view pattern, std::string_view name) {
    // Greedy match that remembers only the latest star: starP is its place in the pattern, starN
    // where its run ends in the name. On a mismatch the run grows by one character and matching
    // resumes after the star. For "*.txt" on "a.txt.txt" the first ".txt" uses up the pattern too
    // early, so the run grows until it covers "a.txt".
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AnsiUpper(static_cast<unsigned char>(pattern[p])) ==
                                             AnsiUpper(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*") return true;
    if (WildMatch(pattern, name)) return true;
    // "name.*" also finds "name" without any extension, as the Win32 search does.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return WildMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace

std::vector<FindData> FindFiles(std::string_view pattern) {
    std::vector<FindData> result;
    // The separator stays with the folder part, so "C:*.txt" splits into "C:" and "*.txt"; a
    // pattern without one searches ".".
    const size_t cut = pattern.find_last_of("\\/:");
    const std::string dirPart =
        cut == std::string_view::npos ? std::string(".") : std::string(pattern.substr(0, cut + 1));
    const std::string_view namePattern =
        cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    // A pattern that ends in a separator, such as "C:\src\", names no entry and lists nothing.
    if (namePattern.empty()) return result;
    const auto dir = WindowsToHost(dirPart);
    if (!dir) return result;
    const std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir->c_str()), closedir);
    if (!d) return result;

    std::vector<FindData> dots;
    while (const dirent* e = readdir(d.get())) {
        const std::string name = e->d_name;
        // Matching uses the Windows-1252 form, but the path below is built from the raw name,
        // because a character replaced by '?' could not be found on disk again.
        const std::string ansi = Utf8ToAnsi(name);
        if (!MatchesPattern(namePattern, ansi)) continue;
        const std::string full = (*dir == "/" ? "" : *dir) + "/" + name;
        struct stat st;
        // A dangling link is still an entry; report the link itself.
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
        FindData fd;
        fd.name = ansi;
        fd.hostName = name;
        fd.attributes = AttributesOf(st, name);
        fd.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        (name == "." || name == ".." ? dots : result).push_back(std::move(fd));
    }
    // "." and ".." first, then the names in case-insensitive order, as NTFS lists them.
    std::sort(dots.begin(), dots.end(),
              [](const FindData& a, const FindData& b) { return a.name < b.name; });
    std::sort(result.begin(), result.end(), [](const FindData& a, const FindData& b) {
        const int c = AnsiCompareText(a.name, b.name);
        // The host may hold both "A.txt" and "a.txt", which compare equal without case; comparing
        // the bytes then keeps their order the same from run to run, whatever order readdir gave.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    // The dot entries are kept apart until now because a name starting with a character below '.',
    // such as "!x", would otherwise sort ahead of them.
    result.insert(result.begin(), dots.begin(), dots.end());
    return result;
}

}  // namespace platform
