// The installation from the copying page to the completion page, per edition, on
// a medium built in the test: the installed tree against the manifest, the
// shortcuts on the desktop, and the installed solver finding words.
#include "setup/install/CopyingFilesUnit.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Text.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/DesktopSteps.h"
#include "setup/install/SetupCompleteUnit.h"
#include "setup/testsupport/SetupFixture.h"
#include "setup/wizard/SetupFormTestSupport.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace setuptest;

namespace {

struct Choice {
    const char* name;
    int edition;
    bool suite;  // the German edition's three programs
    int builderLanguage, drawerLanguage, helpLanguage;
    bool compactSolver;
    const char* folder;  // the program folder page's default
    const char* solverExe;
};

class CopyingFilesTest : public SetupFormTest {
  protected:
    // The choices as the pages leave them in SetupState before the summary page's Next.
    void Choose(const Choice& c) {
        CreateForms(c.edition);
        auto& s = setup::SetupState;
        s.InstallSolver = true;
        s.InstallBuilder = s.InstallDrawer = c.suite;
        s.CompactSolver = c.compactSolver;
        s.SolverMainLanguage = s.SolverDictionaryLanguage = c.edition;
        s.SolverHelpLanguage = c.helpLanguage;
        s.BuilderLanguage = c.builderLanguage;
        s.DrawerLanguage = c.drawerLanguage;
        s.TargetDrive = 'C';
        s.TargetBaseDir = "C:\\Program Files\\";
        s.TargetFolder = "Crossword";
        s.ProgramFolder = platform::Utf8ToAnsi(c.folder);
        s.StartMenuProgramsDir =
            platform::IncludeTrailingBackslash(setup::GetStartMenuProgramsDir());

        const std::string medium = prefix.Scratch() + "/cd";
        BuildFixtureMedium(c.edition, medium, std::string(ZEMBLE_BIN_DIR) + "/tarvix");
        fs::create_directory_symlink(medium, platform::PrefixDir() + "/dosdevices/d:");
        SetInstallSourceDir("D:\\");
        SetSystem(true);
    }

    void TearDown() override {
        SetInstallSourceDir({});
        SetupFormTest::TearDown();
    }

    // The summary page's Next: the copying page appears without modality and its
    // activation installs; Finish on the completion page ends the program.
    void Install() {
        // The run paints while it copies, so a timer may fire before the completion
        // page is up: Finish is pressed once that page shows.
        bool completed = false;
        QTimer finish;
        QObject::connect(&finish, &QTimer::timeout, [&] {
            if (completed || !frmComplete->isVisible()) return;
            completed = true;
            frmComplete->btnNext->click();
        });
        finish.start(5);
        frmCopyingFiles->ShowAgain();
        finish.stop();
        EXPECT_TRUE(completed);
        EXPECT_GE(terminations, 1);
    }

    std::string Host(const std::string& win) { return *platform::WindowsToHost(win); }

    testsupport::TempXdg xdg;
};

const Choice kChoices[] = {
    {"English", 9, false, 9, 9, 9, false, "Crossword", "tarvix.exe"},
    {"Danish", 6, false, 6, 6, 6, false, "Deriz iz Iviza", "tarvix.exe"},
    {"Spanish", 10, false, 10, 10, 10, false, "Crucigrama", "Revodazo.exe"},
    {"GermanTypical", 7, true, 7, 7, 7, false, "Rätsel", "tarvix.exe"},
    {"GermanCustom", 7, true, 6, 10, 9, false, "Rätsel", "tarvix.exe"},
    {"EnglishCompact", 9, false, 9, 9, 9, true, "Crossword", "tarvix.exe"},
};

}  // namespace

class CopyingFilesEdition : public CopyingFilesTest,
                            public ::testing::WithParamInterface<Choice> {};

TEST_P(CopyingFilesEdition, InstallsTheManifestAndTheSolverFindsWords) {
    const Choice& c = GetParam();
    Choose(c);
    Install();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(frmCopyingFiles->ProgressBar1->value(), 100);

    // The tree holds exactly the manifest's files for these choices and the log.
    const auto& s = setup::SetupState;
    const std::string target = "C:\\Program Files\\Crossword\\";
    std::vector<std::string> expected = {"UnInst.inf"};
    for (const auto& file : ExpectedInstalledFiles(s, "D:\\")) {
        std::string rel = platform::AnsiToUtf8(file.substr(target.size()));
        std::replace(rel.begin(), rel.end(), '\\', '/');
        expected.push_back(rel);
    }
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(ListFiles(Host(target)), expected);

    // The program shortcut is a link file in the group on the desktop.
    const std::string group = frmCopyingFiles->Run().GroupDir();
    EXPECT_TRUE(fs::is_regular_file(
        Host(setup::SolverProgramShortcut(s, frmCopyingFiles->Run().Folders(), group).linkFile)));

    // The installed solver is the build's, under the manifest's name, and runs.
    const std::string solverDir = Host(target + "Tarvix");
    const std::string solver = solverDir + "/" + c.solverExe;
    EXPECT_EQ(fs::file_size(solver), fs::file_size(std::string(ZEMBLE_BIN_DIR) + "/tarvix"));
    EXPECT_NE(fs::status(solver).permissions() & fs::perms::owner_exec, fs::perms::none);
    // Its search, beside it, opens the dictionary the setup chose: beside itself,
    // or for a compact Solver through the recorded source on the medium.
    fs::copy_file(std::string(ZEMBLE_BIN_DIR) + "/tarvix-search", solverDir + "/tarvix-search");
    const auto run = testsupport::RunProgram({solverDir + "/tarvix-search", "C?T"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("CAT\nCOT\nCUT\n"), std::string::npos) << run.output;
    EXPECT_EQ(shared::ReadProductString("Tarvix", "InstallDir", "Path"), "D:\\");
}

INSTANTIATE_TEST_SUITE_P(Editions, CopyingFilesEdition, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyingFilesTest, ACopyErrorEndsTheProgramAtOnceAndLaterActivationsDoNothing) {
    Choose(kChoices[0]);
    fs::remove(prefix.Scratch() + "/cd/Tarvix.chm");
    frmCopyingFiles->FormActivate();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Warning");
    EXPECT_EQ(dialogs.shown[0].text,
              "Setup has to stop. Unfortunately it is not possible to copy from D:\\Tarvix.chm to "
              "C:\\Program Files\\Crossword\\Tarvix\\Tarvix.chm.");
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_TRUE(frmCopyingFiles->InstallStarted());
    EXPECT_FALSE(fs::exists(Host("C:\\Program Files\\Crossword\\Tarvix\\Tarvix.chm")));
    // A later activation (a window closing over the page) installs nothing more.
    frmCopyingFiles->FormActivate();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}
