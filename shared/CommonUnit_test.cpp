/*
 * Exercises the shared unit's language codes, help file choice, version test, command parsing and
 * help start. Tests write registry values or a version record, call the unit, and compare its
 * answer or the program starts that the fixture captured. The unit holds language codes and the
 * application help file between calls, so the fixture resets both around each test. A test that
 * wants a start to fail must queue the result in FResults before the call.
 */
#include "shared/CommonUnit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "platform/testsupport/TempPrefix.h"
#include "shared/ComRegUnit.h"

namespace {

using platform::RootKey;
using platform::ShowWindow;
using platform::TRegistry;

struct Start {
    std::vector<std::string> argv;
    ShowWindow show;
};

// A fresh machine per test, with every program start captured instead of run.
class CommonUnitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        shared::ResetLanguageCodes();
        shared::SetApplicationHelpFile("");
        // The lambda holds this, so it must not outlive the fixture; TearDown puts an empty
        // starter in its place.
        platform::SetProcessStarter([this](const std::vector<std::string>& argv, ShowWindow show) {
            FStarts.push_back({argv, show});
            // Results are used up from the front, one per start, and an empty queue means success.
            // One queued kErrorFileNotFound therefore fails the first start and lets the second
            // work.
            int result = FResults.empty() ? platform::kWinExecOk : FResults.front();
            if (!FResults.empty()) FResults.erase(FResults.begin());
            return result;
        });
    }
    void TearDown() override {
        platform::SetProcessStarter({});
        shared::ResetLanguageCodes();
        shared::SetApplicationHelpFile("");
    }

    // An ASSERT in here only leaves this helper: the calling test goes on after a failure. The
    // empty value name stands for the key's default value.
    static void SetClassesDefault(const std::string& key, const std::string& value) {
        TRegistry reg(RootKey::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString("", value);
    }
    // Two links, as Windows keeps them: the extension names a class, and the class holds the open
    // command.
    static void RegisterChm(const std::string& command) {
        SetClassesDefault(".chm", "chm.file");
        SetClassesDefault("chm.file\\shell\\open\\command", command);
    }
    // A machine without a viewer for ".chm" files: a new store registers xchm when
    // this machine has it.
    static void ForgetChmViewer() {
        TRegistry reg(RootKey::ClassesRoot);
        reg.DeleteKey(".chm");
        reg.DeleteKey("chm.file");
    }
    // Platform Windows 4.10 makes IsWin2000OrLater false, which sends ShowHelp to the viewer first
    // instead of the registered command.
    static void SetWindows98() {
        ASSERT_TRUE(platform::SetVersionRecord({platform::kPlatformWin32Windows, 4, 10}).Ok());
    }
    // The placeholder text makes a path without a host form fail the argv comparison visibly.
    static std::string Host(const std::string& winPath) {
        return platform::WindowsToHost(winPath).value_or("<no host path>");
    }

    // Constructed before SetUp and destroyed after TearDown, so both resets run while the prefix
    // exists.
    testsupport::TempPrefix FPrefix;
    std::vector<Start> FStarts;
    std::vector<int> FResults;  // what the captured starts return, in order
};

