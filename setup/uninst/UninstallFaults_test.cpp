// The uninstaller under faults: a symbolic link on the way to its folder, a
// locked or damaged registry, a copy killed in the middle, an installation that
// ended before its registration, a log that cannot be read or is very large, a
// NUL byte in a log line. Each is a property of the plan (read without removing
// anything), then of carrying it out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "setup/uninst/MachineFixture.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace uninsttest;
using uninst::Outcome;

namespace {

class UninstallFaults : public MachineTest {
  protected:
    std::string UninstallerHost(const std::string& folder) {
        return Host(Target(folder) + "UnInst.exe");
    }
    bool OutcomeOf(const uninst::Plan& plan, const std::string& shownPart, Outcome outcome) {
        return std::any_of(plan.items.begin(), plan.items.end(), [&](const uninst::Item& i) {
            return i.outcome == outcome && i.shown.find(shownPart) != std::string::npos;
        });
    }
};

TEST_F(UninstallFaults, ASymbolicLinkOnTheWayChangesNothing) {
    // A user who moved C:\Program Files, or the installation folder itself, to
    // another disk and left a symbolic link in its place.
    for (const bool wholeProgramFiles : {true, false}) {
        SCOPED_TRACE(wholeProgramFiles ? "Program Files moved" : "the folder moved");
        const std::string disk = FTemp.Scratch() + (wholeProgramFiles ? "/disk1" : "/disk2");
        const std::string programFiles = platform::PrefixDir() + "/drive_c/Program Files";
        if (wholeProgramFiles) {
            fs::rename(programFiles, disk);
            fs::create_directory_symlink(disk, programFiles);
        } else {
            fs::create_directories(disk + "/Crossword");
            fs::create_directory_symlink(disk + "/Crossword", programFiles + "/Crossword");
        }
        ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
        const std::string program = fs::canonical(UninstallerHost("Crossword"));
        ASSERT_EQ(program.rfind(disk, 0), 0u) << program;

        // As the registered command starts it, as the menu's launcher or a file
        // manager starts it (through its resolved path): the same folder, by the
        // name the log uses.
        for (const std::string& argv0 : {UninstallerHost("Crossword"), program, std::string()}) {
            const uninst::Location loc = uninst::LocateInstallation(program, argv0);
            EXPECT_EQ(loc.installDir, Target("Crossword")) << argv0;
            EXPECT_TRUE(loc.named);
        }
        const uninst::Location loc = uninst::LocateInstallation(program, "");
        uninst::Plan plan = uninst::MakePlan(loc);
        EXPECT_TRUE(OutcomeOf(plan, "Tarvix\\tarvix.exe", Outcome::Planned));
        uninst::CarryOut(plan);
        EXPECT_TRUE(plan.Complete()) << uninst::ReportDetails(plan);
        EXPECT_FALSE(fs::exists(disk + "/Crossword"));
        // A second run finds nothing to remove: there is no installation left.
        EXPECT_TRUE(uninst::MakePlan(uninst::LocationOf(Target("Crossword"))).nothingToRemove);
        if (wholeProgramFiles) {
            fs::remove(programFiles);
            fs::rename(disk, programFiles);
        } else {
            fs::remove(programFiles + "/Crossword");
        }
        ExpectAsBefore();
    }
}

TEST_F(UninstallFaults, ALockedRegistryIsReportedAndASecondRunFinishes) {
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    const std::string entry = platform::UninstallEntryFile(Host(Target("Crossword")));
    platform::RegistryFaults faults;
    faults.locked = true;
    platform::ScopedRegistryFaults registryFaults(faults);
    uninst::Plan plan = uninst::MakePlan(uninst::LocationOf(Target("Crossword")));
    uninst::CarryOut(plan);
    registryFaults.Remove();

    EXPECT_FALSE(plan.Complete());
    const auto failed = Lines(plan, Outcome::Failed);
    EXPECT_TRUE(Mentions(failed,
                         "HKEY_LOCAL_MACHINE\\SOFTWARE\\CrossWord Zemble: another program "
                         "holds the registry locked"))
        << uninst::ReportDetails(plan);
    EXPECT_NE(uninst::ReportSummary(plan).find("Uninstall not complete"), std::string::npos);
    // The files and the desktop's files went; what a second run needs stayed.
    EXPECT_FALSE(fs::exists(Host(Target("Crossword") + "Tarvix\\tarvix.exe")));
    EXPECT_TRUE(platform::ShortcutEntriesInFolder(Host(FPrograms + "Crossword")).empty());
    for (const char* own : {"UnInst.exe", "UnInst.inf", "UnInst.rec"})
        EXPECT_TRUE(fs::exists(Host(Target("Crossword") + own))) << own;
    EXPECT_TRUE(fs::exists(entry));
    EXPECT_TRUE(Mentions(Lines(plan, Outcome::Skipped), "kept until everything else is removed"));
    EXPECT_EQ(shared::ReadProductString("Tarvix", "UnInstallInfo", "InstalledTo"),
              Target("Crossword"));

    // The lock is gone: the registered uninstaller finishes the job.
    uninst::Plan second = Uninstall("Crossword");
    EXPECT_TRUE(second.Complete()) << uninst::ReportDetails(second);
    ExpectAsBefore();
}

TEST_F(UninstallFaults, ADamagedRegistryStillTakesTheLinksAndMenus) {
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    const std::string group = Host(FPrograms + "Crossword");
    platform::RegistryFaults faults;
    faults.corrupt = true;
    platform::ScopedRegistryFaults registryFaults(faults);
    uninst::Plan plan = uninst::MakePlan(uninst::LocationOf(Target("Crossword")));
    uninst::CarryOut(plan);
    registryFaults.Remove();

    EXPECT_FALSE(plan.Complete());
    EXPECT_TRUE(Mentions(Lines(plan, Outcome::Failed), "the registry cannot be read"));
    EXPECT_FALSE(fs::exists(group + "/Tarvix.lnk"));
    EXPECT_TRUE(platform::ShortcutEntriesInFolder(group).empty());
    EXPECT_FALSE(fs::exists(platform::GroupMenuFile(group)));
    EXPECT_TRUE(fs::exists(Host(Target("Crossword") + "UnInst.inf")));

    EXPECT_TRUE(Uninstall("Crossword").Complete());
    ExpectAsBefore();
}

TEST_F(UninstallFaults, AnInterruptedCopysLeftoverGoesWithTheRerunAndTheUninstaller) {
    // A setup killed in the middle of a copy left its temporary file.
    const std::string tarvix = platform::PrefixDir() + "/drive_c/Program Files/Crossword/Tarvix";
    fs::create_directories(tarvix);
    testsupport::WriteHostFile(tarvix + "/.zemble-copy-Ab12Cd", std::string(1000, 'x'));
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    EXPECT_FALSE(fs::exists(tarvix + "/.zemble-copy-Ab12Cd")) << "the rerun removes it";

    testsupport::WriteHostFile(tarvix + "/.zemble-copy-Xy34Zw", std::string(1000, 'x'));
    testsupport::WriteHostFile(tarvix + "/.zemble-copy-mine.txt", "the user's, not ours");
    const uninst::Plan plan = Uninstall("Crossword");
    EXPECT_TRUE(plan.Complete()) << uninst::ReportDetails(plan);
    EXPECT_TRUE(
        Mentions(Lines(plan, Outcome::Done), ".zemble-copy-Xy34Zw: left by an interrupted copy"));
    EXPECT_EQ(Files(Host(Target("Crossword"))),
              std::vector<std::string>{"Tarvix/.zemble-copy-mine.txt"});
}

TEST_F(UninstallFaults, AnInstallationThatEndedBeforeItsRegistrationGoesWhole) {
    // A copy error early in the run: the help link, its entry and the source key
    // are made, the registration is not.
    platform::FileFaults faults;
    faults.failingCopies = {Target("Crossword") + "Tarvix\\tarvix.exe"};
    platform::ScopedFileFaults fileFaults(faults);
    QuietPage page;
    EXPECT_FALSE(Install(State(9, "Crossword", "Crossword"), page));
    fileFaults.Remove();
    ASSERT_EQ(page.copyErrors.size(), 1u);
    ASSERT_TRUE(fs::exists(Host(FPrograms + "Crossword\\Help for the Tarvix.lnk")));
    ASSERT_EQ(shared::ReadProductString("Tarvix", "UnInstallInfo", "InstalledTo"), "");

    const uninst::Plan plan = Uninstall("Crossword");
    EXPECT_TRUE(plan.Complete()) << uninst::ReportDetails(plan);
    EXPECT_TRUE(Mentions(Lines(plan, Outcome::Done), "Help for the Tarvix.lnk"));
    EXPECT_TRUE(
        Mentions(Lines(plan, Outcome::Done), "HKEY_LOCAL_MACHINE\\SOFTWARE\\CrossWord Zemble"));
    ExpectAsBefore();
}

TEST_F(UninstallFaults, ALogThatCannotBeReadStopsItBeforeAnythingChanges) {
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    const auto prefix = Files(platform::PrefixDir());
    const auto xdg = Files(FXdg.Root());
    const auto registry = RegistryDump();
    const std::string log = Target("Crossword") + "UnInst.inf";
    const auto unchanged = [&] {
        EXPECT_EQ(Files(platform::PrefixDir()), prefix);
        EXPECT_EQ(Files(FXdg.Root()), xdg);
        EXPECT_EQ(RegistryDump(), registry);
    };

    platform::FileFaults faults;
    faults.unreadable = {log};
    platform::ScopedFileFaults fileFaults(faults);
    uninst::Plan plan = uninst::MakePlan(uninst::LocationOf(Target("Crossword")));
    fileFaults.Remove();
    EXPECT_TRUE(plan.stop);
    EXPECT_TRUE(plan.items.empty());
    const std::string text = uninst::StopText(plan);
    EXPECT_NE(text.find("UnInst.inf"), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was removed or changed."), std::string::npos) << text;
    uninst::CarryOut(plan);
    unchanged();

    // Not a regular file (a FIFO that nobody writes) stops it too, at once.
    const std::string host = Host(log);
    fs::rename(host, host + ".saved");
    ASSERT_EQ(mkfifo(host.c_str(), 0600), 0);
    EXPECT_TRUE(uninst::MakePlan(uninst::LocationOf(Target("Crossword"))).stop);
    fs::remove(host);
    fs::rename(host + ".saved", host);
    unchanged();

    // A log of many megabytes (more than a log was ever allowed to be) is read
    // to its end: the installed files come after the junk.
    std::string junk;
    while (junk.size() < (17u << 20)) junk += "junk line of a damaged log\r\n";
    const std::string content = testsupport::ReadHostFile(host);
    testsupport::WriteHostFile(host, junk + content);
    const uninst::Plan big = Uninstall("Crossword");
    EXPECT_TRUE(big.Complete());
    EXPECT_TRUE(Mentions(Lines(big, Outcome::Done), "Tarvix\\tarvix.exe"));
    EXPECT_TRUE(Mentions(Lines(big, Outcome::Planned), "more lines skipped in"));
    ExpectAsBefore();
}

TEST_F(UninstallFaults, ANulByteInALogLineNeverCutsTheReport) {
    ASSERT_TRUE(Install(9, "Crossword", "Crossword"));
    const std::string log = Host(Target("Crossword") + "UnInst.inf");
    testsupport::WriteHostFile(log, testsupport::ReadHostFile(log) + Target("Crossword") +
                                        std::string("a\0b.exe\r\n", 9) +
                                        "C:\\Windows\\win.ini\r\n");
    const uninst::Plan plan = Uninstall("Crossword");
    const std::string details = uninst::ReportDetails(plan);
    EXPECT_EQ(details.find('\0'), std::string::npos);
    EXPECT_NE(details.find("a\\x00b.exe: not a full path, skipped"), std::string::npos) << details;
    EXPECT_NE(details.find("C:\\Windows\\win.ini: outside the installation folder"),
              std::string::npos)
        << details;
    EXPECT_EQ(uninst::ReportSummary(plan).find('\0'), std::string::npos);
}

}  // namespace
