/*
 * Turns a directory path into the rows of the chooser's directory list. DirectoryItems normalizes
 * the path, stops if its drive is unmapped or unreadable, lays out the chain from the root down,
 * and adds the sub-directories one level deeper. Names are held in Windows-1252 for paths and in
 * UTF-8 for display, and UsableFolderName tells whether a name survives the step between the two.
 */
#include "setup/wizard/DirectoryTree.h"

#include <unistd.h>

#include <algorithm>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace setup {

std::string NormalizeDirectory(std::string_view path) {
    if (path.empty()) return std::string();
    std::string full = platform::ExpandFullPath(path, platform::GetCurrentDirectory());
    // A drive path has at least the three characters of C:\, so a network path starting with two
    // backslashes is turned down here as well.
    if (full.size() < 3 || full[1] != ':' || !platform::DriveHostRoot(full[0]))
        return std::string();
    while (full.size() > 3 && full.back() == '\\') full.pop_back();
    return full;
}

bool DriveReadable(char letter) {
    const auto root = platform::DriveHostRoot(letter);
    // Listing a directory needs read permission, and reaching its entries needs execute
    // permission.
    return root && access(root->c_str(), R_OK | X_OK) == 0;
}

std::vector<char> DriveLetters() {
    std::vector<char> letters;
    for (char c : platform::MappedDrives())
        letters.push_back(static_cast<char>(platform::AnsiLower(c)));
    return letters;
}

bool UsableFolderName(std::string_view hostName) {
    bool ok = true;
    const std::string ansi = platform::Utf8ToAnsi(hostName, &ok);
    if (!ok || hostName.empty()) return false;
    for (char c : ansi)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    return true;
}

std::optional<std::vector<DirectoryItem>> DirectoryItems(std::string_view dirPath) {
    const std::string dir = NormalizeDirectory(dirPath);
    if (dir.empty() || !DriveReadable(dir[0])) return std::nullopt;

    std::vector<DirectoryItem> items;
    items.push_back({dir.substr(0, 3), dir.substr(0, 3), 0, true, dir.substr(0, 3)});
    size_t start = 3;
    int level = 1;
    // For C:\Program Files\Ab the root takes level 0, C:\Program Files level 1 and the full path
    // level 2, which leaves level 3 for the sub-directories.
    while (start < dir.size()) {
        size_t end = dir.find('\\', start);
        if (end == std::string::npos) end = dir.size();
        const std::string part = dir.substr(start, end - start);
        items.push_back({dir.substr(0, end), part, level++, true, platform::AnsiToUtf8(part)});
        start = end + 1;
    }

    std::vector<DirectoryItem> children;
    const std::string prefix = platform::IncludeTrailingBackslash(dir);
    for (const platform::FindData& entry : platform::FindFiles(prefix + "*.*")) {
        if (!(entry.attributes & platform::kAttrDirectory)) continue;
        if (entry.attributes & platform::kAttrHidden) continue;
        if (entry.name == "." || entry.name == "..") continue;
        children.push_back({prefix + entry.name, entry.name, level, false, entry.hostName,
                            UsableFolderName(entry.hostName)});
    }
    // Sorted before they join items, so the order of the parent chain is not disturbed.
    std::sort(children.begin(), children.end(), [](const DirectoryItem& a, const DirectoryItem& b) {
        return platform::AnsiCompareText(a.name, b.name) < 0;
    });
    items.insert(items.end(), children.begin(), children.end());
    return items;
}

}  // namespace setup