// The codes are taken in the order main, help, dictionary, and the first one missing leaves itself
// and those after it at 9. With help missing, main stays 6 but the dictionary is 9, although 10
// was written.
TEST_F(CommonUnitTest, LanguageCodesStopAtTheFirstMissingValue) {
    struct Case {
        std::optional<int> main, help, dict;
        // Writes the main code as text; the wrong type counts as missing, so all three come out as
        // 9.
        bool mainAsString;
        int wantMain, wantHelp, wantDict;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, false, 9, 9, 9},
        {6, 7, 10, false, 6, 7, 10},
        {std::nullopt, 7, 10, false, 9, 9, 9},
        {6, std::nullopt, 10, false, 6, 9, 9},
        {29, 29, 29, false, 29, 29, 29},
        {6, 7, 10, true, 9, 9, 9},  // a string where an integer belongs
    };
    for (const Case& c : cases) {
        TRegistry reg(RootKey::LocalMachine);
        // Clears what the previous case wrote. Without this the third case, which has no main
        // value, would find the 6 of the second.
        reg.DeleteKey("SOFTWARE\\CrossWord Zemble");
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\CrossWord Zemble\\Tarvix\\Language", true));
        if (c.main) {
            if (c.mainAsString)
                reg.WriteString("MainLanguage", std::to_string(*c.main));
            else
                reg.WriteInteger("MainLanguage", *c.main);
        }
        if (c.help) reg.WriteInteger("HelpLanguage", *c.help);
        if (c.dict) reg.WriteInteger("DictionaryLanguage", *c.dict);

        // The unit keeps the codes it has read, so each case needs a reset before its values are
        // seen.
        shared::ResetLanguageCodes();
        EXPECT_EQ(shared::GetMainLanguage(), c.wantMain);
        EXPECT_EQ(shared::GetHelpLanguage(), c.wantHelp);
        EXPECT_EQ(shared::GetDictionaryLanguage(), c.wantDict);
    }

    // Without the Language key at all.
    TRegistry(RootKey::LocalMachine).DeleteKey("SOFTWARE\\CrossWord Zemble");
    shared::ResetLanguageCodes();
    // The dictionary code is asked for first here, so the default must not depend on
    // GetMainLanguage having run.
    EXPECT_EQ(shared::GetDictionaryLanguage(), 9);
    EXPECT_EQ(shared::GetMainLanguage(), 9);
}

TEST_F(CommonUnitTest, DictionaryLanguageIsSetInMemoryOnly) {
    shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", 7);
    shared::WriteProductInteger("Tarvix", "Language", "HelpLanguage", 7);
    shared::WriteProductInteger("Tarvix", "Language", "DictionaryLanguage", 7);
    // Comes before the set on purpose: the codes are already read from the registry when 6
    // replaces the dictionary's 7.
    EXPECT_EQ(shared::GetMainLanguage(), 7);
    shared::SetDictionaryLanguage(6);
    EXPECT_EQ(shared::GetDictionaryLanguage(), 6);
    EXPECT_EQ(shared::GetMainLanguage(), 7);  // no second read replaces it
    // Goes to the registry itself, where the 7 must have survived the change in memory.
    EXPECT_EQ(shared::ReadProductInteger("Tarvix", "Language", "DictionaryLanguage",
                                         shared::kSolverNotFound),
              7);
}

TEST_F(CommonUnitTest, HelpFileOfEachLanguage) {
    EXPECT_EQ(shared::HelpFileName(6), "Rizov.chm");
    EXPECT_EQ(shared::HelpFileName(7), "Riredez.chm");
    EXPECT_EQ(shared::HelpFileName(10), "Revodazo.chm");
    for (int other : {9, 29, 0, -1}) EXPECT_EQ(shared::HelpFileName(other), "Tarvix.chm");
}

TEST_F(CommonUnitTest, ProgramDirIsTheModuleFolder) {
    const std::string dir = shared::GetProgramDir();
    const std::string exe = platform::GetModuleFileName();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    // A find from the end limited to position 0 is a prefix test: the module path must begin with
    // the folder.
    EXPECT_EQ(exe.rfind(dir, 0), 0u);
    // No further backslash may follow, or dir would be a parent folder: for C:\\a\\b.exe, "C:\\"
    // would leave "a\\b.exe" and fail.
    EXPECT_EQ(exe.find('\\', dir.size()), std::string::npos);
}

TEST_F(CommonUnitTest, Win2000OrLaterFromTheVersionRecord) {
    EXPECT_TRUE(shared::IsWin2000OrLater());  // the default record: NT 5.1
    struct Case {
        platform::OsVersion version;
        bool want;
    };
    // Each row is platform, major, minor. Within platform 2 the major version decides, 4 against
    // 5; platform 3 passes even with major 1, and platform 1 fails.
    for (const Case& c : std::vector<Case>{{{1, 4, 0}, false},
                                           {{1, 4, 10}, false},
                                           {{2, 4, 0}, false},
                                           {{2, 5, 0}, true},
                                           {{2, 6, 1}, true},
                                           {{3, 1, 0}, true}}) {
        ASSERT_TRUE(platform::SetVersionRecord(c.version).Ok());
        EXPECT_EQ(shared::IsWin2000OrLater(), c.want)
            << c.version.platformId << " " << c.version.major;
    }
    // The last record gave true, so the false below comes from the unreadable text and not from an
    // older answer.
    testsupport::WriteHostFile(FPrefix.Path() + "/version", "garbage");
    EXPECT_FALSE(shared::IsWin2000OrLater());
}

