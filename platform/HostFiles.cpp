/*
 * Reads and writes whole host files, choosing the method by what fstat or stat says the path is.
 * Reads go through one open that admits regular files only, then a loop bounded by the caller's
 * limit. Writes to new or regular files go to a temporary file that is renamed into place, while
 * devices and FIFOs are opened and written directly. Both ways of writing share one loop, and the
 * first error met is the one returned.
 */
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

// Gives "a" for "a/b", "/" for "/b" and "." for a bare "b", so the result can be joined with a
// slash and a name.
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
    // The fallback kind is already the full message; joined to the prefix it would say "not a
    // regular file" twice.
    if (std::strcmp(kind, "not a regular file") == 0) return kind;
    return std::string("not a regular file but ") + kind;
}

bool ClearNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// The new content under a temporary name beside target, synced, then renamed over
// it: readers see the old file or the new one, never half of either.
Status ReplaceAtomically(const std::string& target, std::string_view data, mode_t mode) {
    // For /d/a.txt this gives /d/.a.txt.tmp- and six characters that mkostemp fills in. The folder
    // must be the target's own, because rename cannot cross file systems.
    std::string temp = DirName(target) + "/." + BaseName(target) + ".tmp-XXXXXX";
    UniqueFd fd(mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.Valid()) return Status::FromErrno(errno);
    Status status = WriteAllToDescriptor(fd.Get(), data);
    // mkostemp creates the file for its owner alone, so the wanted mode is set explicitly; fchmod
    // ignores the umask. The sync comes before the rename, so the target's name does not pass to
    // data that is not yet on disk.
    if (status.Ok() && (fchmod(fd.Get(), mode) != 0 || fsync(fd.Get()) != 0))
        status = Status::FromErrno(errno);
    // The descriptor is closed even after a failure, but a close error is reported only when
    // nothing failed earlier.
    if (!fd.Close() && status.Ok()) status = Status::FromErrno(errno);
    if (status.Ok() && rename(temp.c_str(), target.c_str()) != 0) status = Status::FromErrno(errno);
    // Any failed step ends here with the target untouched, so only the temporary file needs
    // removing.
    if (!status.Ok()) unlink(temp.c_str());
    return status;
}

}  // namespace

Status WriteAllToDescriptor(int fd, std::string_view data) {
    const char* p = data.data();
    size_t size = data.size();
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0) {
            // Nothing was written by an interrupted call, so the same position and size are tried
            // again.
            if (errno == EINTR) continue;
            return Status::FromErrno(errno);
        }
        // A write that makes no progress is turned into an error, since repeating it could loop
        // forever.
        if (n == 0) return Status::FromErrno(EIO);
        p += n;
        size -= static_cast<size_t>(n);
    }
    return {};
}

StatusOr<UniqueFd> OpenRegularFileForReading(const std::string& hostPath, struct stat* info) {
    // O_NOCTTY keeps a terminal named by the path from becoming the process's controlling
    // terminal. The type is checked on the open descriptor, so it describes the very file that
    // will be read.
    UniqueFd fd(open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return Status::FromErrno(errno);
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) return Status::FromErrno(errno);
    if (!S_ISREG(st.st_mode)) return Status::Failure(NotRegular(st.st_mode));
    if (!ClearNonBlocking(fd.Get())) return Status::FromErrno(errno);
    if (info) *info = st;
    return fd;
}

StatusOr<std::string> ReadRegularFile(const std::string& hostPath, size_t maxBytes) {
    struct stat st {};
    auto opened = OpenRegularFileForReading(hostPath, &st);
    if (!opened.Ok()) return opened.GetStatus();
    const UniqueFd& fd = *opened;
    const Status tooLarge = Status::Failure("larger than " + std::to_string(maxBytes) + " bytes");
    // The sign is tested first because a negative size would turn into a huge unsigned number.
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge;
    std::string data;
    if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
    // The size is a hint only: a file may grow while it is read, and some report 0.
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::FromErrno(errno);
        }
        if (n == 0) break;
        // The bound is checked again before each append: with a limit of 100 and 90 bytes held, a
        // read of 20 is refused. A file of exactly maxBytes passes.
        if (data.size() + static_cast<size_t>(n) > maxBytes) return tooLarge;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

Status WriteWholeFile(const std::string& hostPath, std::string_view data) {
    // Without this, stat's ENOENT would make an empty path look like a new file, and a temporary
    // would be created in the current folder.
    if (hostPath.empty()) return Status::FromErrno(ENOENT);
    struct stat st {};
    if (stat(hostPath.c_str(), &st) != 0) {
        if (errno != ENOENT) return Status::FromErrno(errno);
        // A new file, with the permissions the user's umask leaves.
        const mode_t mask = umask(0);
        // umask can only be read by setting it, so the old value is put back at once.
        umask(mask);
        return ReplaceAtomically(hostPath, data, 0666 & ~mask);
    }
    if (S_ISREG(st.st_mode)) {
        // Through a symbolic link the file it names is replaced, and the link stays.
        std::string target = hostPath;
        struct stat lst {};
        // stat above followed any link, so lstat is needed to see the link itself. Renaming over
        // hostPath would replace the link, hence the resolved path becomes the target.
        if (lstat(hostPath.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            char* real = realpath(hostPath.c_str(), nullptr);
            if (!real) return Status::FromErrno(errno);
            target = real;
            std::free(real);
        }
        // The old permission bits, including set-id and sticky, carry over to the new file.
        return ReplaceAtomically(target, data, st.st_mode & 07777);
    }
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        // A folder, a socket, a disk: nothing a file's content belongs in.
        return Status::Failure(NotRegular(st.st_mode));
    }
    // A FIFO without a reader fails here (ENXIO) instead of blocking.
    UniqueFd fd(open(hostPath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENXIO && S_ISFIFO(st.st_mode))
            return Status::Failure("a FIFO that nobody reads", ENXIO);
        return Status::FromErrno(errno);
    }
    struct stat opened {};
    // The path may name something else by now, so the type is checked again on the descriptor
    // before any byte is written.
    if (fstat(fd.Get(), &opened) != 0 || (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)))
        return Status::Failure("the file changed while it was opened");
    // Non-blocking mode served only the open; with it left on, a full FIFO would fail the write
    // with EAGAIN instead of waiting for its reader.
    Status status = ClearNonBlocking(fd.Get()) ? WriteAllToDescriptor(fd.Get(), data)
                                               : Status::FromErrno(errno);
    if (!fd.Close() && status.Ok()) status = Status::FromErrno(errno);
    return status;
}

}  // namespace platform
