/*
 * Tests shortcuts and program groups against a temporary Windows prefix and temporary desktop
 * folders. Links are created through the service class or the free function, then read back from
 * the link file and from the desktop entry written beside it. Group requests go through the
 * Program Manager conversation and are checked by the folders and menu files they leave.
 */
#include "setup/install/ShellOBJ.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/RealInstallServices.h"

namespace fs = std::filesystem;
using namespace setup;

namespace {

class ShellObjTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The COM start is a process-wide flag, so a test that ran earlier could otherwise make
        // the check for a missing start pass or fail by order.
        CoUninitialize();
        platform::TRegistry reg(platform::RootKey::CurrentUser, platform::RegAccess::Read);
        ASSERT_TRUE(reg.OpenKeyReadOnly(
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
        // The trailing backslash lets the tests append group and file names directly.
        FPrograms = reg.ReadString("Programs") + "\\";
        FProgramsHost = *platform::WindowsToHost(FPrograms);
    }
    void TearDown() override { CoUninitialize(); }
    // The temporary prefix and desktop folders are members, so they exist before SetUp opens the
    // registry.
    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    std::string FPrograms, FProgramsHost;
};

// The Danish Drawer's help link: its file name and its description differ.
TEST_F(ShellObjTest, DanishDrawerHelpLinkKeepsNameAndDescriptionApart) {
    RealInstallServices services;
    services.InitializeCom();
    const std::string group = FPrograms + "Krydsord\\";
    // The group folder must exist beforehand, because saving a link does not create it.
    ASSERT_TRUE(fs::create_directories(FProgramsHost + "/Krydsord"));
    // Windows names carry æ as the single Windows-1252 byte E6; the host file and the desktop
    // entry below hold it as the UTF-8 bytes C3 A6.
    const std::string link = group + "Hj\xe6lp til Tegneren.lnk";
    const std::string target = "C:\\Programmer\\Krydsord\\Tegner\\Tegner.chm";
    bool entryWritten = false;
    EXPECT_GE(services.CreateShellLink(target, link, "Hj\xe6lp til Tegner-programmet",
                                       "C:\\Programmer\\Krydsord\\", entryWritten),
              0);
    EXPECT_TRUE(entryWritten);

    const std::string host = FProgramsHost + "/Krydsord/Hj\xc3\xa6lp til Tegneren.lnk";
    ASSERT_TRUE(fs::exists(host));
    const auto read = platform::ReadShellLink(link);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->path, target);
    EXPECT_EQ(read->description, "Hj\xe6lp til Tegner-programmet");
    EXPECT_EQ(read->workingDir, "C:\\Programmer\\Krydsord\\");

    const std::string entry = testsupport::ReadHostFile(platform::ShortcutEntryFile(host));
    // The line breaks on both sides pin the whole line, so a longer key or value does not match.
    // Name comes from the link's file name without ".lnk", Comment from the description.
    EXPECT_NE(entry.find("\nName=Hj\xc3\xa6lp til Tegneren\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nComment=Hj\xc3\xa6lp til Tegner-programmet\n"), std::string::npos);
}

TEST_F(ShellObjTest, NothingWithoutComOrWithATooLongLinkPath) {
    ASSERT_TRUE(fs::create_directories(FProgramsHost + "/G"));
    // The call comes before CoInitialize on purpose: the refusal must happen before any file is
    // touched.
    EXPECT_EQ(CreateShellLink("C:\\a.exe", FPrograms + "G\\A.lnk", "A", "C:\\"),
              kCoENotInitialized);
    EXPECT_EQ(CoInitialize(), 0);
    EXPECT_EQ(CoInitialize(), 1);
    // The 260 letters alone reach the limit, so the full path is refused before the save. The
    // empty folder and desktop tree below confirm that nothing was written.
    const std::string longName = FPrograms + "G\\" + std::string(260, 'x') + ".lnk";
    EXPECT_LT(CreateShellLink("C:\\a.exe", longName, "A", "C:\\"), 0);
    EXPECT_TRUE(fs::is_empty(FProgramsHost + "/G"));
    EXPECT_TRUE(testsupport::ListTree(FXdg.DataHome()).empty());
    // A missing group folder: the save fails and no entry appears.
    EXPECT_LT(CreateShellLink("C:\\a.exe", FPrograms + "Missing\\A.lnk", "A", "C:\\"), 0);
    EXPECT_TRUE(testsupport::ListTree(FXdg.DataHome()).empty());
}

TEST_F(ShellObjTest, GroupWithCommasAndParenthesesArrivesAsOneName) {
    RealInstallServices services;
    // Commas and parentheses are also part of the command's syntax; inside the quotes they must
    // stay in the name. COM is not started here, as group requests do not need it.
    EXPECT_TRUE(services.DdeExecute("ProgMan", "[CreateGroup(\"Zemble (2003), Deluxe\")]\r\n"));
    const std::string folder = FProgramsHost + "/Zemble (2003), Deluxe";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(platform::GroupMenuFile(folder)));
    // The conversation stays open for a second request.
    services.DdeExecute("ProgMan", "[CreateGroup(\"Second\")]\r\n");
    EXPECT_TRUE(fs::exists(platform::GroupMenuFile(FProgramsHost + "/Second")));
    // Another service does not answer.
    EXPECT_FALSE(services.DdeExecute("Shell", "[CreateGroup(\"Third\")]"));
    // The different service name made DdeExecute set up a new link instead of sending the command
    // over the open ProgMan one.
    EXPECT_FALSE(fs::exists(FProgramsHost + "/Third"));
}

}  // namespace
