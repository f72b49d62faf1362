// The installation run meeting each injected fault of the platform: a copy error
// (a FIFO on the medium among them) ends the program at once with what was done
// so far; a log that cannot be opened (a link planted in its place among them),
// and a registry that is locked or damaged, do not stop the run, and the user is
// told what is missing before the completion page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/install/InstallRun.h"
#include "setup/install/testsupport/SetupFixture.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace setup;

namespace {

class Page : public InstallPage {
  public:
    void Repaint() override {}
    void SetProgress(int) override {}
    void KeepPainting() override {}
    void ShowCopyError(const std::string& source, const std::string& target) override {
        copyErrors.push_back(source + " -> " + target);
    }
    int AskYesNo(const std::string&) override { return 6; }
    void ReportProblems(const InstallProblems& p) override { problems = p.Lines(); }
    void ShowComplete() override { ++completes; }

    int completes = 0;
    std::vector<std::string> copyErrors;
    std::vector<std::string> problems;
};

const std::string kTarget = "C:\\Program Files\\Crossword\\";

class InstallFaultsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string t = (fs::temp_directory_path() / "zemble-faults-medium-XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        FMediumRoot = t;
        setuptest::BuildFixtureMedium(9, FMediumRoot + "/medium");
    }
    static void TearDownTestSuite() { fs::remove_all(FMediumRoot); }
    void TearDown() override {}

    // The English edition: the Solver alone into C:\Program Files\Crossword.
    TSetupState State() {
        fs::create_directory_symlink(FMediumRoot + "/medium",
                                     platform::PrefixDir() + "/dosdevices/d:");
        TSetupState s;
        s.SetupLanguage = 9;
        s.InstallBuilder = s.InstallDrawer = false;
        s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = 9;
        s.BuilderLanguage = s.DrawerLanguage = 9;
        s.TargetBaseDir = "C:\\Program Files\\";
        s.TargetFolder = "Crossword";
        s.ProgramFolder = "Crossword";
        s.StartMenuProgramsDir = platform::IncludeTrailingBackslash(GetStartMenuProgramsDir());
        SetupState = s;
        return s;
    }
    // True when the run ended the program at once.
    bool Run() {
        const TSetupState s = State();
        return FRun.Activate(s, "D:\\") == RunEnd::EndedAtOnce;
    }
    bool Exists(const std::string& win) { return fs::exists(*platform::WindowsToHost(win)); }

    static inline std::string FMediumRoot;
    testsupport::TempPrefix FTemp;
    Page FPage;
    setuptest::RecordingServices FServices;
    InstallRun FRun{FPage, FServices};
};

}  // namespace

TEST_F(InstallFaultsTest, CopyFaultsShowTheCopyErrorAndEndAtOnce) {
    enum class Kind { CopyFails, ReadOnlyTarget, DiskFull, FolderNotMade };
    for (Kind kind : {Kind::CopyFails, Kind::ReadOnlyTarget, Kind::DiskFull, Kind::FolderNotMade}) {
        SCOPED_TRACE(static_cast<int>(kind));
        testsupport::TempPrefix prefix;
        Page page;
        setuptest::RecordingServices services;
        InstallRun run(page, services);
        const std::string target = kTarget + "Tarvix\\tarvix.exe";
        platform::FileFaults faults;
        if (kind == Kind::CopyFails) faults.failingCopies = {target};
        if (kind == Kind::DiskFull) faults.diskFreeBytes = 0;
        if (kind == Kind::FolderNotMade) faults.readOnlyFolders = {kTarget};
        if (kind == Kind::ReadOnlyTarget) {
            // A read-only file of an earlier installation under the name.
            const std::string host = *platform::WindowsToHost(target);
            testsupport::WriteHostFile(host, "old");
            ASSERT_TRUE(platform::SetFileAttributes(target, platform::kAttrReadOnly));
        }
        platform::ScopedFileFaults fileFaults(faults);
        const TSetupState s = State();
        const bool ended = run.Activate(s, "D:\\") == RunEnd::EndedAtOnce;
        fileFaults.Remove();
        EXPECT_TRUE(ended);
        EXPECT_EQ(page.completes, 0);
        ASSERT_EQ(page.copyErrors.size(), 1u);
        // The first file that meets the fault is named; nothing after it is done.
        const std::string expected = kind == Kind::CopyFails || kind == Kind::ReadOnlyTarget
                                         ? target
                                         : kTarget + "UnInst.exe";
        EXPECT_NE(page.copyErrors[0].find(" -> " + expected), std::string::npos)
            << page.copyErrors.front();
        EXPECT_FALSE(Exists(kTarget + "Tarvix\\us3.cff"));
        EXPECT_EQ(shared::ReadProductString("Tarvix", "InstallDir", "Path"), "");
    }
}

