/*
 * Writes desktop entries for Windows-style shortcuts and uninstallers and checks that the program
 * and arguments survive the trip. The quoting test compares strings alone. The other tests share a
 * fixture that supplies a temporary prefix and an argument-dumping program; most of them write an
 * entry, read its text back, validate it and launch it. The launched program reports through a
 * file named in ARGDUMP_OUT, which SetUp must export before Launch runs. Where the desktop tools
 * are not installed, the validation and launch steps are skipped and the text checks still count.
 */
#include "platform/DesktopEntry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

TEST(ExecQuoting, ReservedCharactersAreQuotedAndEscaped) {
    struct Case {
        const char* in;
        const char* argument;  // after the quoting rule
        const char* value;     // as written to the file
    };
    // Two layers of escaping are applied in turn. For /$HOME the quoting rule adds quotes and one
    // backslash before the dollar sign, then the file's string escaping doubles that backslash. A
    // single backslash in the input thus ends as four. A percent sign is doubled but needs no
    // quotes, and an empty argument becomes a pair of quotes so that it is not lost.
    const Case cases[] = {
        {"/usr/bin/xchm", "/usr/bin/xchm", "/usr/bin/xchm"},
        {"/a b/c", "\"/a b/c\"", "\"/a b/c\""},
        {"/x;y", "\"/x;y\"", "\"/x;y\""},
        {"/100%", "/100%%", "/100%%"},
        {"/a \"q\"", "\"/a \\\"q\\\"\"", "\"/a \\\\\"q\\\\\"\""},
        {"/$HOME", "\"/\\$HOME\"", "\"/\\\\$HOME\""},
        {"/`id`", "\"/\\`id\\`\"", "\"/\\\\`id\\\\`\""},
        {"C:\\x", "\"C:\\\\x\"", "\"C:\\\\\\\\x\""},
        {"/(a),b", "\"/(a),b\"", "\"/(a),b\""},
        {"", "\"\"", "\"\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteExecArgument(c.in), c.argument) << c.in;
        EXPECT_EQ(ExecValue({"/p", c.in}), std::string("/p ") + c.value) << c.in;
    }
    // A line break, a byte that is not valid UTF-8 and an empty argument list each yield no value
    // at all, rather than a damaged Exec line.
    EXPECT_FALSE(ExecValue({"/p", "a\nb"}));
    EXPECT_FALSE(ExecValue({"/p", "\xff"}));
    EXPECT_FALSE(ExecValue({}));
}

// Real entries, read back by the desktop's own tools: desktop-file-validate for
// the syntax, and gio, which starts an entry as a desktop does, for the
// arguments that arrive.
class DesktopEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path exe = fs::canonical("/proc/self/exe");
        // The helper is found relative to the test binary, two levels up: /b/tests/run leads to
        // /b/testprograms/argdump.
        FArgdump = (exe.parent_path().parent_path() / "testprograms" / "argdump").string();
        ASSERT_TRUE(fs::exists(FArgdump)) << FArgdump;
        FC = PrefixDir() + "/drive_c";
        fs::create_directories(FC + "/Start/Group");
        FOut = FTemp.Scratch() + "/argv.txt";
        // The variable is inherited through gio by the program it starts, so no extra argument is
        // needed that would disturb the vector under test.
        setenv("ARGDUMP_OUT", FOut.c_str(), 1);
    }
    // The environment belongs to the whole process, so the variable would otherwise reach later
    // tests.
    void TearDown() override { unsetenv("ARGDUMP_OUT"); }

    // Does nothing when the validator is not installed. A warning passes as long as the exit code
    // is zero and the output lacks the word "error".
    void Validate(const std::string& file) {
        const std::string validate = testsupport::FindProgram("desktop-file-validate");
        if (validate.empty()) return;
        const auto run = testsupport::RunProgram({validate, file});
        EXPECT_EQ(run.exitCode, 0) << run.output << testsupport::ReadHostFile(file);
        EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
    }

    // The argument vector gio starts for the entry, or empty without gio.
    std::vector<std::string> Launch(const std::string& entry) {
        const std::string gio = testsupport::FindProgram("gio");
        if (gio.empty()) return {};
        const auto run = testsupport::RunProgram({gio, "launch", entry});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // The program may still be starting when gio returns, so this polls for its output for up
        // to 500 times 10 ms, about five seconds.
        for (int i = 0; i < 500 && !fs::exists(FOut); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::istringstream in(testsupport::ReadHostFile(FOut));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The next Launch waits for this file to appear, so an old one would be taken for its
        // result.
        fs::remove(FOut);
        return lines;
    }

    // Both are constructed before SetUp and destroyed after TearDown, so the fixture's paths stay
    // usable throughout a test.
    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    std::string FArgdump, FC, FOut;
};

// Windows names may hold ; % ( ) , $ ` ' & # and blanks: all must arrive as one word.
const char* const kNasty = "Zemble; 100% (x), $HOME `id` 'q' & #~";

