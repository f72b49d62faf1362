// The faults a test makes the file services meet, where permissions cannot make
// them (a test running as root reads every file and writes every folder).
//
// This is the file system's one seam for faults: the services (Files.h,
// BinaryFile) and the writers that open files themselves ask it at the points
// where a real disk fails (opening a source, making an entry in a folder,
// writing a copy, the room left), and nothing else in the programs knows that
// faults exist. Paths are Windows paths; they name the same file when their host
// paths are equal. What each fault does:
//
//   unreadable       CopyFile from it, BinaryFile::Open of it and every reader
//                    that asks FileFaultRefusesRead fail (a bad CD, a log
//                    that cannot be read)
//   readOnlyFolders  CopyFile into it, CreateDirectory and ForceDirectories of
//                    anything inside it fail (EACCES)         (a folder not made)
//   diskFreeBytes    copies write that many bytes, then fail with ENOSPC; the
//                    copy that meets the end leaves nothing        (a full disk)
//   failingCopies    CopyFile onto these targets fails (EIO), nothing written
//                                                            (a copy that fails)
//   unwritable       FileFaultRefusesWrite is true for these: every writer that
//                    opens a file by Windows path asks it first and fails
//                    (EACCES), as the uninstall log does (a log not opened)
//
// A read-only target needs no fault: CopyFile and DeleteFile refuse a file
// without write permission bits, as Windows does, whoever runs them. The
// registry has its own faults (Registry.h: RegistryFaults, ScopedRegistryFaults).
//
// Adding a fault to a test: fill a FileFaults and install it for the steps that
// must fail with a ScopedFileFaults; the faults end with the guard's scope (an
// assertion that leaves the test early included) or at Remove():
//
//     platform::FileFaults faults;
//     faults.unwritable = {"C:\\Program Files\\Tarvix\\UnInst.inf"};
//     platform::ScopedFileFaults installed(faults);
//     ... the run ...
//     installed.Remove();  // what follows meets a sound disk
//
// Adding a kind of fault: a field here, its question in FileFaultsInternal.h,
// asked where the real call would fail, and a case in Faults_test.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileFaults {
    std::vector<std::string> unreadable;
    std::vector<std::string> readOnlyFolders;
    std::optional<uint64_t> diskFreeBytes;  // nullopt: no limit; counted down by copies
    std::vector<std::string> failingCopies;
    std::vector<std::string> unwritable;
};

// Installs faults for its lifetime and then puts back what was installed before
// (guards nest). The faults must outlive the guard.
class ScopedFileFaults {
  public:
    explicit ScopedFileFaults(FileFaults& faults);
    ~ScopedFileFaults() { Remove(); }
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
    // Ends the faults before the end of the scope; once is enough.
    void Remove();

  private:
    FileFaults* FPrevious = nullptr;
    bool FInstalled = false;
};

// True (errno set to EACCES) when an installed fault forbids opening winPath for
// writing: a new file in a read-only folder, or a path listed as unwritable.
bool FileFaultRefusesWrite(std::string_view winPath);
// True (errno set to EACCES) when an installed fault makes winPath unreadable:
// readers that open a file by its host path ask it first and fail.
bool FileFaultRefusesRead(std::string_view winPath);

}  // namespace platform
