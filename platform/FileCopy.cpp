// Copying files: CopyFile and CopyFileEx (Files.h), the atomic writer of host
// files and the clean-up of what an interrupted copy leaves. A copy is written
// under a hidden temporary name beside its target and renamed into place only
// when complete, so a name never holds half a file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/FileFaultsInternal.h"
#include "platform/Files.h"
#include "platform/FilesInternal.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/UniqueFd.h"

namespace platform {

using files::AttributesOf;
using files::BaseName;
using files::DirName;
using files::IsReadOnlyMode;

namespace {

bool CopyByReadWrite(int in, int out, uint64_t limit, uint64_t& copied) {
    std::vector<char> buf(1 << 16);
    while (copied < limit) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(buf.size(), limit - copied));
        const ssize_t n = read(in, buf.data(), want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (const Status s = WriteAllToDescriptor(out, {buf.data(), static_cast<size_t>(n)});
            !s.Ok()) {
            errno = s.Code();
            return false;
        }
        copied += static_cast<uint64_t>(n);
    }
    return true;
}

// Copies from in to out through the kernel, at most limit bytes, in chunks so
// that progress is reported while a long file travels. Returns false on an error;
// copied receives the bytes that arrived.
bool CopyContents(int in, int out, uint64_t total, uint64_t limit,
                  const CopyProgressRoutine& progress, uint64_t& copied) {
    constexpr uint64_t kChunk = 8u << 20;
    enum class Way { Range, SendFile, ReadWrite } way = Way::Range;
    copied = 0;
    while (copied < limit) {
        const size_t want = static_cast<size_t>(std::min(kChunk, limit - copied));
        ssize_t n = 0;
        if (way == Way::Range) {
            n = copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                          errno == EOPNOTSUPP || errno == EBADF || errno == EPERM)) {
                way = Way::SendFile;
                continue;
            }
        } else if (way == Way::SendFile) {
            n = sendfile(out, in, nullptr, want);
            if (n < 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                way = Way::ReadWrite;
                continue;
            }
        } else {
            uint64_t part = 0;
            const bool ok = CopyByReadWrite(in, out, want, part);
            copied += part;
            if (!ok) return false;
            n = static_cast<ssize_t>(part);
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;  // end of the source
        if (way != Way::ReadWrite) copied += static_cast<uint64_t>(n);
        if (progress) progress(copied, total);
    }
    return true;
}

