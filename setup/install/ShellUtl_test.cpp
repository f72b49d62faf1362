/*
 * Runs the copy, log and directory functions against real files in a temporary prefix. Each test
 * prepares the host side through FC, calls the functions with Windows paths, then reads the host
 * files back, so the path mapping is exercised as well. The log is checked by its exact bytes,
 * because its lines are what shows which copies were recorded and in what order.
 */
#include "setup/install/ShellUtl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/install/testsupport/SetupFixture.h"

namespace fs = std::filesystem;
using namespace setup;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

namespace {

// A fresh fixture is built for each test, so files and logs left by one test do not reach the
// next.
class ShellUtlTest : public ::testing::Test {
  protected:
    // GoogleTest calls SetUp after the members are constructed, so FTemp already exists when
    // PrefixDir is asked. FC is the host folder that the tests use for drive C:.
    void SetUp() override { FC = platform::PrefixDir() + "/drive_c"; }
    testsupport::TempPrefix FTemp;
    std::string FC;
};

}  // namespace

// Covers the log's closed, open and reopened states; a write in the closed state must neither
// crash nor leave a line.
TEST_F(ShellUtlTest, LogAppendsCreatesAndDropsWritesWhenClosed) {
    TextLog log;
    log.WriteLine("dropped");  // not open: nothing happens
    ASSERT_TRUE(log.OpenAppend("C:\\UnInst.inf"));
    log.WriteLine("C:\\A\\x.exe");
    log.Close();
    // The name differs in case only, yet the line must land in the same host file: the check below
    // reads both lines from UnInst.inf.
    ASSERT_TRUE(log.OpenAppend("C:\\uninst.INF"));  // a second installation appends
    log.WriteLine("C:\\A\\y.exe");
    EXPECT_EQ(ReadHostFile(FC + "/UnInst.inf"), "C:\\A\\x.exe\r\nC:\\A\\y.exe\r\n");
    log.Close();
    // The first Close set the descriptor to -1, so this one returns early and cannot close a
    // descriptor number that has since been reused.
    log.Close();
    // The log creates its file but not the folder: with the folder absent, the creating open fails
    // like the first one.
    EXPECT_FALSE(log.OpenAppend("C:\\no folder\\UnInst.inf"));
    log.WriteLine("lost");
}

TEST_F(ShellUtlTest, LogRefusesWhatIsNotARegularFileOfItsOwn) {
    // A symbolic link planted under the log's name must not carry the lines to
    // its target outside the folder, dangling or not; a FIFO must not block.
    WriteHostFile(FC + "/outside/victim.txt", "keep me");
    fs::create_directories(FC + "/t");
    fs::create_symlink(FC + "/outside/victim.txt", FC + "/t/UnInst.inf");
    fs::create_symlink(FC + "/outside/new.txt", FC + "/t/Dangling.inf");
    // Nobody reads this FIFO, so a blocking open for writing would hang the test rather than fail
    // it.
    ASSERT_EQ(mkfifo((FC + "/t/Fifo.inf").c_str(), 0600), 0);
    fs::create_directories(FC + "/t/Folder.inf");
    // Each name gets a new TextLog. The write after the refused open checks that the object stayed
    // closed; the two checks after the loop would show a line that got through.
    for (const char* name : {"UnInst.inf", "Dangling.inf", "Fifo.inf", "Folder.inf"}) {
        SCOPED_TRACE(name);
        TextLog log;
        EXPECT_FALSE(log.OpenAppend(std::string("C:\\t\\") + name));
        log.WriteLine("C:\\t\\x.exe");
    }
    EXPECT_EQ(ReadHostFile(FC + "/outside/victim.txt"), "keep me");
    EXPECT_FALSE(fs::exists(FC + "/outside/new.txt"));
}

