// BinaryFile (Files.h): a regular file opened read-only, read in blocks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "platform/FileFaultsInternal.h"
#include "platform/Files.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"

namespace platform {

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : FFd(std::move(other.FFd)), FPos(other.FPos), FSize(other.FSize) {
    // Puts the source back to the values Close leaves: position 0, size -1.
    other.FPos = 0;
    other.FSize = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    // Without this test, assigning an object to itself would close its own descriptor before
    // moving it.
    if (this != &other) {
        Close();
        FFd = std::move(other.FFd);
        FPos = other.FPos;
        FSize = other.FSize;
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
    // The earlier file is given up first, so a failed open leaves nothing open.
    Close();
    if (faults::Unreadable(hostPath)) {
        FOpenStatus = OpenStatus::Failed;
        return false;
    }
    auto opened = OpenRegularFileForReading(hostPath);
    if (!opened.Ok()) {
        struct stat st;
        // The failed open gives no reason here, so a second look at the path sorts it: a missing
        // path, or a parent that is no folder, is NotFound.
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
    UniqueFd fd = std::move(*opened);
    struct stat st;
    // The size is asked of the descriptor, not the path, so it belongs to the file just opened
    // even if the path now names another.
    if (fstat(fd.Get(), &st) != 0) {
        FOpenStatus = OpenStatus::Failed;
        return false;
    }
    FOpenStatus = OpenStatus::Ok;
    FFd = std::move(fd);
    FPos = 0;
    FSize = static_cast<int64_t>(st.st_size);
    return true;
}

bool BinaryFile::Close() {
    FPos = 0;
    FSize = -1;
    return FFd.Close();
}

// Asks the system on each call, so growth since the open shows; the size from the open serves only
// when fstat fails.
int64_t BinaryFile::Size() const {
    if (!FFd.Valid()) return -1;
    struct stat st;
    if (fstat(FFd.Get(), &st) == 0) return static_cast<int64_t>(st.st_size);
    return FSize;
}

// A position past the end is accepted; the next Read there returns 0.
bool BinaryFile::Seek(int64_t position) {
    if (!FFd.Valid() || position < 0) return false;
    FPos = position;
    return true;
}

// Reads at FPos with pread, repeating after short reads until count bytes or the end. An error
// returns -1 and leaves FPos unmoved, even when earlier rounds delivered bytes.
int64_t BinaryFile::Read(void* buffer, size_t count) {
    if (!FFd.Valid()) return -1;
    // The total must fit the signed result.
    if (count > static_cast<size_t>(SSIZE_MAX)) count = static_cast<size_t>(SSIZE_MAX);
    auto* out = static_cast<char*>(buffer);
    size_t total = 0;
    while (total < count) {
        const ssize_t n = pread(FFd.Get(), out + total, count - total,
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
