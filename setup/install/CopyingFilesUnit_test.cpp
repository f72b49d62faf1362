// The installation from the copying page to the completion page, per edition, on
// a medium built in the test: the installed tree against the manifest, the
// shortcuts on the desktop, and the installed solver finding words.
#include "setup/install/CopyingFilesUnit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/DesktopSteps.h"
#include "setup/install/SetupCompleteUnit.h"
#include "setup/install/testsupport/SetupFixture.h"
#include "setup/install/testsupport/SetupFormTestSupport.h"
#include "setup/wizard/CustomSetupUnit.h"
#include "setup/wizard/DestinationUnit.h"
#include "setup/wizard/FolderUnit.h"
#include "setup/wizard/SetupTypeUnit.h"
#include "setup/wizard/StartCopyingUnit.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace setuptest;

namespace {

// Drives the nested modal pages by polling: each step waits until its window is
// the one the user sees, then acts. The run paints (and so lets timers fire)
// while it copies, so a step never assumes that its window is already up.
class PageWalker : public QObject {
  public:
    struct Step {
        QWidget* const* window;  // the page the step waits for
        std::function<void()> act;
    };
    explicit PageWalker(std::vector<Step> steps) : FSteps(std::move(steps)) {}

    // Runs start (which opens the first page modally) and returns the steps done.
    size_t Run(const std::function<void()>& start) {
        Schedule();
        start();
        return FNext;
    }

  private:
    void Schedule() {
        QTimer::singleShot(5, this, [this] { Poll(); });
    }
    void Poll() {
        if (FNext >= FSteps.size()) return;
        QWidget* window = *FSteps[FNext].window;
        if (!window || !window->isVisible() || QApplication::activeModalWidget() != window) {
            if (++FPolls < 4000)
                Schedule();
            else
                ApplicationTerminate();  // stuck: end the pages so that the test reports
            return;
        }
        const auto act = FSteps[FNext++].act;
        Schedule();
        act();
    }

    std::vector<Step> FSteps;
    size_t FNext = 0;
    int FPolls = 0;
};

template <class T>
QWidget* const* Page(T*& form) {
    return reinterpret_cast<QWidget* const*>(&form);
}

struct Walk {
    const char* name;
    int edition;
    int setupType;  // German edition: 0 Typical, 1 Custom, 2 Compact
    const char* solverExe;
};

class CopyingFilesTest : public SetupFormTest {
  protected:
    void Prepare(int edition) {
        CreateForms(edition);
        const std::string medium = prefix.Scratch() + "/cd";
        BuildFixtureMedium(edition, medium, std::string(ZEMBLE_BIN_DIR) + "/tarvix");
        fs::create_directory_symlink(medium, platform::PrefixDir() + "/dosdevices/d:");
        SetInstallSourceDir("D:\\");
        SetSystem(true);
        setup::SetupState.TargetDrive = 'C';
    }

    void TearDown() override {
        SetInstallSourceDir({});
        SetupFormTest::TearDown();
    }

    // From the welcome page to the completion page's Finish, by the pages' buttons.
    void WalkAndInstall(const Walk& w) {
        std::vector<PageWalker::Step> steps = {{Page(frmMain), [] { frmMain->btnNext->click(); }}};
        if (w.edition == 7) {
            steps.push_back({Page(frmSetupType), [w] {
                                 frmSetupType->rgSetupType->Button(w.setupType)->click();
                                 frmSetupType->btnNext->click();
                             }});
            if (w.setupType == 1)
                steps.push_back({Page(frmCustomSetup), [] {
                                     // All three programs, the companions in other languages.
                                     frmCustomSetup->cdMainLanguageGenerator->setCurrentIndex(1);
                                     frmCustomSetup->cdMainLanguageDrawer->setCurrentIndex(2);
                                     frmCustomSetup->cbOnlineHelpLanguageSolver->setCurrentIndex(3);
                                     frmCustomSetup->btnNext->click();
                                 }});
        } else {
            steps.push_back({Page(frmDestination), [] { frmDestination->btnNext->click(); }});
        }
        steps.push_back({Page(frmFolder), [] { frmFolder->btnNext->click(); }});
        steps.push_back({Page(frmStartCopying), [] { frmStartCopying->btnNext->click(); }});
        steps.push_back({Page(frmComplete), [] { frmComplete->btnNext->click(); }});
        PageWalker walker(steps);
        EXPECT_EQ(walker.Run([] { frmMain->ShowModal(); }), steps.size());
        EXPECT_GE(terminations, 1);
    }

