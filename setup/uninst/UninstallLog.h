// Reading the uninstall log "UnInst.inf": which lines name a file the
// uninstaller may remove, and why the others are skipped.
//
// The setup writes one full target path per line, lines ending in CR LF, and
// appends on a second installation into the same folder. The reader is pure: it
// looks at the log's bytes and the installation folder only, never at the disk,
// so whatever lies on the host (a symbolic link on the way, a folder where a file
// was) is the caller's to check before it removes anything.
//
// Guarantee: a line is accepted only when its normalised path ("." and ".."
// resolved) lies strictly inside the installation folder (compared without
// regard to case, as Windows names are) and holds no character Windows forbids in
// names. Each path counts once, on the first line that names it. Lines come out in log order, one
// at a time, so a large log costs memory only for the full paths it names.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace uninst {

enum class LogVerdict {
    Remove,       // inside the installation folder: path is the file to remove
    NotFullPath,  // not "X:\..." or holds characters no file name has
    Outside,      // resolves to a place outside the installation folder
    Duplicate,    // the same path (in any case) was on an earlier line
};

struct LogLine {
    std::string_view text;  // the line as logged, without its line end (a view into the log)
    std::string path;       // the normalised full path; empty for NotFullPath
    LogVerdict verdict = LogVerdict::NotFullPath;
};

// "X:\..." (a drive letter, a colon, a backslash).
bool IsFullDrivePath(std::string_view p);
// The full, normalised form of a drive path ("." and ".." resolved).
std::string NormalizeFullPath(std::string_view p);
// path strictly inside folder (folder ends in a backslash); both normalised.
bool InsideFolder(std::string_view path, std::string_view folder);

class UninstallLogReader {
  public:
    // log must outlive the reader; installDir is the installation folder, a
    // full drive path (normalised here, a trailing backslash added).
    UninstallLogReader(std::string_view log, std::string_view installDir);

    // The next non-empty line; false at the end of the log.
    bool Next(LogLine& line);

    const std::string& InstallDir() const { return FInstallDir; }

  private:
    std::string_view FLog;
    size_t FPos = 0;
    std::string FInstallDir;
    std::set<std::string> FSeen;  // the full paths read so far, upper case
};

}  // namespace uninst
