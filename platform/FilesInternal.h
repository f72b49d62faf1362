// What the file services of platform/ (Files.cpp, FileCopy.cpp, FileListing.cpp,
// BinaryFile.cpp) share. Only platform/ includes this.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/FileAttributes.h"

namespace platform::files {

inline bool StatHost(const std::string& host, struct stat& st) {
    return stat(host.c_str(), &st) == 0;
}

inline std::string BaseName(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

inline std::string DirName(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : host.substr(0, slash);
}

inline bool IsReadOnlyMode(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// The attribute bits of an entry called name (Files.h: FileAttribute).
inline uint32_t AttributesOf(const struct stat& st, const std::string& name) {
    uint32_t attrs = 0;
    if (S_ISDIR(st.st_mode)) attrs |= kAttrDirectory;
    if (IsReadOnlyMode(st.st_mode)) attrs |= kAttrReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..") attrs |= kAttrHidden;
    return attrs == 0 ? kAttrNormal : attrs;
}

}  // namespace platform::files
