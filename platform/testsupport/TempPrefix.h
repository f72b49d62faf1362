// A fresh prefix (and a scratch folder) for one test, removed afterwards, so that
// no test touches the user's home or another test's registry.
#pragma once

#include <string>

namespace testsupport {

class TempPrefix {
  public:
    // Sets ZEMBLE_PREFIX to a new temporary folder, and XDG_DATA_DIRS to a folder
    // that does not exist, so that no dictionary installed on this machine is
    // found where a test expects none.
    TempPrefix();
    ~TempPrefix();  // restores both variables and removes the folders
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    const std::string& Path() const { return FPath; }
    // A scratch folder outside the prefix (host path, no trailing slash).
    const std::string& Scratch() const { return FScratch; }

  private:
    std::string FPath, FScratch, FOldPrefix, FOldDataDirs;
    bool FHadOldPrefix = false, FHadOldDataDirs = false;
};

// Writes bytes to a host file, creating parent folders.
void WriteHostFile(const std::string& hostPath, const std::string& bytes);
std::string ReadHostFile(const std::string& hostPath);

}  // namespace testsupport
