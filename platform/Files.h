// File services in the manner of the Win32 calls the programs were written for.
// Every path is a Windows path (Windows-1252); see Paths.h for the translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileAttributes.h"
#include "platform/Status.h"
#include "platform/UniqueFd.h"

namespace platform {

// GetFileAttributes: the bits above, or kInvalidFileAttributes when the path does
// not exist or has no host path.
uint32_t GetFileAttributes(std::string_view path);
// SetFileAttributes: sets or clears read-only (all write bits off, or the owner's on).
// Hidden cannot be set by renaming here; the bit is ignored. False on failure.
bool SetFileAttributes(std::string_view path, uint32_t attributes);

bool FileExists(std::string_view path);       // an existing non-directory
bool DirectoryExists(std::string_view path);  // an existing directory

// CopyFile: copies contents and permission bits. With failIfExists the copy fails
// when the target exists. Written to a temporary name and renamed, so a failed copy
// leaves no half file. False on failure.
bool CopyFile(std::string_view source, std::string_view target, bool failIfExists);

// Called now and then during a copy (about every 8 MiB, and once at the end) with
// the bytes copied so far and the file's size, so that a window can keep painting
// while a long file is copied. A handler must not throw.
using CopyProgressRoutine = std::function<void(uint64_t copied, uint64_t total)>;
// CopyFile with a progress routine (CopyFileEx). The contents travel through the
// kernel (copy_file_range, else sendfile, else read and write). Unlike CopyFile it
// does not wait for the data to reach the disk: an installation copies hundreds of
// megabytes, and the rename already keeps an interrupted copy from appearing under
// the real name; flushing is left to the file system, as cp leaves it.
// attributes, when given, receives the new file's attributes (as GetFileAttributes
// would report them) so that a caller need not look the target up again.
bool CopyFileEx(std::string_view source, std::string_view target, bool failIfExists,
                const CopyProgressRoutine& progress, uint32_t* attributes = nullptr);

bool DeleteFile(std::string_view path);
// CreateDirectory: one level; false when it exists or the parent is missing.
bool CreateDirectory(std::string_view path);
// ForceDirectories: every missing level; true when the directory exists afterwards.
bool ForceDirectories(std::string_view path);
bool RemoveDirectory(std::string_view path);

// Host-side helpers for the files our platform layer writes for the desktop
// (links, desktop entries, menus, font configuration): the bytes go to a hidden
// name beside the target and are renamed into place, so a reader never sees half
// a file. Creates missing parent folders. On failure nothing is left behind.
Status WriteHostFileAtomic(const std::string& hostPath, std::string_view bytes);
// The whole file, or nullopt when it cannot be read or is larger than maxBytes.
std::optional<std::string> ReadHostFileLimited(const std::string& hostPath, size_t maxBytes);

// A temporary name of CopyFile and WriteHostFileAtomic: ".zemble-copy-" or
// ".zemble-write-" and six characters. Such a file under its real folder is what
// an interrupted copy or write (a killed setup) leaves behind.
bool IsCopyLeftoverName(std::string_view name);
// Removes those leftovers (regular files only) from a host folder and, when
// recursive, from its subfolders, never following a symbolic link. Returns the
// host paths it removed.
std::vector<std::string> RemoveCopyLeftovers(const std::string& hostFolder, bool recursive);

// One entry of a directory enumeration (FindFirstFile/FindNextFile).
struct FindData {
    std::string name;      // Windows-1252 ('?' for a character it lacks)
    std::string hostName;  // the name on disk, UTF-8 as it is
    uint32_t attributes = 0;
    uint64_t size = 0;
};
// Entries of the directory part of pattern whose names match the file part, with
// '*' and '?' as wildcards matched case-insensitively; "*.*" matches every name
// (also names without a dot). Directories and hidden entries are reported, and so
// are "." and ".." as FindFirstFile does. Empty when the directory is missing.
std::vector<FindData> FindFiles(std::string_view pattern);

// Faults a test makes these services meet: FileFaults.h.

// Free and total bytes of the drive whose root is given ("C:\"): statvfs of its
// target. nullopt for an unmapped drive or a failing call.
struct DiskSpace {
    uint64_t freeBytesAvailable = 0;
    uint64_t totalBytes = 0;
};
std::optional<DiskSpace> GetDiskFreeSpace(std::string_view rootPath);

// An untyped binary file opened read-only, with a record size of one byte. Reads
// are block reads at the current position; Read never reads past the end and
// reports how many bytes arrived. Only regular files open: the open never blocks
// (a FIFO), and a device or a FIFO is refused, since its reads never end.
class BinaryFile {
  public:
    enum class OpenStatus { Ok, NotFound, NotRegularFile, Failed };

    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;

    // Opens a Windows path for reading; closes any file open before. False when
    // the path has no host path, does not exist, is not a regular file or cannot
    // be read; LastOpenStatus then tells which.
    bool Open(std::string_view winPath);
    // Opens a host path directly (for tools and tests).
    bool OpenHost(const std::string& hostPath);
    OpenStatus LastOpenStatus() const { return FOpenStatus; }
    bool IsOpen() const { return FFd.Valid(); }
    // Closes the file; false when the close failed (the file is closed anyway).
    // Closing a file that is not open succeeds.
    bool Close();

    int64_t Size() const;  // bytes in the file; -1 when not open
    int64_t Position() const { return FPos; }
    // Moves the position; false (position unchanged) for a negative position or a
    // file that is not open. A position past the end is allowed; reads there get 0 bytes.
    bool Seek(int64_t position);
    // Reads up to count bytes at the position and advances it by the number read.
    // Returns that number; -1 on an input/output error.
    int64_t Read(void* buffer, size_t count);

  private:
    UniqueFd FFd;
    int64_t FPos = 0;
    int64_t FSize = -1;
    OpenStatus FOpenStatus = OpenStatus::Ok;
};

}  // namespace platform