TEST_F(InstallFaultsTest, ALogThatCannotBeOpenedIsPassedOver) {
    platform::FileFaults faults;
    faults.unwritable = {kTarget + "UnInst.inf"};
    platform::ScopedFileFaults fileFaults(faults);
    EXPECT_FALSE(Run());
    fileFaults.Remove();
    EXPECT_EQ(FPage.completes, 1);
    EXPECT_TRUE(FPage.copyErrors.empty()) << FPage.copyErrors.front();
    EXPECT_TRUE(Exists(kTarget + "Tarvix\\tarvix.exe"));
    EXPECT_TRUE(Exists(kTarget + "Tarvix\\us3.cff"));
    EXPECT_FALSE(Exists(kTarget + "UnInst.inf"));  // its lines are lost
    EXPECT_NE(shared::ReadProductString("Tarvix", "InstallDir", "Path"), "");
    // ... and the user is told, before the completion page.
    ASSERT_EQ(FPage.problems.size(), 1u);
    EXPECT_EQ(FPage.problems[0],
              "The uninstall log could not be written: " + kTarget + "UnInst.inf");
}

TEST_F(InstallFaultsTest, APlantedLogLinkSendsNoLineOutside) {
    // Someone made UnInst.inf a symbolic link to a file elsewhere before the run.
    const std::string outside = platform::PrefixDir() + "/drive_c/victim.txt";
    testsupport::WriteHostFile(outside, "keep me\n");
    fs::create_directories(*platform::WindowsToHost(kTarget));
    fs::create_symlink(outside, *platform::WindowsToHost(kTarget + "UnInst.inf"));
    EXPECT_FALSE(Run());
    EXPECT_EQ(testsupport::ReadHostFile(outside), "keep me\n");
    EXPECT_TRUE(Exists(kTarget + "Tarvix\\tarvix.exe"));
    EXPECT_EQ(FPage.problems, std::vector<std::string>{"The uninstall log could not be written: " +
                                                       kTarget + "UnInst.inf"});
}

TEST_F(InstallFaultsTest, AFifoOnTheMediumIsACopyErrorNotAHang) {
    // A damaged medium: the help file is a FIFO that nobody writes.
    const std::string help = FMediumRoot + "/medium/Tarvix.chm";
    const std::string saved = FMediumRoot + "/Tarvix.chm.saved";
    fs::rename(help, saved);
    ASSERT_EQ(mkfifo(help.c_str(), 0600), 0);
    const bool ended = Run();
    fs::remove(help);
    fs::rename(saved, help);
    EXPECT_TRUE(ended);
    ASSERT_EQ(FPage.copyErrors.size(), 1u);
    EXPECT_EQ(FPage.copyErrors[0], "D:\\Tarvix.chm -> " + kTarget + "Tarvix\\Tarvix.chm");
    EXPECT_EQ(FPage.completes, 0);
}

TEST_F(InstallFaultsTest, ALockedOrDamagedRegistryIsPassedOver) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "corrupt");
        testsupport::TempPrefix prefix;
        Page page;
        setuptest::RecordingServices services;
        InstallRun run(page, services);
        const TSetupState s = State();
        platform::RegistryFaults faults;
        (locked ? faults.locked : faults.corrupt) = true;
        platform::ScopedRegistryFaults registryFaults(faults);
        const bool ended = run.Activate(s, "D:\\") == RunEnd::EndedAtOnce;
        registryFaults.Remove();
        EXPECT_FALSE(ended);
        EXPECT_EQ(page.completes, 1);
        EXPECT_TRUE(page.copyErrors.empty()) << page.copyErrors.front();
        EXPECT_TRUE(Exists(kTarget + "Tarvix\\tarvix.exe"));
        EXPECT_TRUE(Exists(kTarget + "UnInst.inf"));
        // The writes were lost, and nothing else; the user is told which and why.
        EXPECT_EQ(shared::ReadProductString("Tarvix", "InstallDir", "Path"), "");
        EXPECT_TRUE(platform::CheckRegistry().Ok());
        EXPECT_EQ(page.problems,
                  std::vector<std::string>{
                      std::string("The settings could not be saved in the registry: ") +
                      (locked ? "another program holds the registry locked"
                              : "the registry is damaged")});
    }
}
