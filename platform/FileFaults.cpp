/*
 * Decides, from one process-wide pointer to the installed faults, whether an operation on a path
 * has to fail. Callers ask with host paths, and the Windows paths in the lists are translated at
 * each question before the two are compared. With nothing installed the refusing questions answer
 * false and TakeRoom grants the full size. Each guard keeps the pointer it found and puts it back,
 * so nested guards have to end in reverse order.
 */
#include "platform/FileFaults.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/FileFaultsInternal.h"
#include "platform/FilesInternal.h"
#include "platform/Paths.h"

namespace platform {

namespace {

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

bool Listed(const std::vector<std::string>& list, const std::string& host) {
    for (const auto& p : list)
        if (SameHostPath(host, p)) return true;
    return false;
}

}  // namespace

namespace faults {

bool Unreadable(const std::string& host) { return gFaults && Listed(gFaults->unreadable, host); }

bool CannotCreateIn(const std::string& host) {
    if (!gFaults) return false;
    // Trailing slashes go first because DirName cuts at the last slash: "/a/b/" would give "/a/b",
    // the entry itself, instead of its folder "/a".
    std::string parent = host;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    return Listed(gFaults->readOnlyFolders, files::DirName(parent));
}

bool CopyFailsOnto(const std::string& host) {
    return gFaults && Listed(gFaults->failingCopies, host);
}

uint64_t TakeRoom(uint64_t size) {
    if (!gFaults || !gFaults->diskFreeBytes) return size;
    // A reference into the test's own object, so the test can read what is left: with 1500 free, a
    // request for 1000 leaves 500, and the next 1000 gets 500 and leaves 0.
    uint64_t& free = *gFaults->diskFreeBytes;
    const uint64_t taken = std::min(size, free);
    free -= taken;
    return taken;
}

}  // namespace faults

ScopedFileFaults::ScopedFileFaults(FileFaults& faults) : FPrevious(gFaults), FInstalled(true) {
    gFaults = &faults;
}

void ScopedFileFaults::Remove() {
    if (!FInstalled) return;
    gFaults = FPrevious;
    FInstalled = false;
}

bool FileFaultRefusesWrite(std::string_view winPath) {
    if (!gFaults) return false;
    const auto host = WindowsToHost(winPath);
    if (!host) return false;
    struct stat st;
    const bool exists = lstat(host->c_str(), &st) == 0;
    if (Listed(gFaults->unwritable, *host) || (!exists && faults::CannotCreateIn(*host))) {
        errno = EACCES;
        return true;
    }
    return false;
}

bool FileFaultRefusesRead(std::string_view winPath) {
    if (!gFaults) return false;
    const auto host = WindowsToHost(winPath);
    if (!host || !faults::Unreadable(*host)) return false;
    errno = EACCES;
    return true;
}

}  // namespace platform
