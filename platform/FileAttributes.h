// The attribute bits of a file, as the Win32 calls the programs were written for
// report them (Files.h: GetFileAttributes, FindFiles).
#pragma once

#include <cstdint>

namespace platform {

// Attribute bits, with the Win32 values. On Linux only two are kept:
// read-only is "no write permission bit set", hidden is "the name starts with a dot".
// Directory is reported, never set. The others are accepted and ignored.
enum FileAttribute : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
};
constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;

}  // namespace platform