TEST_F(DesktopEntryTest, ProgramStartsDirectlyWithItsFolderAsOneArgument) {
    // GLib will not load an entry whose program path holds "%%" (it looks for the
    // program before expanding field codes), so this folder has all but "%".
    const std::string folder = "Zemble; (x), $HOME `id` 'q' & #~";
    const std::string dir = FC + "/Program Files/" + folder;
    fs::create_directories(dir);
    fs::copy_file(FArgdump, dir + "/argdump");
    const std::string win = "C:\\Program Files\\" + folder + "\\";

    ASSERT_TRUE(WriteShortcutEntry("C:\\Start\\Group\\Arg Dump.lnk", win + "argdump",
                                   "Dumps its arguments", win)
                    .Ok());
    // Writing takes the link's Windows path, while the lookup takes its host path; both must
    // arrive at the same entry file.
    const std::string entry = ShortcutEntryFile(FC + "/Start/Group/Arg Dump.lnk");
    ASSERT_TRUE(fs::exists(entry));
    // rfind with position 0 matches only at the start, which makes this a prefix test.
    EXPECT_EQ(entry.rfind(FXdg.DataHome() + "/applications/crossword-zemble-", 0), 0u);
    const std::string text = testsupport::ReadHostFile(entry);
    // The line breaks on both sides make the search match a whole line, not part of another key or
    // a longer value.
    EXPECT_NE(text.find("\nName=Arg Dump\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nComment=Dumps its arguments\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPath=" + dir + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Categories=" + GroupCategory(FC + "/Start/Group") + ";"),
              std::string::npos);
    Validate(entry);

    const auto argv = Launch(entry);
    if (!argv.empty()) {
        EXPECT_EQ(argv, (std::vector<std::string>{dir + "/argdump"}));
    }

    EXPECT_EQ(LinkOfShortcutEntry(entry), FC + "/Start/Group/Arg Dump.lnk");
    // A trailing slash on the folder makes no difference, and the parent folder does not report
    // entries of its subfolders.
    EXPECT_EQ(ShortcutEntriesInFolder(FC + "/Start/Group/"), std::vector<std::string>{entry});
    EXPECT_TRUE(ShortcutEntriesInFolder(FC + "/Start").empty());
}

TEST_F(DesktopEntryTest, ProgramInAFolderWithPercentStartsThroughItsLauncher) {
    // "%" in the program's own path: GLib would look for ".../100%% sure/argdump".
    const std::string dir = FC + "/Program Files/100% sure";
    fs::create_directories(dir);
    fs::copy_file(FArgdump, dir + "/argdump");
    const std::string win = "C:\\Program Files\\100% sure\\";
    ASSERT_TRUE(WriteShortcutEntry("C:\\Start\\Group\\Sure.lnk", win + "argdump", "", win).Ok());
    const std::string entry = ShortcutEntryFile(FC + "/Start/Group/Sure.lnk");
    // The program is reached through a symbolic link in a folder belonging to the entry. Exec
    // names that link, while Path keeps the real folder with its single percent sign, since field
    // codes apply to Exec only.
    const std::string launcher = *LauncherFolderOf(entry) + "/argdump";
    EXPECT_EQ(fs::read_symlink(launcher), dir + "/argdump");
    const std::string text = testsupport::ReadHostFile(entry);
    EXPECT_NE(text.find("\nExec=" + launcher + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nPath=" + dir + "\n"), std::string::npos) << text;
    Validate(entry);
    const auto argv = Launch(entry);
    if (!argv.empty()) {
        ASSERT_EQ(argv.size(), 1u);
        // The program may see the link's path as its own name, so both sides are resolved before
        // comparing.
        EXPECT_EQ(fs::canonical(argv[0]), fs::canonical(dir + "/argdump"));
    }

    // The same entry for a program without "%" needs no launcher: it goes.
    fs::create_directories(FC + "/Program Files/plain");
    fs::copy_file(FArgdump, FC + "/Program Files/plain/argdump");
    // The same link name gives the same entry file, so this rewrites the entry above.
    ASSERT_TRUE(WriteShortcutEntry("C:\\Start\\Group\\Sure.lnk",
                                   "C:\\Program Files\\plain\\argdump", "", "")
                    .Ok());
    EXPECT_FALSE(fs::exists(*LauncherFolderOf(entry)));
}

TEST_F(DesktopEntryTest, UninstallEntryStartsTheUninstallerOfItsFolder) {
    const std::string dir = FC + "/Program Files/Zemble 50%";
    fs::create_directories(dir);
    fs::copy_file(FArgdump, dir + "/UnInst.exe");
    ASSERT_TRUE(
        WriteUninstallEntry("C:\\Start\\Group", "Uninstall", "C:\\Program Files\\Zemble 50%").Ok());
    // The entry is found by install folder, not by link. It therefore has no link to report and is
    // absent from the folder's shortcuts, although it carries the group's category.
    const std::string entry = UninstallEntryFile(dir);
    EXPECT_EQ(InstallFolderOfUninstallEntry(entry), dir);
    EXPECT_FALSE(LinkOfShortcutEntry(entry).has_value());
    EXPECT_TRUE(ShortcutEntriesInFolder(FC + "/Start/Group").empty()) << "no link of its own";
    const std::string text = testsupport::ReadHostFile(entry);
    EXPECT_NE(text.find("\nName=Uninstall\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Categories=" + GroupCategory(FC + "/Start/Group") + ";"),
              std::string::npos);
    Validate(entry);
    const auto argv = Launch(entry);
    if (!argv.empty()) {
        ASSERT_EQ(argv.size(), 1u);
        EXPECT_EQ(fs::canonical(argv[0]), fs::canonical(dir + "/UnInst.exe"));
    }
    const std::string name = entry.substr(entry.find_last_of('/') + 1);
    EXPECT_EQ(OurDesktopFile(name), entry);
    // An accepted name has the prefix, 16 hexadecimal digits and the .desktop ending. The first
    // one here ends its digits in g; the others contain a slash or have another prefix or ending.
    for (const char* bad : {"crossword-zemble-0123456789abcdeg.desktop", "../x.desktop",
                            "crossword-zemble-0123456789abcdef.desktop/..", "other.menu",
                            "crossword-zemble-0123456789abcdef.conf"})
        EXPECT_FALSE(OurDesktopFile(bad)) << bad;
    // Removing the launcher must not follow its link: the uninstaller itself stays.
    RemoveLauncher(*LauncherFolderOf(entry));
    EXPECT_FALSE(fs::exists(*LauncherFolderOf(entry)));
    EXPECT_TRUE(fs::exists(dir + "/UnInst.exe"));
}

TEST_F(DesktopEntryTest, HelpFileOpensThroughTheRegisteredViewer) {
    fs::create_directories(FC + "/viewer");
    fs::copy_file(FArgdump, FC + "/viewer/argdump");
    {
        TRegistry reg(RootKey::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(".chm", true));
        reg.WriteString("", "chm.file");
        // The leading backslash starts again at the root key instead of below .chm, which is still
        // open.
        ASSERT_TRUE(reg.OpenKey("\\chm.file\\shell\\open\\command", true));
        reg.WriteString("", "\"C:\\viewer\\argdump\" \"%1\"");
    }
    // Here the percent sign is in an argument, not in the program's path, so it can be doubled in
    // Exec and arrives as one.
    const std::string win = std::string("C:\\") + kNasty + "\\Tarvix.chm";
    // Help links are made before the help file is copied; the entry does not care.
    ASSERT_TRUE(WriteShortcutEntry("C:\\Start\\Group\\Help for the Tarvix.lnk", win,
                                   "Help for the Tarvix", "C:\\")
                    .Ok());
    const std::string entry = ShortcutEntryFile(FC + "/Start/Group/Help for the Tarvix.lnk");
    const std::string text = testsupport::ReadHostFile(entry);
    EXPECT_EQ(text.find("Comment="), std::string::npos) << "a description equal to the name";
    Validate(entry);
    const auto argv = Launch(entry);
    if (!argv.empty()) {
        EXPECT_EQ(argv, (std::vector<std::string>{FC + "/viewer/argdump",
                                                  FC + "/" + kNasty + "/Tarvix.chm"}));
    }
}

TEST_F(DesktopEntryTest, UnregisteredDocumentsFallBackToXdgOpen) {
    {
        TRegistry reg(RootKey::ClassesRoot);
        reg.DeleteKey(".chm");
    }
    const auto argv = OpenCommandFor("C:\\a b\\Help.chm");
    ASSERT_TRUE(argv);
    EXPECT_EQ(*argv, (std::vector<std::string>{"xdg-open", FC + "/a b/Help.chm"}));
    // The extension is matched without regard to case, so a program runs directly and keeps its
    // spelling. A network path has no place in the prefix and gives no command.
    EXPECT_EQ(OpenCommandFor("C:\\x\\Tarvix.EXE"),
              (std::vector<std::string>{FC + "/x/Tarvix.EXE"}));
    EXPECT_FALSE(OpenCommandFor("\\\\server\\share\\x.exe"));
    ASSERT_TRUE(WriteShortcutEntry("C:\\Start\\Group\\Doc.lnk", "C:\\a b\\Help.chm", "", "").Ok());
    const std::string text =
        testsupport::ReadHostFile(ShortcutEntryFile(FC + "/Start/Group/Doc.lnk"));
    EXPECT_NE(text.find("\nTryExec=xdg-open\n"), std::string::npos) << text;
    // An empty working folder leaves the Path key out.
    EXPECT_EQ(text.find("\nPath="), std::string::npos) << text;
}

}  // namespace