    std::string Host(const std::string& win) { return *platform::WindowsToHost(win); }

    // The English Solver alone into C:\Program Files\Crossword, its group in the
    // prefix's Programs folder (not in the current directory).
    void ChooseSolverOnly() {
        auto& s = setup::SetupState;
        s.InstallBuilder = s.InstallDrawer = false;
        s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = 9;
        s.TargetBaseDir = "C:\\Program Files\\";
        s.TargetFolder = "Crossword";
        s.StartMenuProgramsDir =
            platform::IncludeTrailingBackslash(setup::GetStartMenuProgramsDir());
        s.ProgramFolder = "Crossword";
    }

    testsupport::TempXdg xdg;
};

const Walk kWalks[] = {
    {"English", 9, 0, "tarvix.exe"},      {"Danish", 6, 0, "tarvix.exe"},
    {"Spanish", 10, 0, "Revodazo.exe"},   {"GermanTypical", 7, 0, "tarvix.exe"},
    {"GermanCustom", 7, 1, "tarvix.exe"}, {"GermanCompact", 7, 2, "tarvix.exe"},
};

}  // namespace

class CopyingFilesEdition : public CopyingFilesTest, public ::testing::WithParamInterface<Walk> {};

TEST_P(CopyingFilesEdition, WalkedInstallationMatchesTheManifestAndTheSolverFindsWords) {
    const Walk& w = GetParam();
    Prepare(w.edition);
    WalkAndInstall(w);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(frmCopyingFiles->ProgressBar1->value(), 100);
    const auto& s = setup::SetupState;
    if (w.edition == 7) {
        EXPECT_TRUE(s.InstallSolver && s.InstallBuilder && s.InstallDrawer);
        EXPECT_EQ(s.CompactSolver, w.setupType == 2);
        if (w.setupType == 1) {
            EXPECT_FALSE(s.BuilderLanguage == 7 && s.DrawerLanguage == 7);
        }
    }

    // The tree holds exactly the manifest's files for these choices, the log and
    // the uninstaller's records.
    const std::string target = frmCopyingFiles->Run().Folders().TargetDir;
    std::vector<std::string> expected = {"UnInst.inf", "UnInst.rec"};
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

    // The installed solver is the build's, under the manifest's name.
    const std::string solverDir = Host(target + "Tarvix");
    const std::string solver = solverDir + "/" + w.solverExe;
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

INSTANTIATE_TEST_SUITE_P(Editions, CopyingFilesEdition, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyingFilesTest, ACopyErrorEndsTheProgramAtOnceAndLaterActivationsDoNothing) {
    Prepare(9);
    ChooseSolverOnly();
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

TEST_F(CopyingFilesTest, WhatTheRunCouldNotDoIsToldBeforeTheCompletionPage) {
    // Another program holds the registry locked for the whole run: the files
    // are installed, the settings are not, and the user hears of it.
    Prepare(9);
    ChooseSolverOnly();
    platform::RegistryFaults faults;
    faults.locked = true;
    platform::ScopedRegistryFaults registryFaults(faults);
    // The completion page is ended as a terminating application ends it: its
    // Finish would tell the test's own event loops to quit, with status 3.
    PageWalker walker({{Page(frmComplete), [] { ApplicationTerminate(); }}});
    EXPECT_EQ(walker.Run([] { frmCopyingFiles->FormActivate(); }), 1u);
    registryFaults.Remove();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Setup is not complete");
    EXPECT_EQ(dialogs.shown[0].text,
              "Setup could not do everything:\n\n- The settings could not be saved in the "
              "registry: another program holds the registry locked\n\nThe programs are copied. "
              "Run Setup again when the fault is mended to complete the installation.");
    EXPECT_TRUE(setup::InstallationIncomplete());
    setup::SetInstallationIncomplete(false);
    EXPECT_TRUE(fs::exists(Host("C:\\Program Files\\Crossword\\Tarvix\\tarvix.exe")));
}
