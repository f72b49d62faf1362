#include "platform/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/UniqueFd.h"

namespace platform {

namespace {

std::string DirName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string NotRegular(mode_t mode) {
    const char* kind = KindOf(mode);
    if (std::strcmp(kind, "not a regular file") == 0) return kind;
    return std::string("not a regular file but ") + kind;
}

bool ClearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The new content under a temporary name beside target, synced, then renamed over
// it: readers see the old file or the new one, never half of either.
bool ReplaceAtomically(const std::string& target, std::string_view data, mode_t mode,
                       std::string& why) {
    std::string temp = DirName(target) + "/." + BaseName(target) + ".tmp-XXXXXX";
    UniqueFd fd(mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.Valid()) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = WriteAllToDescriptor(fd.Get(), data.data(), data.size()) &&
              fchmod(fd.Get(), mode) == 0 && fsync(fd.Get()) == 0;
    int err = errno;
    if (!fd.Close() && ok) {
        ok = false;
        err = errno;
    }
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        why = std::strerror(err);
    }
    return ok;
}

}  // namespace

bool WriteAllToDescriptor(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int OpenRegularFileForReading(const std::string& hostPath, std::string& why) {
    UniqueFd fd(open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) {
        why = std::strerror(errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = NotRegular(st.st_mode);
        return -1;
    }
    if (!ClearNonBlocking(fd.Get())) {
        why = std::strerror(errno);
        return -1;
    }
    return fd.Release();
}

bool ReadRegularFile(const std::string& hostPath, size_t maxBytes, std::string& data,
                     std::string& why) {
    data.clear();
    const UniqueFd fd(OpenRegularFileForReading(hostPath, why));
    if (!fd.Valid()) return false;
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    struct stat st {};
    if (fstat(fd.Get(), &st) == 0 && st.st_size > 0 &&
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        why = tooLarge;
        return false;
    }
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    // The size is a hint only: a file may grow while it is read, and some report 0.
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            data.clear();
            return false;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            why = tooLarge;
            data.clear();
            return false;
        }
        data.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

bool WriteWholeFile(const std::string& hostPath, std::string_view data, std::string& why) {
    if (hostPath.empty()) {
        why = std::strerror(ENOENT);
        return false;
    }
    struct stat st {};
    if (stat(hostPath.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            why = std::strerror(errno);
            return false;
        }
        // A new file, with the permissions the user's umask leaves.
        const mode_t mask = umask(0);
        umask(mask);
        return ReplaceAtomically(hostPath, data, 0666 & ~mask, why);
    }
    if (S_ISREG(st.st_mode)) {
        // Through a symbolic link the file it names is replaced, and the link stays.
        std::string target = hostPath;
        struct stat lst {};
        if (lstat(hostPath.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            char* real = realpath(hostPath.c_str(), nullptr);
            if (!real) {
                why = std::strerror(errno);
                return false;
            }
            target = real;
            std::free(real);
        }
        return ReplaceAtomically(target, data, st.st_mode & 07777, why);
    }
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        // A folder, a socket, a disk: nothing a file's content belongs in.
        why = NotRegular(st.st_mode);
        return false;
    }
    // A FIFO without a reader fails here (ENXIO) instead of blocking.
    UniqueFd fd(open(hostPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        why = errno == ENXIO && S_ISFIFO(st.st_mode) ? "a FIFO that nobody reads"
                                                     : std::strerror(errno);
        return false;
    }
    struct stat opened {};
    if (fstat(fd.Get(), &opened) != 0 || (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode))) {
        why = "the file changed while it was opened";
        return false;
    }
    bool ok =
        ClearNonBlocking(fd.Get()) && WriteAllToDescriptor(fd.Get(), data.data(), data.size());
    int err = errno;
    if (!fd.Close() && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) why = std::strerror(err);
    return ok;
}

}  // namespace platform
