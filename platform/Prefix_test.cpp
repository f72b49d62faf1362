/*
 * Checks how the prefix folder is chosen from the environment, what is created inside it and what
 * is left alone, and how the list of system data folders is read. The code under test reads the
 * environment on every call, so each case sets variables through a scope guard, calls the function
 * and compares. ExpectMachine is the shared check for a complete prefix.
 */
#include "platform/Prefix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/testsupport/TempPrefix.h"

namespace fs = std::filesystem;
using platform::PrefixDir;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    // A null value clears the variable. setenv copies the value, so a temporary string's c_str()
    // will do, but the name is kept as a pointer and must outlive the object; the callers pass
    // literals.
    ScopedEnv(const char* name, const char* value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (FOld)
            setenv(FName, FOld->c_str(), 1);
        else
            unsetenv(FName);
    }

  private:
    const char* FName;
    // Empty means the variable was not set before, which is different from set to "": the
    // destructor then unsets it.
    std::optional<std::string> FOld;
};

void ExpectMachine(const std::string& prefix) {
    EXPECT_TRUE(fs::is_directory(prefix + "/drive_c"));
    EXPECT_TRUE(fs::is_symlink(prefix + "/dosdevices/c:"));
    // The target is relative, so the c: link keeps working when the whole prefix is moved.
    EXPECT_EQ(fs::read_symlink(prefix + "/dosdevices/c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(prefix + "/dosdevices/z:"), "/");
    EXPECT_TRUE(fs::equivalent(prefix + "/dosdevices/c:", prefix + "/drive_c"));
}

}  // namespace

TEST(PrefixTest, ZemblePrefixIsCreatedOnFirstUse) {
    testsupport::TempPrefix temp;
    const std::string prefix = temp.Path() + "/not/yet/there";
    // The added slash must be gone from the result, and the missing parent folders must be created
    // too.
    ScopedEnv env("ZEMBLE_PREFIX", (prefix + "/").c_str());
    EXPECT_EQ(PrefixDir(), prefix);
    ExpectMachine(prefix);
    // No temporary folders are left beside dosdevices.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(prefix)) ++entries;
    // The two are drive_c and dosdevices.
    EXPECT_EQ(entries, 2);
}

TEST(PrefixTest, ExistingDrivesAreLeftAlone) {
    testsupport::TempPrefix temp;
    const std::string prefix = PrefixDir();
    EXPECT_EQ(prefix, temp.Path());
    fs::create_directory_symlink(temp.Scratch(), prefix + "/dosdevices/d:");
    fs::remove(prefix + "/dosdevices/z:");
    EXPECT_EQ(PrefixDir(), prefix);
    EXPECT_TRUE(fs::is_symlink(prefix + "/dosdevices/d:"));
    // A drive the user removed stays removed, because only a missing dosdevices folder is rebuilt.
    // symlink_status looks at the link itself, so a dangling one would count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(prefix + "/dosdevices/z:")));
}

TEST(PrefixTest, FallsBackToXdgDataHomeThenHome) {
    testsupport::TempPrefix temp;
    // ZEMBLE_PREFIX wins over the other variables, so it has to be cleared for the fallbacks to
    // show.
    ScopedEnv noPrefix("ZEMBLE_PREFIX", nullptr);
    {
        ScopedEnv xdg("XDG_DATA_HOME", (temp.Scratch() + "/xdg").c_str());
        EXPECT_EQ(PrefixDir(), temp.Scratch() + "/xdg/crossword-zemble");
        ExpectMachine(temp.Scratch() + "/xdg/crossword-zemble");
    }
    {
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (temp.Scratch() + "/home").c_str());
        EXPECT_EQ(PrefixDir(), temp.Scratch() + "/home/.local/share/crossword-zemble");
        ExpectMachine(temp.Scratch() + "/home/.local/share/crossword-zemble");
    }
    {
        // A relative XDG_DATA_HOME is ignored, as the XDG rules demand.
        ScopedEnv xdg("XDG_DATA_HOME", "relative");
        ScopedEnv home("HOME", (temp.Scratch() + "/home").c_str());
        EXPECT_EQ(PrefixDir(), temp.Scratch() + "/home/.local/share/crossword-zemble");
    }
}

TEST(PrefixTest, DataDirsFollowXdgDataDirs) {
    struct Case {
        const char* value;  // nullptr: unset
        std::vector<std::string> dirs;
    };
    // In the long row "/a//" loses both slashes, which makes the later "/a/" a repeat. A lone "/"
    // keeps its slash.
    const Case cases[] = {
        {nullptr, {"/usr/local/share", "/usr/share"}},
        {"", {"/usr/local/share", "/usr/share"}},
        {"/opt/share/", {"/opt/share"}},
        // Relative and empty entries are ignored; a repeated folder counts once.
        {"relative:/a//::/b:/a/", {"/a", "/b"}},
        {"/", {"/"}},
    };
    for (const Case& c : cases) {
        ScopedEnv env("XDG_DATA_DIRS", c.value);
        EXPECT_EQ(platform::XdgDataDirs(), c.dirs) << (c.value ? c.value : "(unset)");
    }
}