TEST_F(CommonUnitTest, FirstWordAndDropFirstWord) {
    // Leading spaces and quotes are skipped, then the word runs to the next space or quote. A
    // space ends it even inside quotes, hence "C:\\Program". A word that reaches the end of the
    // line without such an end gives an empty result.
    const std::vector<std::pair<std::string, std::string>> firstWords = {
        {"\"C:\\Windows\\hh.exe\" \"%1\"", "C:\\Windows\\hh.exe"},
        {"C:\\Windows\\hh.exe %1", "C:\\Windows\\hh.exe"},
        {"  \"\"hh.exe\"", "hh.exe"},
        {"\"C:\\Program Files\\hh.exe\" %1", "C:\\Program"},
        {"C:\\Windows\\hh.exe", ""},  // ends while collecting: no viewer
        {"   ", ""},
        {"", ""},
    };
    for (const auto& [line, want] : firstWords)
        EXPECT_EQ(shared::FirstWordOfCommand(line), want) << line;

    // Cuts through the first space and no further: "a  b" keeps its second space, and " lead"
    // loses only an empty first word.
    EXPECT_EQ(shared::DropFirstWord("start hh.exe C:\\x.chm"), "hh.exe C:\\x.chm");
    EXPECT_EQ(shared::DropFirstWord("word"), "");
    EXPECT_EQ(shared::DropFirstWord(" lead"), "lead");
    EXPECT_EQ(shared::DropFirstWord("a  b"), " b");
}

TEST_F(CommonUnitTest, FindChmViewerFollowsTheClassKey) {
    ForgetChmViewer();
    EXPECT_EQ(shared::FindChmViewer(), "");
    SetClassesDefault(".chm", "Help.File");
    EXPECT_EQ(shared::FindChmViewer(), "");  // the class has no command
    // The class was registered as "Help.File" and its command is under "help.file": the lookup
    // must ignore case.
    SetClassesDefault("help.file\\Shell\\Open\\Command", "\"Z:\\usr\\bin\\xchm\" \"%1\"");
    EXPECT_EQ(shared::FindChmViewer(), "Z:\\usr\\bin\\xchm");
    // The path alone has no space or quote after it, so no first word is found and there is no
    // viewer.
    SetClassesDefault("help.file\\Shell\\Open\\Command", "Z:\\usr\\bin\\xchm");
    EXPECT_EQ(shared::FindChmViewer(), "");
}

TEST_F(CommonUnitTest, RunChmCommandKeepsThePathOneArgument) {
    RegisterChm("\"Z:\\usr\\bin\\xchm\" --page=%1 \"%1\"");
    // Spaces, a quote and shell characters in one path: it must arrive inside a single argument,
    // neither split nor interpreted. As a network path it is also passed on unchanged, not turned
    // into a host path.
    const std::string path = "\\\\server\\help dir\\a\"b; rm -rf ~ & x.chm";
    shared::RunChmCommand(path);
    ASSERT_EQ(FStarts.size(), 1u);
    // Only the first %1 is replaced; the quoted second one reaches the viewer literally.
    EXPECT_EQ(FStarts[0].argv, (std::vector<std::string>{"/usr/bin/xchm", "--page=" + path, "%1"}));
    EXPECT_EQ(FStarts[0].show, ShowWindow::Maximized);

    // A drive path reaches the viewer as the host path of that file.
    FStarts.clear();
    RegisterChm("\"Z:\\usr\\bin\\xchm\" \"%1\"");
    shared::RunChmCommand("C:\\Program Files\\Tarvix\\Tarvix.chm");
    ASSERT_EQ(FStarts.size(), 1u);
    EXPECT_EQ(
        FStarts[0].argv,
        (std::vector<std::string>{"/usr/bin/xchm", Host("C:\\Program Files\\Tarvix\\Tarvix.chm")}));
}

TEST_F(CommonUnitTest, RunChmCommandWithoutACommandStartsNothing) {
    // Two ways to have no command: no registration at all, then a class whose command is empty.
    // One check at the end covers both calls.
    ForgetChmViewer();
    shared::RunChmCommand("C:\\x.chm");
    RegisterChm("");
    shared::RunChmCommand("C:\\x.chm");
    EXPECT_TRUE(FStarts.empty());
}