bool CopyFileImpl(std::string_view source, std::string_view target, bool failIfExists,
                  const CopyProgressRoutine& progress, bool flush, uint32_t* attributes) {
    const auto src = WindowsToHost(source);
    const auto dst = WindowsToHost(target);
    if (!src || !dst) return false;
    if (faults::Unreadable(*src) || faults::CannotCreateIn(*dst)) {
        errno = EACCES;
        return false;
    }
    if (faults::CopyFailsOnto(*dst)) {
        errno = EIO;
        return false;
    }

    // A FIFO or a device on a damaged medium must not hang the copy: the source
    // opens without blocking and only as a regular file.
    struct stat srcSt;
    auto opened = OpenRegularFileForReading(*src, &srcSt);
    if (!opened.Ok()) {
        if (opened.Code()) errno = opened.Code();
        return false;
    }
    const UniqueFd in = std::move(*opened);
    struct stat dstSt;
    if (lstat(dst->c_str(), &dstSt) == 0) {
        // Windows refuses to overwrite a read-only file or a folder.
        if (failIfExists || S_ISDIR(dstSt.st_mode) ||
            (S_ISREG(dstSt.st_mode) && IsReadOnlyMode(dstSt.st_mode)))
            return false;
    }

    std::string temp = DirName(*dst) + "/.zemble-copy-XXXXXX";
    UniqueFd out(mkostemp(temp.data(), O_CLOEXEC));
    if (!out.Valid()) return false;
    const uint64_t size = static_cast<uint64_t>(srcSt.st_size);
    // A disk with too little room takes what it has room for, then refuses the rest.
    const uint64_t limit = faults::TakeRoom(size);
    const bool diskFull = limit < size;
    uint64_t copied = 0;
    bool ok =
        CopyContents(in.Get(), out.Get(), size, diskFull ? limit : UINT64_MAX, progress, copied);
    if (diskFull) {
        ok = false;
        errno = ENOSPC;
    }
    const struct timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
    ok = ok && fchmod(out.Get(), srcSt.st_mode & 0777) == 0;
    futimens(out.Get(), times);  // keeping the time is a courtesy; a failure is not an error
    ok = ok && (!flush || fsync(out.Get()) == 0);
    // The new file has the source's permission bits under the target's name.
    struct stat made = srcSt;
    made.st_mode = S_IFREG | (srcSt.st_mode & 0777);
    const uint32_t newAttributes = AttributesOf(made, BaseName(*dst));
    ok = out.Close() && ok;
    if (ok) {
        if (failIfExists) {
            // link() refuses an existing name, so a target made meanwhile survives.
            if (link(temp.c_str(), dst->c_str()) == 0) {
                unlink(temp.c_str());
                if (attributes) *attributes = newAttributes;
                return true;
            }
            if (errno == EEXIST) {
                unlink(temp.c_str());
                return false;
            }
            // File systems without hard links: the check above has to do.
            ok = lstat(dst->c_str(), &dstSt) != 0 && rename(temp.c_str(), dst->c_str()) == 0;
        } else {
            ok = rename(temp.c_str(), dst->c_str()) == 0;
        }
    }
    if (!ok) unlink(temp.c_str());
    if (ok && attributes) *attributes = newAttributes;
    return ok;
}

}  // namespace

bool CopyFile(std::string_view source, std::string_view target, bool failIfExists) {
    return CopyFileImpl(source, target, failIfExists, {}, true, nullptr);
}

bool CopyFileEx(std::string_view source, std::string_view target, bool failIfExists,
                const CopyProgressRoutine& progress, uint32_t* attributes) {
    return CopyFileImpl(source, target, failIfExists, progress, false, attributes);
}

Status WriteHostFileAtomic(const std::string& hostPath, std::string_view bytes) {
    const std::string dir = DirName(hostPath);
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos == dir.size() || dir[pos] == '/') mkdir(dir.substr(0, pos).c_str(), 0777);
    }
    std::string temp = dir + "/.zemble-write-XXXXXX";
    UniqueFd out(mkostemp(temp.data(), O_CLOEXEC));
    if (!out.Valid()) return Status::FromErrno(errno);
    Status status = WriteAllToDescriptor(out.Get(), bytes);
    // mkostemp makes the file private; these files are ordinary user files.
    const mode_t mask = umask(0);
    umask(mask);
    if (status.Ok() && (fchmod(out.Get(), 0666 & ~mask) != 0 || fsync(out.Get()) != 0))
        status = Status::FromErrno(errno);
    if (!out.Close() && status.Ok()) status = Status::FromErrno(errno);
    if (status.Ok() && rename(temp.c_str(), hostPath.c_str()) != 0)
        status = Status::FromErrno(errno);
    if (!status.Ok()) unlink(temp.c_str());
    return status;
}

bool IsCopyLeftoverName(std::string_view name) {
    for (const std::string_view prefix : {".zemble-copy-", ".zemble-write-"})
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

std::vector<std::string> RemoveCopyLeftovers(const std::string& hostFolder, bool recursive) {
    std::vector<std::string> removed;
    std::vector<std::string> folders = {hostFolder};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        const std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(folder.c_str()), closedir);
        if (!d) continue;
        while (const dirent* e = readdir(d.get())) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "/" + std::string(name);
            struct stat st;
            if (lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                if (recursive) folders.push_back(path);
            } else if (S_ISREG(st.st_mode) && IsCopyLeftoverName(name) &&
                       unlink(path.c_str()) == 0) {
                removed.push_back(path);
            }
        }
    }
    return removed;
}

}  // namespace platform
