/*
 * Carries out attribute, existence, folder and free-space requests by translating the Windows path
 * to a host path and making the matching POSIX call. A path without a host path fails before any
 * call is made. Read-only is expressed through the write permission bits, which both setting
 * attributes and deleting consult. Making folders also asks the installed faults first.
 */
#include "platform/Files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/FileFaultsInternal.h"
#include "platform/FilesInternal.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"

// Attributes, existence, folders and free space. Copying is in FileCopy.cpp,
// listing in FileListing.cpp, BinaryFile in BinaryFile.cpp; the faults a test
// makes them meet in FileFaults.cpp.
namespace platform {

using files::AttributesOf;
using files::BaseName;
using files::IsReadOnlyMode;
using files::StatHost;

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
    // Setting read-only turns 0664 into 0444. Clearing it then gives 0644, since only the owner's
    // bit comes back, and a mode that already has some write bit is left alone.
    mode_t mode = st.st_mode & 07777;
    if (attributes & kAttrReadOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (IsReadOnlyMode(mode))
        mode |= S_IWUSR;
    // Nothing to change counts as success without chmod, which would fail for a user who does not
    // own the file.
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

std::optional<std::string> ReadHostFileLimited(const std::string& hostPath, size_t maxBytes) {
    // Never blocks on a FIFO, refuses devices: see HostFiles.h.
    auto data = ReadRegularFile(hostPath, maxBytes);
    if (!data.Ok()) return std::nullopt;
    return std::move(*data);
}

bool DeleteFile(std::string_view path) {
    const auto host = WindowsToHost(path);
    struct stat st;
    // lstat judges a link itself, so a dangling link, or a link to a folder, can be deleted; stat
    // would report the first as missing and the second as a directory.
    if (!host || lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    // Windows will not delete a read-only file.
    if (S_ISREG(st.st_mode) && IsReadOnlyMode(st.st_mode)) return false;
    return unlink(host->c_str()) == 0;
}

bool CreateDirectory(std::string_view path) {
    const auto host = WindowsToHost(path);
    if (host && faults::CannotCreateIn(*host)) return false;
    return host && mkdir(host->c_str(), 0777) == 0;
}

bool ForceDirectories(std::string_view path) {
    const auto host = WindowsToHost(path);
    if (!host) return false;
    // Starts at 1 to skip the leading slash: "/a/b" tries "/a", then "/a/b". The mkdir results are
    // ignored because existing levels fail with EEXIST; the stat after the loop decides.
    for (size_t pos = 1; pos <= host->size(); ++pos) {
        if (pos == host->size() || (*host)[pos] == '/') {
            const std::string level = host->substr(0, pos);
            if (!faults::CannotCreateIn(level)) mkdir(level.c_str(), 0777);
        }
    }
    struct stat st;
    return StatHost(*host, st) && S_ISDIR(st.st_mode);
}

bool RemoveDirectory(std::string_view path) {
    const auto host = WindowsToHost(path);
    return host && rmdir(host->c_str()) == 0;
}

std::optional<DiskSpace> GetDiskFreeSpace(std::string_view rootPath) {
    const std::string drive = ExtractFileDrive(rootPath);
    if (drive.size() != 2 || drive[1] != ':') return std::nullopt;
    const auto host = DriveHostRoot(drive[0]);
    if (!host) return std::nullopt;
    struct statvfs vfs;
    if (statvfs(host->c_str(), &vfs) != 0) return std::nullopt;
    DiskSpace space;
    // f_bavail leaves out blocks reserved for the superuser, and both counts are in units of
    // f_frsize. The cast comes before the multiplication so that the product is 64 bits wide.
    space.freeBytesAvailable = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    space.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    return space;
}

}  // namespace platform
