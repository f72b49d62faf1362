// The Windows version record the programs consult (GetVersionEx). Kept in the
// prefix as the file "version" holding "platformId major minor"; without it the
// machine is the NT platform 5.1. Tests set Windows 95 (1 4 0) or 98 (1 4 10).
#pragma once

#include "platform/Status.h"

namespace platform {

constexpr int kPlatformWin32s = 0;
constexpr int kPlatformWin32Windows = 1;  // 95, 98, Me
constexpr int kPlatformWin32NT = 2;

struct OsVersion {
    int platformId = kPlatformWin32NT;
    int major = 5;
    int minor = 1;
};

// False when the record exists but cannot be read or parsed.
bool GetVersionEx(OsVersion& version);
// Writes the record into the current prefix.
Status SetVersionRecord(const OsVersion& version);

}  // namespace platform