TEST_F(CommonUnitTest, ShowHelpOnWin2000OpensTheApplicationHelpFile) {
    // No version record is set, so the default NT 5.1 applies: the registered command runs,
    // maximized, with the application's help file.
    RegisterChm("\"Z:\\usr\\bin\\xchm\" \"%1\"");
    shared::SetApplicationHelpFile("C:\\Tarvix\\Riredez.chm");
    shared::ShowHelp();
    ASSERT_EQ(FStarts.size(), 1u);
    EXPECT_EQ(FStarts[0].argv,
              (std::vector<std::string>{"/usr/bin/xchm", Host("C:\\Tarvix\\Riredez.chm")}));
    EXPECT_EQ(FStarts[0].show, ShowWindow::Maximized);
}

TEST_F(CommonUnitTest, ShowHelpOnWin98StartsTheViewerWithTheLanguagesFile) {
    SetWindows98();
    RegisterChm("\"Z:\\usr\\bin\\xchm\" \"%1\"");
    // Main language 6 selects Rizov.chm, looked for in the program folder. The hidden window tells
    // this route from the registered command, which starts maximized.
    shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", 6);
    shared::ShowHelp();
    ASSERT_EQ(FStarts.size(), 1u);
    EXPECT_EQ(FStarts[0].argv, (std::vector<std::string>{
                                   "/usr/bin/xchm", Host(shared::GetProgramDir() + "Rizov.chm")}));
    EXPECT_EQ(FStarts[0].show, ShowWindow::Hide);
}

TEST_F(CommonUnitTest, ShowHelpOnWin98FallsBackStepByStep) {
    SetWindows98();
    RegisterChm("\"Z:\\usr\\bin\\xchm\" \"%1\"");
    // No language is written in this test, so the main code is 9 and the file is Tarvix.chm.
    const std::vector<std::string> viewerArgv = {"/usr/bin/xchm",
                                                 Host(shared::GetProgramDir() + "Tarvix.chm")};
    // The last resort takes the file from the current directory, not from the program folder, so
    // the two argument lists name different places.
    const std::vector<std::string> fallbackArgv = {
        "/usr/bin/xchm",
        Host(platform::IncludeTrailingBackslash(platform::GetCurrentDirectory()) + "Tarvix.chm")};

    // The first start fails, the one without "start" works.
    FResults = {platform::kErrorFileNotFound};
    shared::ShowHelp();
    ASSERT_EQ(FStarts.size(), 2u);
    EXPECT_EQ(FStarts[1].argv, viewerArgv);
    EXPECT_EQ(FStarts[1].show, ShowWindow::Hide);

    // Both fail: the registered command opens the file from the current directory.
    FStarts.clear();
    // Two failures for the two viewer starts; the third start finds the queue empty and succeeds.
    FResults = {platform::kErrorFileNotFound, platform::kErrorFileNotFound};
    shared::ShowHelp();
    ASSERT_EQ(FStarts.size(), 3u);
    EXPECT_EQ(FStarts[2].argv, fallbackArgv);
    EXPECT_EQ(FStarts[2].show, ShowWindow::Maximized);

    // A command of a bare program path gives no viewer: straight to the fallback.
    FStarts.clear();
    // The command has no %1 either, so the fallback starts the program with no file argument.
    SetClassesDefault("chm.file\\shell\\open\\command", "Z:\\usr\\bin\\xchm");
    shared::ShowHelp();
    ASSERT_EQ(FStarts.size(), 1u);
    EXPECT_EQ(FStarts[0].argv, std::vector<std::string>{"/usr/bin/xchm"});
    EXPECT_EQ(FStarts[0].show, ShowWindow::Maximized);
}

TEST_F(CommonUnitTest, ShowHelpWithNothingRegisteredOpensNothing) {
    ForgetChmViewer();
    // Runs both sides of the version choice, Windows 4.10 and then NT 5.0; neither may start
    // anything.
    SetWindows98();
    shared::ShowHelp();
    ASSERT_TRUE(platform::SetVersionRecord({platform::kPlatformWin32NT, 5, 0}).Ok());
    shared::ShowHelp();
    EXPECT_TRUE(FStarts.empty());
}

}  // namespace
