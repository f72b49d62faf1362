// Whole files by host path, for the tools that take file names from a shell
// (reg, mkdict). Every file from outside is untrusted, and a name on a command
// line may be anything: a FIFO, a device, a symbolic link to either, a folder.
//
// Reading opens without blocking (a FIFO with no writer never hangs the reader),
// refuses what is not a regular file, and refuses a file larger than the caller's
// bound before reading it, so /dev/zero or a runaway file cannot exhaust memory.
//
// Writing replaces a regular file atomically (a temporary file beside it, synced,
// then renamed over it; a symbolic link keeps pointing at the new file), but never
// replaces anything else: a device, or a FIFO that has a reader, is written
// straight into; a folder, a socket and a FIFO without a reader are refused. Write
// errors (a full disk, /dev/full) are failures, as is a failing close.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Status.h"
#include "platform/UniqueFd.h"

namespace platform {

// Opens a host path for reading without blocking and checks that it is a regular
// file; the descriptor is returned in blocking mode. *info (when given) receives
// what fstat said of it, so a caller need not ask again.
StatusOr<UniqueFd> OpenRegularFileForReading(const std::string& hostPath,
                                             struct stat* info = nullptr);

// The whole regular file at hostPath; it may hold at most maxBytes. The failure
// says why: "not a regular file", "larger than ... bytes", the system's reason.
StatusOr<std::string> ReadRegularFile(const std::string& hostPath, size_t maxBytes);

// Makes data the whole content of hostPath, as described above. On failure a
// regular target is unchanged.
Status WriteWholeFile(const std::string& hostPath, std::string_view data);

// write() until everything is out, retrying on EINTR.
Status WriteAllToDescriptor(int fd, std::string_view data);

}  // namespace platform
