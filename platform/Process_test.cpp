/*
 * These tests check command-line splitting and "%1" replacement as pure functions, then WinExec in
 * two ways: with a starter that records the host argument vector, and with real launches of a
 * small program that writes its arguments to a file. The starter, the started-program handler,
 * PATH and ARGDUMP_OUT are state of the whole process, so a test that changes one puts it back
 * before the next test can see it. Launches are asynchronous, so their results are polled for with
 * a time limit.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Prefix.h"
#include "platform/Text.h"
#include "platform/testsupport/TempPrefix.h"

namespace fs = std::filesystem;
using namespace platform;
using Argv = std::vector<std::string>;

namespace {

// Quotes toggle grouping and do not end a word: a"b c"d e gives "ab cd" and "e". An unclosed quote
// runs to the end of the line, and shell characters such as ; & | > are ordinary text.
TEST(SplitCommandLineTest, WindowsRules) {
    const struct {
        const char* line;
        Argv words;
    } cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"notepad", {"notepad"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"\"C:\\Program Files\\x.exe\" /c", {"C:\\Program Files\\x.exe", "/c"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"x \"\" y", {"x", "", "y"}},
        {"C:\\dir\\ \"C:\\a b\\\"", {"C:\\dir\\", "C:\\a b\\"}},  // backslashes are literal
        {"\"unterminated quote", {"unterminated quote"}},
        {"a;b&c|d >e", {"a;b&c|d", ">e"}},
    };
    for (const auto& tc : cases) EXPECT_EQ(SplitCommandLine(tc.line), tc.words) << tc.line;
}

TEST(SubstituteFirstPercentOneTest, PathStaysOneArgument) {
    // The path holds blanks, quotes, a semicolon and a "%1" of its own. Splitting after the
    // replacement would break it apart, and replacing repeatedly would damage its own "%1".
    const std::string path = "C:\\My Docs\\a;b \"q\" %1.chm";
    const struct {
        const char* line;
        Argv argv;
    } cases[] = {
        {"\"C:\\viewer.exe\" \"%1\"", {"C:\\viewer.exe", path}},
        {"viewer %1", {"viewer", path}},
        {"viewer %1 %1", {"viewer", path, "%1"}},
        {"viewer -open=%1x", {"viewer", "-open=" + path + "x"}},
        {"viewer", {"viewer"}},
    };
    for (const auto& tc : cases) EXPECT_EQ(SubstituteFirstPercentOne(tc.line, path), tc.argv);
}

// Captures what would start instead of starting it.
class CapturingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The result 42 differs from kWinExecOk (33), so a test can tell that the hook's own value
        // came back. The lambda captures this, so TearDown must remove it before the fixture is
        // destroyed.
        SetProcessStarter([this](const Argv& argv, ShowWindow show) {
            FArgv = argv;
            FShow = show;
            return 42;
        });
        FC = PrefixDir() + "/drive_c";
    }
    void TearDown() override { SetProcessStarter({}); }

    testsupport::TempPrefix FTemp;
    std::string FC;
    // Stays empty until the starter is called, which lets a test prove that nothing was started.
    std::optional<Argv> FArgv;
    ShowWindow FShow = ShowWindow::Hide;
};

TEST_F(CapturingTest, WindowsPathsBecomeHostPaths) {
    // The folder exists in this spelling while the command uses other cases; the expected host
    // path takes the spelling on disk. The two files are never created, so translation may not
    // depend on their existence.
    fs::create_directories(FC + "/Program Files/Tarvix");
    // START is dropped. The unmapped Q: path passes through unchanged as an argument, although the
    // same drive in the program's place is an error.
    EXPECT_EQ(WinExec("START \"c:\\program files\\TARVIX\\viewer.exe\" "
                      "\"C:\\Program Files\\Tarvix\\Tarvix.chm\" /x Q:\\unmapped relative\\p",
                      ShowWindow::Maximized),
              42);
    ASSERT_TRUE(FArgv);
    EXPECT_EQ(*FArgv,
              (Argv{FC + "/Program Files/Tarvix/viewer.exe",
                    FC + "/Program Files/Tarvix/Tarvix.chm", "/x", "Q:\\unmapped", "relative\\p"}));
    EXPECT_EQ(FShow, ShowWindow::Maximized);

    // Arguments reach the program in UTF-8; bare program names stay for PATH.
    EXPECT_EQ(WinExec(Utf8ToAnsi("xdg-open Ærø"), ShowWindow::Normal), 42);
    EXPECT_EQ(*FArgv, (Argv{"xdg-open", "Ærø"}));

    // The substituted vector goes straight to WinExecArgv; joining it into a line again would
    // split the path at its blank.
    EXPECT_EQ(
        WinExecArgv(SubstituteFirstPercentOne("xchm \"%1\"", "C:\\a b;c.chm"), ShowWindow::Normal),
        42);
    EXPECT_EQ(*FArgv, (Argv{"xchm", FC + "/a b;c.chm"}));
}

// An empty line, a lone "start" and an empty program word name no program, which counts as file
// not found. An unmapped drive or a UNC path has no host path, which counts as path not found. In
// each case WinExec must return before it reaches the starter.
TEST_F(CapturingTest, NothingToStartOrUnreachableProgram) {
    EXPECT_EQ(WinExec("", ShowWindow::Normal), kErrorFileNotFound);
    EXPECT_EQ(WinExec("start", ShowWindow::Normal), kErrorFileNotFound);
    EXPECT_EQ(WinExec("\"\" x", ShowWindow::Normal), kErrorFileNotFound);
    EXPECT_EQ(WinExec("Q:\\setup.exe", ShowWindow::Normal), kErrorPathNotFound);
    EXPECT_EQ(WinExec("\\\\server\\share\\setup.exe", ShowWindow::Normal), kErrorPathNotFound);
    EXPECT_FALSE(FArgv);
}

// Real starts of the small program that writes its argument vector to a file.
class StartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // build/platform/platform_tests -> build/testprograms/argdump
        const fs::path exe = fs::canonical("/proc/self/exe");
        FArgdump = (exe.parent_path().parent_path() / "testprograms" / "argdump").string();
        ASSERT_TRUE(fs::exists(FArgdump)) << FArgdump;
        FOut = FTemp.Scratch() + "/argv.txt";
        // The started program inherits this variable and learns from it where to write.
        setenv("ARGDUMP_OUT", FOut.c_str(), 1);
        FC = PrefixDir() + "/drive_c";
    }
    void TearDown() override { unsetenv("ARGDUMP_OUT"); }

    // The started program runs on its own; wait a bounded while for its file.
    std::optional<Argv> WaitForArgv() {
        // At most 1000 waits of 10 ms, about ten seconds, before the start counts as failed.
        for (int i = 0; i < 1000 && !fs::exists(FOut); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!fs::exists(FOut)) return std::nullopt;
        std::istringstream in(testsupport::ReadHostFile(FOut));
        Argv lines;
        // One argument per line, beginning with the program name; an empty argument would appear
        // as an empty line.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Children of this process that have ended but were not reaped.
    static int Zombies() {
        int count = 0;
        for (const auto& e : fs::directory_iterator("/proc")) {
            const std::string line = testsupport::ReadHostFile(e.path().string() + "/stat");
            // The command name may hold blanks; it ends at the last ')'.
            const size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            // After the name come the state and the parent's process id: "12 (a b) Z 7" leaves "Z"
            // and 7.
            std::istringstream rest(line.substr(close + 1));
            std::string state;
            long ppid = 0;
            if (rest >> state >> ppid && ppid == getpid() && state == "Z") ++count;
        }
        return count;
    }

    testsupport::TempPrefix FTemp;
    std::string FArgdump, FOut, FC;
};

TEST_F(StartTest, QuotedPathsArriveAsSingleArguments) {
    fs::create_directories(FC + "/Program Files/Arg Dump");
    const std::string program = FC + "/Program Files/Arg Dump/argdump";
    fs::copy_file(FArgdump, program);

    // A shell would act on the semicolon, $(x) and the single quotes. Their unchanged arrival
    // inside one argument shows that none took part.
    const std::string line =
        "start \"C:\\PROGRAM FILES\\arg dump\\ARGDUMP\" \"C:\\My Docs\\a;b $(x) 'q'.chm\" "
        "plain \"two words\" /c";
    ASSERT_EQ(WinExec(line, ShowWindow::Normal), kWinExecOk);
    EXPECT_EQ(WaitForArgv(),
              (Argv{program, FC + "/My Docs/a;b $(x) 'q'.chm", "plain", "two words", "/c"}));
    // The program has ended; it must not stay behind as a zombie.
    int zombies = Zombies();
    // The program may end and be reaped a little after its file appears, so a nonzero count is
    // checked again for up to about ten seconds.
    for (int i = 0; i < 1000 && zombies > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = Zombies();
    }
    EXPECT_EQ(zombies, 0);
}

TEST_F(StartTest, TheStartedProgramsHandlerLearnsItsProcessAndTheStateAskedFor) {
    std::vector<std::pair<int, ShowWindow>> started;
    // The handler refers to the local vector, so it must be removed before this function returns.
    // That is why the ASSERT checks, which return early, stand after the resets.
    SetStartedProgramHandler([&started](int pid, ShowWindow show) {
        started.push_back({pid, show});
    });
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the string getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", fs::path(FArgdump).parent_path().c_str(), 1);
    const int rc = WinExec("argdump x", ShowWindow::Maximized);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(WinExec("C:\\missing.exe", ShowWindow::Maximized), kErrorFileNotFound);
    // A test starter starts nothing, so there is no process to tell about.
    SetProcessStarter([](const std::vector<std::string>&, ShowWindow) { return kWinExecOk; });
    EXPECT_EQ(WinExec("C:\\other.exe", ShowWindow::Maximized), kWinExecOk);
    SetProcessStarter(nullptr);
    SetStartedProgramHandler(nullptr);
    ASSERT_EQ(rc, kWinExecOk);
    ASSERT_TRUE(WaitForArgv());
    // Of the three WinExec calls only argdump became a process: one program was missing and one
    // went to the test starter.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_GT(started[0].first, 0);
    EXPECT_NE(started[0].first, static_cast<int>(getpid()));
    EXPECT_EQ(started[0].second, ShowWindow::Maximized);
}

TEST_F(StartTest, BareNamesAreFoundInPath) {
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // The first PATH entry does not exist, so the search has to go on to the second.
    setenv("PATH", ("/nonexistent:" + fs::path(FArgdump).parent_path().string()).c_str(), 1);
    const int rc = WinExec("argdump \"one arg\"", ShowWindow::Hide);
    const int missing = WinExec("no-such-program-here x", ShowWindow::Hide);
    setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(rc, kWinExecOk);
    // The program sees the bare name as its first argument, not the path where it was found.
    EXPECT_EQ(WaitForArgv(), (Argv{"argdump", "one arg"}));
    EXPECT_EQ(missing, kErrorFileNotFound);
}

TEST_F(StartTest, FailuresAreBelow32) {
    testsupport::WriteHostFile(FC + "/data.txt", "not a program");
    fs::permissions(FC + "/data.txt", static_cast<fs::perms>(0644));
    testsupport::WriteHostFile(FC + "/garbage.exe", "MZ not for this system");
    // Executable by its mode but not by its content, so this reaches the bad-format result, while
    // data.txt without execute bits stops at access denied.
    fs::permissions(FC + "/garbage.exe", static_cast<fs::perms>(0755));
    fs::create_directory(FC + "/folder");

    EXPECT_EQ(WinExec("C:\\missing.exe", ShowWindow::Normal), kErrorFileNotFound);
    // Without quotes the line splits at the blank, so the program is C:\no in the existing root
    // folder: file not found. Quoted, the next case names a file in the missing folder "no dir":
    // path not found.
    EXPECT_EQ(WinExec("C:\\no dir\\x.exe", ShowWindow::Normal), kErrorFileNotFound);
    EXPECT_EQ(WinExec("\"C:\\no dir\\x.exe\"", ShowWindow::Normal), kErrorPathNotFound);
    EXPECT_EQ(WinExec("C:\\garbage.exe", ShowWindow::Normal), kErrorBadFormat);
    EXPECT_EQ(WinExec("C:\\folder", ShowWindow::Normal), kErrorAccessDenied);
    EXPECT_EQ(WinExec("C:\\data.txt", ShowWindow::Normal), kErrorAccessDenied);
}

}  // namespace
