// The desktop's side of shortcuts and program groups: freedesktop desktop entries
// for the links of the Start menu, and a submenu per program group.
//
//   $XDG_DATA_HOME/applications/crossword-zemble-<id>.desktop
//       one per shell link; <id> is a hash of the link's host path. It starts the
//       link's target: a program directly, any other file through the command
//       registered for its extension (".chm": the help viewer). The entry carries
//       the link's host path (X-CrosswordZemble-Link) so that the uninstaller
//       finds it, and the category of the link's folder.
//   $XDG_CONFIG_HOME/menus/applications-merged/crossword-zemble-<id>.menu
//   $XDG_DATA_HOME/desktop-directories/crossword-zemble-<id>.directory
//       one menu file per program group and one directory entry per level of the
//       group's folder; the group's menu includes the entries of its category.
//
// Exec lines are quoted by the desktop-entry rules, so a folder holding blanks,
// quotes, percent signs or semicolons arrives as one argument; desktop
// environments start them from the argument vector, never through a shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Status.h"

namespace platform {

// One argument of an Exec line: as it is when it holds no reserved character,
// else in double quotes with " ` $ \ escaped; "%" doubled either way. Before the
// string-value escaping of EscapeStringValue.
std::string QuoteExecArgument(std::string_view utf8);
// The Exec value of a host argument vector, fully escaped for the file; nullopt
// when an argument holds a character no desktop entry can carry (a line break,
// a control character or malformed UTF-8) or the vector is empty.
std::optional<std::string> ExecValue(const std::vector<std::string>& hostArgv);
// A string value for the file: \ as \\, and tab, CR and LF as \t \r \n, a
// leading blank as \s.
std::string EscapeStringValue(std::string_view utf8);

// The host argument vector that opens a target (a Windows path): a program
// (".exe", ".com" or no extension) itself, any other file through the open
// command registered for its extension with the path in place of "%1", and
// through xdg-open when nothing is registered. nullopt when the target or the
// registered viewer has no host path.
std::optional<std::vector<std::string>> OpenCommandFor(std::string_view targetWin);

// Names derived from host paths (trailing slashes ignored).
std::string ShortcutEntryFile(std::string_view linkHostPath);  // host path of the .desktop
std::string UninstallEntryFile(std::string_view installFolderHostPath);  // the uninstaller's
std::string GroupCategory(std::string_view folderHostPath);              // "X-CrosswordZemble-<id>"
std::string GroupMenuFile(std::string_view folderHostPath);              // host path of the .menu
std::string GroupDirectoryFile(std::string_view folderHostPath);  // host path of the .directory

// Writes the desktop entry of a link that was just saved: Name is the link's
// file name without ".lnk", Comment the description (when it says more than the
// name), Exec the target's open command, Path the working folder's host path.
// Fails when a piece has no host path or the file cannot be written.
Status WriteShortcutEntry(std::string_view linkFileWin, std::string_view targetWin,
                          std::string_view description, std::string_view workingDirWin);

// The entry that starts an installation's uninstaller ("UnInst.exe" in the
// installation folder), shown in the program group's submenu beside the
// shortcuts: nameUtf8 in the edition's language, the folder as its comment. It
// carries the folder's host path (X-CrosswordZemble-Uninstaller) instead of a
// link. Fails when a piece has no host path or the file cannot be written.
Status WriteUninstallEntry(std::string_view groupFolderWin, std::string_view nameUtf8,
                           std::string_view installFolderWin);
// The installation folder (host path) an uninstaller's entry of ours records;
// nullopt when the file is not such an entry.
std::optional<std::string> InstallFolderOfUninstallEntry(const std::string& entryHostPath);

// Programs whose path holds "%" start through a launcher: a folder of ours named
// after the entry, holding a symbolic link to the program under its own name.
// The launcher folder of an entry file (host path), or nullopt when the name is
// not one of ours; it exists only while the entry needs it.
std::optional<std::string> LauncherFolderOf(std::string_view entryHostPath);
// Removes a launcher folder: its symbolic links, then the folder when empty.
void RemoveLauncher(const std::string& launcherFolder);

// The host path of one of our desktop files by its file name alone (as the
// installation's records keep it): ".desktop" in applications/, ".menu" in
// applications-merged/, ".directory" in desktop-directories/. nullopt for a name
// that is not "crossword-zemble-" + 16 hex digits + one of those suffixes.
std::optional<std::string> OurDesktopFile(std::string_view fileName);

// The host paths of all our menu files (applications-merged).
std::vector<std::string> OurMenuFiles();

// The host paths of our desktop entries whose link lies directly in the folder.
std::vector<std::string> ShortcutEntriesInFolder(std::string_view folderHostPath);
// The link host path an entry of ours records; nullopt when it is not ours.
std::optional<std::string> LinkOfShortcutEntry(const std::string& entryHostPath);

// The submenu of a program group. levels are the host folders from the outermost
// group level to the group itself, names their display names (UTF-8). Writes the
// directory entry of each level and the group's menu file.
Status WriteGroupMenu(const std::vector<std::string>& levelHostFolders,
                      const std::vector<std::string>& levelNames);
// Removes the group's menu file and the directory entries that no other of our
// menu files still names. Returns the files removed.
std::vector<std::string> RemoveGroupMenu(std::string_view groupHostFolder);

}  // namespace platform
