#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform {

namespace {

bool StatHost(const std::string& host, struct stat& st) { return stat(host.c_str(), &st) == 0; }

std::string BaseName(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

std::string DirName(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

bool IsReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

uint32_t AttributesOf(const struct stat& st, const std::string& name) {
    uint32_t attrs = 0;
    if (S_ISDIR(st.st_mode)) attrs |= kAttrDirectory;
    if (IsReadOnlyMode(st.st_mode)) attrs |= kAttrReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..") attrs |= kAttrHidden;
    return attrs == 0 ? kAttrNormal : attrs;
}

FileFaults* gFaults = nullptr;

// True when the two host paths name the same entry (both may not exist yet).
bool SameHostPath(const std::string& host, std::string_view winPath) {
    const auto other = WindowsToHost(winPath);
    if (!other) return false;
    std::string a = host, b = *other;
    while (a.size() > 1 && a.back() == '/') a.pop_back();
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    return a == b;
}

bool FaultUnreadable(const std::string& host) {
    if (!gFaults) return false;
    for (const auto& p : gFaults->unreadable)
        if (SameHostPath(host, p)) return true;
    return false;
}

bool FaultListed(const std::vector<std::string>& list, const std::string& host) {
    for (const auto& p : list)
        if (SameHostPath(host, p)) return true;
    return false;
}

// A new entry at host cannot be made: its folder is marked read-only.
bool FaultCannotCreateIn(const std::string& host) {
    if (!gFaults) return false;
    std::string parent = host;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    parent = DirName(parent);
    for (const auto& p : gFaults->readOnlyFolders)
        if (SameHostPath(parent, p)) return true;
    return false;
}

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
        if (!WriteAllToDescriptor(out, buf.data(), static_cast<size_t>(n))) return false;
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

// Windows wildcard match, case-insensitive: '*' any run, '?' one character.
bool WildMatch(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || AnsiUpper(static_cast<unsigned char>(pattern[p])) ==
                                             AnsiUpper(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*") return true;
    if (WildMatch(pattern, name)) return true;
    // "name.*" also finds "name" without any extension, as the Win32 search does.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return WildMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

}  // namespace

uint32_t GetFileAttributes(std::string_view path) {
    const auto host = WindowsToHost(path);
    struct stat st;
    if (!host || !StatHost(*host, st)) return kInvalidFileAttributes;
    return AttributesOf(st, BaseName(*host));
}

bool SetFileAttributes(std::string_view path, uint32_t attributes) {
    const auto host = WindowsToHost(path);
    struct stat st;
    if (!host || !StatHost(*host, st)) return false;
    // A read-only folder on Windows still takes new files; only files get the bit.
    if (S_ISDIR(st.st_mode)) return true;
    mode_t mode = st.st_mode & 07777;
    if (attributes & kAttrReadOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (IsReadOnlyMode(mode))
        mode |= S_IWUSR;
    if (mode == (st.st_mode & 07777)) return true;
    return chmod(host->c_str(), mode) == 0;
}

bool FileExists(std::string_view path) {
    const auto host = WindowsToHost(path);
    struct stat st;
    return host && StatHost(*host, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    const auto host = WindowsToHost(path);
    struct stat st;
    return host && StatHost(*host, st) && S_ISDIR(st.st_mode);
}

namespace {
bool CopyFileImpl(std::string_view source, std::string_view target, bool failIfExists,
                  const CopyProgressRoutine& progress, bool flush, uint32_t* attributes);
}  // namespace

bool CopyFile(std::string_view source, std::string_view target, bool failIfExists) {
    return CopyFileImpl(source, target, failIfExists, {}, true, nullptr);
}

bool CopyFileEx(std::string_view source, std::string_view target, bool failIfExists,
                const CopyProgressRoutine& progress, uint32_t* attributes) {
    return CopyFileImpl(source, target, failIfExists, progress, false, attributes);
}

namespace {

bool CopyFileImpl(std::string_view source, std::string_view target, bool failIfExists,
                  const CopyProgressRoutine& progress, bool flush, uint32_t* attributes) {
    const auto src = WindowsToHost(source);
    const auto dst = WindowsToHost(target);
    if (!src || !dst) return false;
    if (FaultUnreadable(*src) || FaultCannotCreateIn(*dst)) {
        errno = EACCES;
        return false;
    }
    if (gFaults && FaultListed(gFaults->failingCopies, *dst)) {
        errno = EIO;
        return false;
    }

    const int in = open(src->c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat srcSt;
    if (fstat(in, &srcSt) != 0 || !S_ISREG(srcSt.st_mode)) {
        close(in);
        return false;
    }
    struct stat dstSt;
    if (lstat(dst->c_str(), &dstSt) == 0) {
        // Windows refuses to overwrite a read-only file or a folder.
        if (failIfExists || S_ISDIR(dstSt.st_mode) ||
            (S_ISREG(dstSt.st_mode) && IsReadOnlyMode(dstSt.st_mode))) {
            close(in);
            return false;
        }
    }

    // The copy goes to a hidden name beside the target and is renamed into place
    // only when complete, so a failure never leaves half a file under the name.
    std::string temp = DirName(*dst) + "/.zemble-copy-XXXXXX";
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(srcSt.st_size);
    // A simulated full disk takes what it has room for, then refuses the rest.
    uint64_t limit = UINT64_MAX;
    bool diskFull = false;
    if (gFaults && gFaults->diskFreeBytes) {
        uint64_t& free = *gFaults->diskFreeBytes;
        if (size > free) {
            limit = free;
            diskFull = true;
        }
        free -= std::min(size, free);
    }
    uint64_t copied = 0;
    bool ok = CopyContents(in, out, size, limit, progress, copied);
    if (diskFull) {
        ok = false;
        errno = ENOSPC;
    }
    const struct timespec times[2] = {srcSt.st_atim, srcSt.st_mtim};
    ok = ok && fchmod(out, srcSt.st_mode & 0777) == 0;
    futimens(out, times);  // keeping the time is a courtesy; a failure is not an error
    ok = ok && (!flush || fsync(out) == 0);
    // The new file has the source's permission bits under the target's name.
    struct stat made = srcSt;
    made.st_mode = S_IFREG | (srcSt.st_mode & 0777);
    const uint32_t newAttributes = AttributesOf(made, BaseName(*dst));
    ok = close(out) == 0 && ok;
    close(in);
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

void SetFileFaults(FileFaults* faults) { gFaults = faults; }

bool FileFaultRefusesWrite(std::string_view winPath) {
    if (!gFaults) return false;
    const auto host = WindowsToHost(winPath);
    if (!host) return false;
    struct stat st;
    const bool exists = lstat(host->c_str(), &st) == 0;
    if (FaultListed(gFaults->unwritable, *host) || (!exists && FaultCannotCreateIn(*host))) {
        errno = EACCES;
        return true;
    }
    return false;
}

bool WriteHostFileAtomic(const std::string& hostPath, std::string_view bytes) {
    const std::string dir = DirName(hostPath);
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos == dir.size() || dir[pos] == '/') mkdir(dir.substr(0, pos).c_str(), 0777);
    }
    std::string temp = dir + "/.zemble-write-XXXXXX";
    const int out = mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) return false;
    bool ok = WriteAllToDescriptor(out, bytes.data(), bytes.size());
    // mkostemp makes the file private; these files are ordinary user files.
    const mode_t mask = umask(0);
    umask(mask);
    ok = ok && fchmod(out, 0666 & ~mask) == 0;
    ok = ok && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    ok = ok && rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

std::optional<std::string> ReadHostFileLimited(const std::string& hostPath, size_t maxBytes) {
    // Never blocks on a FIFO, refuses devices: see HostFiles.h.
    std::string data, why;
    if (!ReadRegularFile(hostPath, maxBytes, data, why)) return std::nullopt;
    return data;
}

bool DeleteFile(std::string_view path) {
    const auto host = WindowsToHost(path);
    struct stat st;
    if (!host || lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Windows will not delete a read-only file.
    if (S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) return false;
    return unlink(host->c_str()) == 0;
}

bool CreateDirectory(std::string_view path) {
    const auto host = WindowsToHost(path);
    if (host && FaultCannotCreateIn(*host)) return false;
    return host && mkdir(host->c_str(), 0777) == 0;
}

bool ForceDirectories(std::string_view path) {
    const auto host = WindowsToHost(path);
    if (!host) return false;
    for (size_t pos = 1; pos <= host->size(); ++pos) {
        if (pos == host->size() || (*host)[pos] == '/') {
            const std::string level = host->substr(0, pos);
            if (!FaultCannotCreateIn(level)) mkdir(level.c_str(), 0777);
        }
    }
    struct stat st;
    return StatHost(*host, st) && S_ISDIR(st.st_mode);
}

bool RemoveDirectory(std::string_view path) {
    const auto host = WindowsToHost(path);
    return host && rmdir(host->c_str()) == 0;
}

std::vector<FindData> FindFiles(std::string_view pattern) {
    std::vector<FindData> result;
    const size_t cut = pattern.find_last_of("\\/:");
    const std::string dirPart =
        cut == std::string_view::npos ? std::string(".") : std::string(pattern.substr(0, cut + 1));
    const std::string_view namePattern =
        cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (namePattern.empty()) return result;
    const auto dir = WindowsToHost(dirPart);
    if (!dir) return result;
    DIR* d = opendir(dir->c_str());
    if (!d) return result;

    std::vector<FindData> dots;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        const std::string ansi = Utf8ToAnsi(name);
        if (!MatchesPattern(namePattern, ansi)) continue;
        const std::string full = (*dir == "/" ? "" : *dir) + "/" + name;
        struct stat st;
        // A dangling link is still an entry; report the link itself.
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
        FindData fd;
        fd.name = ansi;
        fd.hostName = name;
        fd.attributes = AttributesOf(st, name);
        fd.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        (name == "." || name == ".." ? dots : result).push_back(std::move(fd));
    }
    closedir(d);
    // "." and ".." first, then the names in case-insensitive order, as NTFS lists them.
    std::sort(dots.begin(), dots.end(),
              [](const FindData& a, const FindData& b) { return a.name < b.name; });
    std::sort(result.begin(), result.end(), [](const FindData& a, const FindData& b) {
        const int c = AnsiCompareText(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    result.insert(result.begin(), dots.begin(), dots.end());
    return result;
}

std::optional<DiskSpace> GetDiskFreeSpace(std::string_view rootPath) {
    const std::string drive = ExtractFileDrive(rootPath);
    if (drive.size() != 2 || drive[1] != ':') return std::nullopt;
    const auto host = DriveHostRoot(drive[0]);
    if (!host) return std::nullopt;
    struct statvfs vfs;
    if (statvfs(host->c_str(), &vfs) != 0) return std::nullopt;
    DiskSpace space;
    space.freeBytesAvailable = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    space.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return space;
}

// ---- BinaryFile ----

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : FFd(other.FFd), FPos(other.FPos), FSize(other.FSize) {
    other.FFd = -1;
    other.FPos = 0;
    other.FSize = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        Close();
        FFd = other.FFd;
        FPos = other.FPos;
        FSize = other.FSize;
        other.FFd = -1;
        other.FPos = 0;
        other.FSize = -1;
    }
    return *this;
}

bool BinaryFile::Open(std::string_view winPath) {
    Close();
    const auto host = WindowsToHost(winPath);
    if (!host) {
        FOpenStatus = OpenStatus::NotFound;
        return false;
    }
    return OpenHost(*host);
}

bool BinaryFile::OpenHost(const std::string& hostPath) {
    Close();
    if (FaultUnreadable(hostPath)) {
        FOpenStatus = OpenStatus::Failed;
        return false;
    }
    std::string why;
    const int fd = OpenRegularFileForReading(hostPath, why);
    if (fd < 0) {
        struct stat st;
        if (stat(hostPath.c_str(), &st) != 0)
            FOpenStatus =
                errno == ENOENT || errno == ENOTDIR ? OpenStatus::NotFound : OpenStatus::Failed;
        else
            // A folder is no file at all, as Windows sees it.
            FOpenStatus = S_ISREG(st.st_mode)   ? OpenStatus::Failed
                          : S_ISDIR(st.st_mode) ? OpenStatus::NotFound
                                                : OpenStatus::NotRegularFile;
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        FOpenStatus = OpenStatus::Failed;
        return false;
    }
    FOpenStatus = OpenStatus::Ok;
    FFd = fd;
    FPos = 0;
    FSize = static_cast<int64_t>(st.st_size);
    return true;
}

bool BinaryFile::Close() {
    if (FFd < 0) return true;
    const int rc = close(FFd);
    FFd = -1;
    FPos = 0;
    FSize = -1;
    return rc == 0;
}

int64_t BinaryFile::Size() const {
    if (FFd < 0) return -1;
    struct stat st;
    if (fstat(FFd, &st) == 0) return static_cast<int64_t>(st.st_size);
    return FSize;
}

bool BinaryFile::Seek(int64_t position) {
    if (FFd < 0 || position < 0) return false;
    FPos = position;
    return true;
}

int64_t BinaryFile::Read(void* buffer, size_t count) {
    if (FFd < 0) return -1;
    if (count > static_cast<size_t>(SSIZE_MAX)) count = static_cast<size_t>(SSIZE_MAX);
    auto* out = static_cast<char*>(buffer);
    size_t total = 0;
    while (total < count) {
        const ssize_t n = pread(FFd, out + total, count - total,
                                static_cast<off_t>(FPos) + static_cast<off_t>(total));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    FPos += static_cast<int64_t>(total);
    return static_cast<int64_t>(total);
}

}  // namespace platform