TEST_F(ShellUtlTest, CopyOneFileOverwritesLogsAndCleansAttributes) {
    WriteHostFile(FC + "/cd/Prog.exe", "new");
    WriteHostFile(FC + "/cd/.hidden", "h");
    // Mode 0444 stands for a file from read-only media; the copy must not pass that state on to
    // the installed file.
    fs::permissions(FC + "/cd/Prog.exe", fs::perms(0444));
    WriteHostFile(FC + "/t/Prog.exe", "old");
    TextLog log;
    ASSERT_TRUE(log.OpenAppend("C:\\t\\UnInst.inf"));

    // With failIfExists set, the existing target makes the copy fail before anything is logged,
    // although logIt is true.
    EXPECT_FALSE(CopyOneFile(log, "C:\\cd\\Prog.exe", "C:\\t\\Prog.exe", true, true));
    EXPECT_EQ(ReadHostFile(FC + "/t/Prog.exe"), "old");
    EXPECT_TRUE(CopyOneFile(log, "C:\\cd\\Prog.exe", "C:\\t\\Prog.exe", false, true));
    // The same copy again: overwriting works on a target that is itself a result of CopyOneFile,
    // and it adds a second log line.
    EXPECT_TRUE(CopyOneFile(log, "C:\\cd\\Prog.exe", "C:\\t\\Prog.exe", false, true));
    EXPECT_TRUE(CopyOneFile(log, "C:\\cd\\.hidden", "C:\\t\\.hidden", false, false));
    EXPECT_FALSE(CopyOneFile(log, "C:\\cd\\missing", "C:\\t\\missing", false, true));

    EXPECT_EQ(ReadHostFile(FC + "/t/Prog.exe"), "new");
    // Read-only on the medium, writable once installed; hidden stays hidden.
    EXPECT_EQ(platform::GetFileAttributes("C:\\t\\Prog.exe") & platform::kAttrReadOnly, 0u);
    // Only the read-only and archive bits are cleared, so the other attributes survive the copy.
    EXPECT_NE(platform::GetFileAttributes("C:\\t\\.hidden") & platform::kAttrHidden, 0u);
    // The log names a file twice when it was copied twice; failed and unlogged copies are absent.
    EXPECT_EQ(ReadHostFile(FC + "/t/UnInst.inf"), "C:\\t\\Prog.exe\r\nC:\\t\\Prog.exe\r\n");
}

// Three calls share one log and one failure list: a full copy, a missing source and a copy broken
// off in the middle.
TEST_F(ShellUtlTest, CopyFolderFilesTakesTopLevelFilesOnly) {
    WriteHostFile(FC + "/cd/Walk/a.vej", "a");
    WriteHostFile(FC + "/cd/Walk/.b.vej", "b");
    WriteHostFile(FC + "/cd/Walk/ro.vej", "r");
    fs::permissions(FC + "/cd/Walk/ro.vej", fs::perms(0444));
    WriteHostFile(FC + "/cd/Walk/Sub/deep.vej", "d");
    TextLog log;
    ASSERT_TRUE(log.OpenAppend("C:\\log.inf"));
    std::vector<std::string> failures;
    // Joins both paths into one string, so a single comparison checks the source and the target
    // passed to the handler.
    const CopyFailedHandler failed = [&](const std::string& s, const std::string& t) {
        failures.push_back(s + "|" + t);
    };

    // Neither path ends in a backslash and the target's parents do not exist; the function
    // supplies both.
    CopyFolderFiles(log, "C:\\cd\\Walk", "C:\\T\\B\\Walk", failed);
    EXPECT_EQ(setuptest::ListFiles(FC + "/T"),
              (std::vector<std::string>{"B/Walk/.b.vej", "B/Walk/a.vej", "B/Walk/ro.vej"}));
    EXPECT_EQ(ReadHostFile(FC + "/log.inf"),
              "C:\\T\\B\\Walk\\.b.vej\r\nC:\\T\\B\\Walk\\a.vej\r\nC:\\T\\B\\Walk\\ro.vej\r\n");

    // The target folder is made before the source is searched, so a missing source is an empty
    // listing and not a failed copy.
    CopyFolderFiles(log, "C:\\cd\\Nothing\\", "C:\\T\\N\\",
                    failed);  // no source: nothing, no message
    EXPECT_TRUE(failures.empty());

    platform::FileFaults faults;
    faults.unreadable = {"C:\\cd\\Walk\\a.vej"};
    platform::ScopedFileFaults fileFaults(faults);
    // The files come in the order .b.vej, a.vej, ro.vej. The first is copied, a.vej fails and is
    // reported once, and ro.vej is not tried, which leaves .b.vej alone in the target.
    CopyFolderFiles(log, "C:\\cd\\Walk\\", "C:\\T\\C\\", failed);
    fileFaults.Remove();
    EXPECT_EQ(failures, (std::vector<std::string>{"C:\\cd\\Walk\\a.vej|C:\\T\\C\\a.vej"}));
    EXPECT_EQ(setuptest::ListFiles(FC + "/T/C"), (std::vector<std::string>{".b.vej"}));
}

// The trailing backslash in the first path yields an empty last component, which ends the walk
// after B has been made.
TEST_F(ShellUtlTest, ForceDirectoryPathWalksFromTheDriveDown) {
    ForceDirectoryPath("C:\\A\\B\\");
    EXPECT_TRUE(fs::is_directory(FC + "/A/B"));
    ForceDirectoryPath("C:\\X\\Y\\\\Z");  // stops at the empty component
    EXPECT_TRUE(fs::is_directory(FC + "/X/Y"));
    EXPECT_FALSE(fs::exists(FC + "/X/Y/Z"));
    // Folder A exists on C: by now, so a Q made by reading this path as relative to that drive
    // would be caught by the last check.
    ForceDirectoryPath("\\A\\Q");    // no drive: nothing
    ForceDirectoryPath("Q:\\A\\B");  // an unmapped drive: nothing, no error
    EXPECT_FALSE(fs::exists(FC + "/A/Q"));
}
