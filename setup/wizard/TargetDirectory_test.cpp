/*
 * Checks how an installation directory is split into drive, base and folder, how it is shortened
 * for display, and which start folders come out of the registry. SetTargetDirectory leaves its
 * result in the global SetupState and ShortenedTargetPath reads it back from there, so the tests
 * inspect or fill those fields directly. The tests for a relative and an empty base also move the
 * process into a directory below the prefix and back again.
 */
#include "setup/wizard/TargetDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/wizard/SetupState.h"

namespace setup {
namespace {

class TargetDirectoryTest : public ::testing::Test {
  protected:
    // SetupState outlives a single test, so it is reset here. The prefix member is constructed
    // before SetUp runs, so it is already in place.
    void SetUp() override { ResetSetupState(9); }
    testsupport::TempPrefix prefix;
};

TEST_F(TargetDirectoryTest, SetTargetDirectoryExamples) {
    struct Case {
        const char* base;
        const char* folder;
        char drive;
        const char* baseDir;
        const char* targetFolder;
    };
    for (const Case& c : {
             Case{"C:\\Program Files", "Crossword Zemble", 'C', "C:\\Program Files\\",
                  "Crossword Zemble"},
             Case{"D:\\Games\\", "\\Puzzles\\", 'D', "D:\\Games\\", "Puzzles"},
             Case{"d:\\a\\..\\b", "x\\\\", 'd', "d:\\b\\", "x\\"},  // one backslash each
             Case{"E:\\", "", 'E', "E:\\", ""},
             Case{"\\\\server\\share\\apps", "Cw", '\\', "\\\\server\\share\\apps\\", "Cw"},
             Case{"Q:\\Program Files", "Cw", 'Q', "Q:\\Program Files\\", "Cw"},  // no such drive
         }) {
        SCOPED_TRACE(c.base);
        SetTargetDirectory(c.base, c.folder);
        EXPECT_EQ(SetupState.TargetDrive, c.drive);
        EXPECT_EQ(SetupState.TargetBaseDir, c.baseDir);
        EXPECT_EQ(SetupState.TargetFolder, c.targetFolder);
    }
}

TEST_F(TargetDirectoryTest, ARelativeBaseIsResolvedAgainstTheCurrentDirectory) {
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::create_directories(platform::PrefixDir() + "/drive_c/work");
    std::filesystem::current_path(platform::PrefixDir() + "/drive_c/work");
    SetTargetDirectory("sub\\dir", "F");
    // The current directory belongs to the whole process, so it is put back at once; the result is
    // already stored in SetupState.
    std::filesystem::current_path(old);
    EXPECT_EQ(SetupState.TargetDrive, 'c');  // the base names no drive
    EXPECT_EQ(SetupState.TargetBaseDir, "C:\\work\\sub\\dir\\");
}

TEST_F(TargetDirectoryTest, AnEmptyBaseIsTheCurrentFolderNeverARelativePath) {
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::create_directories(platform::PrefixDir() + "/drive_c/medium");
    std::filesystem::current_path(platform::PrefixDir() + "/drive_c/medium");
    SetTargetDirectory("", "Crossword Zemble");
    std::filesystem::current_path(old);
    // A capital C, unlike the 'c' of a relative base: here the drive is that of the current folder
    // which replaces the empty base.
    EXPECT_EQ(SetupState.TargetDrive, 'C');
    EXPECT_EQ(SetupState.TargetBaseDir, "C:\\medium\\");
    EXPECT_EQ(SetupState.TargetFolder, "Crossword Zemble");
}

TEST_F(TargetDirectoryTest, ShortenedPathKeepsDriveFirstLevelAndFolder) {
    struct Case {
        const char* base;
        const char* folder;
        size_t limit;
        const char* shown;
    };
    // The whole path of the first two rows has 17 + 20 = 37 characters, so limit 37 still fits and
    // 30 does not. The limit decides whether to shorten but does not cap the result: the first row
    // shows 33 characters. In the third row the base has no directory level, and the base alone is
    // shown.
    for (const Case& c : {
             Case{"D:\\Games\\Puzzles\\", "Crossword Collection", 30,
                  "D:\\Games\\...\\Crossword Collection"},
             Case{"D:\\Games\\Puzzles\\", "Crossword Collection", 37,
                  "D:\\Games\\Puzzles\\Crossword Collection"},
             Case{"C:\\", "A folder name longer than thirty chars", 30, "C:\\"},
             Case{"C:\\Program Files\\", "Crossword Zemble", 30,
                  "C:\\Program Files\\...\\Crossword Zemble"},
             Case{"C:\\Program Files\\", "Cw", 30, "C:\\Program Files\\Cw"},
         }) {
        SetupState.TargetBaseDir = c.base;
        SetupState.TargetFolder = c.folder;
        EXPECT_EQ(ShortenedTargetPath(c.limit), c.shown);
    }
}

TEST_F(TargetDirectoryTest, RegistryFoldersWithTheirDefaults) {
    EXPECT_EQ(GetProgramFilesDir(), "C:\\Program Files");  // a new store's value
    EXPECT_NE(GetStartMenuProgramsDir().find("\\Start Menu\\Programs"), std::string::npos);
    platform::TRegistry lm(platform::RootKey::LocalMachine);
    ASSERT_TRUE(lm.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false));
    lm.WriteInteger("ProgramFilesDir", 5);  // not a string: reading fails
    EXPECT_EQ(GetProgramFilesDir(), "C:\\Program Files");
    lm.DeleteValue("ProgramFilesDir");
    EXPECT_EQ(GetProgramFilesDir(), "");
    platform::TRegistry cu(platform::RootKey::CurrentUser);
    // Removes the parent key, so this covers a missing key, where the check before it covered a
    // missing value.
    ASSERT_TRUE(cu.DeleteKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"));
    EXPECT_EQ(GetStartMenuProgramsDir(), "");
    ASSERT_TRUE(
        cu.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    cu.WriteInteger("Programs", 1);
    EXPECT_EQ(GetStartMenuProgramsDir(), "C:\\Windows\\Start Menu\\Programs");
    // A store that cannot be read is a read error, not a missing value.
    lm.WriteString("ProgramFilesDir", "D:\\Apps");
    platform::RegistryFaults faults;
    faults.corrupt = true;
    platform::ScopedRegistryFaults registryFaults(faults);
    EXPECT_EQ(GetProgramFilesDir(), "C:\\Program Files");
    EXPECT_EQ(GetStartMenuProgramsDir(), "C:\\Windows\\Start Menu\\Programs");
    registryFaults.Remove();
    // The stored value was there during the fault, so the default returned above came from the
    // failed read.
    EXPECT_EQ(GetProgramFilesDir(), "D:\\Apps");
}

}  // namespace
}  // namespace setup
