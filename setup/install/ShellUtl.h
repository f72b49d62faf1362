// The setup's file primitives: copying one file, the plain files of a folder, and
// making a directory path; and the uninstall log they write to.
//
// Paths are Windows paths (Windows-1252). Copies go through platform::CopyFileEx,
// which writes under a temporary name and renames, so an interrupted installation
// never leaves half a file under a real name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace setup {

// A text file opened for appending, one line per write, each ending in CR LF.
// Every line goes to the file at once (no buffer), so the lines written before
// the program ends abruptly are all there. Writes to a closed log are dropped.
class TextLog {
  public:
    TextLog() = default;
    ~TextLog() { Close(); }
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    // Opens for appending; a missing file is created empty. False (the log stays
    // closed) when neither works.
    bool OpenAppend(std::string_view winPath);
    bool IsOpen() const { return FFd >= 0; }
    // Writes line + CR LF; any error is ignored.
    void WriteLine(std::string_view line);
    // Closes the file, ignoring errors; closing a closed log does nothing.
    void Close();

  private:
    int FFd = -1;
};

// What a folder copy does when a file cannot be copied: show the copy error with
// both paths. The folder copy then stops and reports it, and its caller ends the
// program.
using CopyFailedHandler = std::function<void(const std::string& source, const std::string& target)>;

// Copies source onto target (overwriting unless failIfExists), clears the target's
// read-only and archive attributes, and logs the target path when logIt. False when
// the copy failed; then nothing is touched or logged. progress runs during long files.
bool CopyOneFile(TextLog& log, std::string_view source, std::string_view target, bool failIfExists,
                 bool logIt, const platform::CopyProgressRoutine& progress = {});

// Copies the plain files directly inside source (hidden, system and read-only ones
// too; no subfolder) into target, which is created first; each copy overwrites and
// is logged. A missing source folder copies nothing. A failed copy calls failed,
// and the folder copy stops there and is false.
bool CopyFolderFiles(TextLog& log, std::string source, std::string target,
                     const CopyFailedHandler& failed,
                     const platform::CopyProgressRoutine& progress = {});

// Makes sure every directory of the path exists, from the drive down; stops at the
// first empty component (so a trailing backslash is harmless and a path beginning
// with a backslash creates nothing). Failures are ignored.
void ForceDirectoryPath(std::string_view path);

}  // namespace setup
