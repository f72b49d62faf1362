#include "setup/install/ShellUtl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileFaults.h"
#include "platform/Paths.h"

namespace setup {

bool TextLog::OpenAppend(std::string_view winPath) {
    Close();
    const auto host = platform::WindowsToHost(winPath);
    if (!host || platform::FileFaultRefusesWrite(winPath)) return false;
    // Appending to an existing log first; creating it only when that fails, as the
    // run has always done. A log is a regular file of the folder itself: a symbolic
    // link planted under its name would send the lines elsewhere, and a FIFO would
    // block, so neither is followed or opened (O_NOFOLLOW, O_NONBLOCK, O_EXCL).
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int fd = open(host->c_str(), flags);
    if (fd < 0 && errno == ENOENT) fd = open(host->c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, O_APPEND) != 0) {  // blocking again, still appending
        close(fd);
        errno = EINVAL;
        return false;
    }
    FFd = fd;
    return true;
}

void TextLog::WriteLine(std::string_view line) {
    if (FFd < 0) return;
    std::string text(line);
    text += "\r\n";
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(FFd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= static_cast<size_t>(n);
    }
}

void TextLog::Close() {
    if (FFd < 0) return;
    close(FFd);
    FFd = -1;
}

bool CopyOneFile(TextLog& log, std::string_view source, std::string_view target, bool failIfExists,
                 bool logIt, const platform::CopyProgressRoutine& progress) {
    uint32_t attrs = 0;
    if (!platform::CopyFileEx(source, target, failIfExists, progress, &attrs)) return false;
    // Files from the medium are read-only; installed they must be writable. The
    // copy reports its attributes, so a writable file costs no second look-up.
    const uint32_t clear = platform::kAttrReadOnly | platform::kAttrArchive;
    if (attrs & clear) platform::SetFileAttributes(target, attrs & ~clear);
    if (logIt) log.WriteLine(target);
    return true;
}

bool CopyFolderFiles(TextLog& log, std::string source, std::string target,
                     const CopyFailedHandler& failed,
                     const platform::CopyProgressRoutine& progress) {
    source = platform::IncludeTrailingBackslash(source);
    target = platform::IncludeTrailingBackslash(target);
    ForceDirectoryPath(target);
    for (const auto& entry : platform::FindFiles(source + "*.*")) {
        if (entry.name == "." || entry.name == "..") continue;
        if (entry.attributes & platform::kAttrDirectory) continue;
        const std::string from = source + entry.name;
        const std::string to = target + entry.name;
        if (!CopyOneFile(log, from, to, false, true, progress)) {
            if (failed) failed(from, to);
            return false;
        }
    }
    return true;
}

void ForceDirectoryPath(std::string_view path) {
    // Most folders asked for are there already: one look at the whole path spares
    // looking at each of its parts from the drive down.
    if (!path.empty() && platform::DirectoryExists(path)) return;
    std::string current;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (component.empty()) return;
        current += component;
        current += '\\';
        if (!platform::DirectoryExists(current)) platform::CreateDirectory(current);
        start = end + 1;
    }
}

}  // namespace setup
