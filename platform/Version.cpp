/*
 * Reads and writes the Windows version record, one line of three integers in the current prefix,
 * and changes the caller's value only once a read has passed its checks.
 */
#include "platform/Version.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Prefix.h"

namespace platform {

bool GetVersionEx(OsVersion& version) {
    const std::string path = PrefixDir() + "/version";
    struct stat st;
    // Only a missing file means the default version; after any other stat error the read below
    // decides.
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        version = OsVersion{};
        return true;
    }
    std::ifstream in(path);
    OsVersion read;
    std::string rest;
    // The last extraction has to fail: "1 4 0 extra" leaves a word for rest and is refused, while
    // a final newline is skipped as white space.
    if (!(in >> read.platformId >> read.major >> read.minor) || (in >> rest)) return false;
    if (read.platformId < 0 || read.major < 0 || read.minor < 0) return false;
    version = read;
    return true;
}

Status SetVersionRecord(const OsVersion& version) {
    const std::string path = PrefixDir() + "/version";
    // Written beside and renamed, so a reader never sees half a record.
    const std::string temp = path + ".new";
    std::ofstream out(temp, std::ios::trunc);
    out << version.platformId << ' ' << version.major << ' ' << version.minor << '\n';
    // Closing flushes the buffer, so the test below also sees errors that surface only then.
    out.close();
    if (!out) {
        std::remove(temp.c_str());
        return Status::Failure("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, because remove may overwrite errno.
        const int err = errno;
        std::remove(temp.c_str());
        return Status::FromErrno(err);
    }
    return {};
}

}  // namespace platform
