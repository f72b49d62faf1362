// Windows paths on a Linux host.
//
// The logic sees paths as Windows-1252 strings with backslashes and drive letters;
// folders end in a backslash and paths are joined by plain concatenation. The
// functions here translate at the last moment:
//
//   * A drive letter maps through <prefix>/dosdevices/<letter>: (a symlink).
//   * Each component is matched exactly, else case-insensitively among the
//     existing entries; components that do not exist keep their spelling.
//   * A UNC path (\\server\share) or an unmapped drive has no host path, and
//     neither has a name holding a character Windows forbids (: * ? " < > |).
//   * A relative path is taken relative to the host's current directory, its
//     components matched in the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Host path (UTF-8) of a Windows path (Windows-1252), or nullopt when the path
// is a UNC path or names a drive that is not mapped.
std::optional<std::string> WindowsToHost(std::string_view winPath);

// Windows path of a host path: through the longest dosdevices target that contains
// it (so z: covers everything). Relative host paths are made absolute first.
std::optional<std::string> HostToWindows(std::string_view hostPath);

// The same, but as the path is written: the longest drive whose target (or whose
// link in dosdevices) is a leading part of the path after "." and ".." are
// cleaned up, symbolic links below it kept as they are, so a folder reached
// through a link keeps the name it was reached by. The drive that maps "/"
// (z:) is not used. nullopt when no other drive holds the path so.
std::optional<std::string> HostToWindowsAsWritten(std::string_view hostPath);

// The drive letters that are mapped (upper case, in order): the symlinks in
// <prefix>/dosdevices, for drive lists.
std::vector<char> MappedDrives();
// Host directory of a drive letter (its symlink's target, resolved when it exists),
// or nullopt when the drive is not mapped.
std::optional<std::string> DriveHostRoot(char letter);

// Full path of the running program, in Windows form ("Z:\usr\bin\tarvix").
std::string GetModuleFileName();

// The process's current directory in Windows form, without a trailing backslash
// (except for a drive root, "C:\").
std::string GetCurrentDirectory();

// Full-path expansion in the manner of GetFullPathName: a relative path is joined
// to currentDir (a Windows path; the process's current directory when it is not
// one), a path starting with a backslash to the current drive, "X:name" to
// currentDir when X is its drive and to the root of X otherwise. "." and ".."
// components are resolved (".." never climbs above the root); forward slashes
// count as backslashes; runs of separators collapse. The trailing backslash of
// the input is kept and a root always has one ("C:\"). An empty path gives an
// empty result, as the Win32 call fails.
std::string ExpandFullPath(std::string_view path, std::string_view currentDir);

// The drive part of a path: "C:" for "C:\x", "\\server\share" for a UNC path,
// empty when there is none.
std::string ExtractFileDrive(std::string_view path);

// Everything up to and including the last backslash (or colon); empty when none.
std::string ExtractFilePath(std::string_view path);
// Everything after the last backslash (or colon).
std::string ExtractFileName(std::string_view path);
// The path with a trailing backslash added when it has none (empty stays empty).
std::string IncludeTrailingBackslash(std::string_view path);

}  // namespace platform
