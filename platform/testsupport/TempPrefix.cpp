/*
 * Gives a test its own prefix and scratch folders through the environment, and reads and writes
 * whole host files for it. The constructor saves two variables, makes both folders and only then
 * sets the variables; the destructor restores the variables before it deletes the folders. The
 * environment belongs to the whole process, so objects with overlapping lives must be destroyed in
 * reverse order.
 */
#include "platform/testsupport/TempPrefix.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

static std::string MakeTempDir(const char* tag) {
    std::string templ =
        (fs::temp_directory_path() / (std::string("zemble-") + tag + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in the string's own buffer, so templ then holds the
    // real path.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    return templ;
}

TempPrefix::TempPrefix() {
    if (const char* old = std::getenv("ZEMBLE_PREFIX")) {
        FHadOldPrefix = true;
        FOldPrefix = old;
    }
    if (const char* old = std::getenv("XDG_DATA_DIRS")) {
        FHadOldDataDirs = true;
        FOldDataDirs = old;
    }
    // Both calls can throw, and the destructor does not run after that, so they come before any
    // change to the environment.
    FPath = MakeTempDir("prefix");
    FScratch = MakeTempDir("scratch");
    setenv("ZEMBLE_PREFIX", FPath.c_str(), 1);
    setenv("XDG_DATA_DIRS", (FScratch + "/no-data-dirs").c_str(), 1);
}

TempPrefix::~TempPrefix() {
    if (FHadOldPrefix)
        setenv("ZEMBLE_PREFIX", FOldPrefix.c_str(), 1);
    else
        unsetenv("ZEMBLE_PREFIX");
    if (FHadOldDataDirs)
        setenv("XDG_DATA_DIRS", FOldDataDirs.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
    std::error_code ec;
    // Read-only files made by tests must not stop the clean-up.
    for (const auto& dir : {FPath, FScratch}) {
        for (auto it = fs::recursive_directory_iterator(
                 dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // A folder is visited before it is entered, so the added rights let the walk go down
            // into it. Links are skipped because permissions follows them and would change a
            // target outside the folder.
            if (!it->is_symlink())
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(dir, ec);
    }
}

void WriteHostFile(const std::string& hostPath, const std::string& bytes) {
    fs::create_directories(fs::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + hostPath);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testsupport
