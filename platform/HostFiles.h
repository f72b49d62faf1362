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

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Opens a host path for reading without blocking and checks that it is a regular
// file; the descriptor is returned in blocking mode. -1 with why set otherwise.
int OpenRegularFileForReading(const std::string& hostPath, std::string& why);

// Reads the whole regular file at hostPath; it may hold at most maxBytes. False
// with why set ("not a regular file", "larger than ... bytes", the system's
// reason).
bool ReadRegularFile(const std::string& hostPath, size_t maxBytes, std::string& data,
                     std::string& why);

// Makes data the whole content of hostPath, as described above. False with why
// set on any failure; a regular target is then unchanged.
bool WriteWholeFile(const std::string& hostPath, std::string_view data, std::string& why);

// write() until everything is out, retrying on EINTR; false with errno set.
bool WriteAllToDescriptor(int fd, const char* data, size_t size);

}  // namespace platform
