// What the directory chooser's drive list and directory list show, as Windows
// paths: the mapped drives, and for one directory its chain of parents from the
// drive root down, followed by its sub-directories.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct DirectoryItem {
    std::string path;     // Windows path of the entry: "C:\", "C:\Program Files"
    std::string name;     // its last part: "C:\", "Program Files"
    int level = 0;        // 0 for the root
    bool open = false;    // the directory itself or one of its parents
    std::string display;  // what the list shows: the name as on disk, UTF-8
    bool usable = true;   // the name can be a Windows name (UsableFolderName)
};

// Whether a name on disk can be part of a Windows path as the installation holds
// it: Windows-1252 has every character of it, and none is one that Windows
// forbids in names. A folder such as "Ωmega" would otherwise turn into "?mega",
// another folder than the one chosen.
bool UsableFolderName(std::string_view hostName);

// The directory path as the list holds it: absolute, no trailing backslash except
// at a drive root ("C:\"). Empty when path names no mapped drive.
std::string NormalizeDirectory(std::string_view path);

// The entries of the directory list for dir (a normalized path): the root, each
// parent, dir itself, then its sub-directories sorted without regard to case
// (hidden ones left out). A directory that does not exist yet is shown as a path
// without sub-directories, so a default such as C:\Program Files stays the
// choice on a machine that lacks it; nullopt when the drive cannot be read.
std::optional<std::vector<DirectoryItem>> DirectoryItems(std::string_view dir);

// Whether the drive (a letter) is mapped and its root can be listed.
bool DriveReadable(char letter);

// The drive list: the mapped drives, as lower-case letters.
std::vector<char> DriveLetters();

}  // namespace setup
