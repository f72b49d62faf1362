// Reading the uninstall log "UnInst.inf": which lines name a file the
// uninstaller may remove, and why the others are skipped.
//
// The setup writes one full target path per line, lines ending in CR LF, and
// appends on a second installation into the same folder. The log is read as a
// stream, a block at a time, so a log of any size is read whole while memory
// holds one block and the paths it names. The reader looks at the log's bytes
// and the installation folder only, never at the disk, so whatever lies on the
// host (a symbolic link on the way, a folder where a file was) is the caller's
// to check before it removes anything.
//
// Guarantee: a line is accepted only when its normalised path ("." and ".."
// resolved) lies strictly inside the installation folder (compared without
// regard to case, as Windows names are) and holds no character Windows forbids in
// names. Each path counts once, on the first line that names it. Lines come out in
// log order, one at a time.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace uninst {

enum class LogVerdict {
    Remove,       // inside the installation folder: path is the file to remove
    NotFullPath,  // not "X:\..." or holds characters no file name has
    Outside,      // resolves to a place outside the installation folder
    Duplicate,    // the same path (in any case) was on an earlier line
};

struct LogLine {
    std::string text;  // the line as logged, without its line end (cut: its first kMaxLine bytes)
    bool cut = false;  // the line was longer than kMaxLine: no path the setup writes
    std::string path;  // the normalised full path; empty for NotFullPath
    LogVerdict verdict = LogVerdict::NotFullPath;
};

// "X:\..." (a drive letter, a colon, a backslash).
bool IsFullDrivePath(std::string_view p);
// The full, normalised form of a drive path ("." and ".." resolved).
std::string NormalizeFullPath(std::string_view p);
// path strictly inside folder (folder ends in a backslash); both normalised.
bool InsideFolder(std::string_view path, std::string_view folder);

// The lines of a log, from memory or read from an open file a block at a time.
class LogSource {
  public:
    // A line longer than this is no path; only its start is kept, for the report.
    static constexpr size_t kMaxLine = 4096;

    // The whole log in memory; it must outlive the source.
    explicit LogSource(std::string_view bytes);
    // An open file descriptor (not closed here), read from its current position
    // in blocks of blockSize bytes.
    explicit LogSource(int fd, size_t blockSize = 64 * 1024);

    // The next line without its line end (LF, or CR LF); false at the end of the
    // log or on a read error (then Failed is true). cut: the line was longer.
    bool NextLine(std::string& line, bool& cut);
    bool Failed() const { return FFailed; }

  private:
    bool Fill();
    std::string_view FMemory;
    int FFd = -1;
    std::vector<char> FBlock;
    size_t FPos = 0, FEnd = 0;
    bool FAtEnd = false, FFailed = false;
};

class UninstallLogReader {
  public:
    // installDir is the installation folder, a full drive path (normalised here,
    // a trailing backslash added).
    UninstallLogReader(LogSource& source, std::string_view installDir);

    // The next non-empty line; false at the end of the log (or a read error:
    // the source's Failed).
    bool Next(LogLine& line);

    const std::string& InstallDir() const { return FInstallDir; }

  private:
    LogSource& FSource;
    std::string FInstallDir;
    // The full paths read so far, upper case; past a million of them a repeat is
    // no longer noticed (the caller finds the file gone).
    std::set<std::string> FSeen;
};

}  // namespace uninst
