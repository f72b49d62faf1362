/*
 * Runs the uninstaller's planning and removal against a temporary Windows drive, registry and
 * desktop folder, and checks what is gone and what is left. The fixture records the machine's
 * state before anything is installed, Install then lays down a small installation, and Uninstall
 * carries out a plan and sorts its items into removed and kept. Tests disturb the installation
 * between those two steps, with odd log lines, foreign files or a changed registration. The choice
 * of language is also tested on its own, without the fixture.
 */
#include "setup/uninst/Uninstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/ProgMan.h"
#include "platform/Registry.h"
#include "platform/testsupport/ScopedEnv.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/ShellOBJ.h"
#include "setup/uninst/MachineFixture.h"
#include "setup/uninst/RemovalPlan.h"
#include "setup/uninst/UninstallTexts.h"
#include "shared/ComRegUnit.h"

namespace fs = std::filesystem;
using namespace uninst;
using uninsttest::RegistryDump;

namespace {

// Ends in a backslash because file names are appended to it directly, in the log as well as in the
// checks.
const std::string kDir = "C:\\Program Files\\Crossword\\";
const char* const kUninstallKey =
    "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\CrossWord Zemble";

bool KeyExists(platform::RootKey root, const std::string& key) {
    platform::TRegistry reg(root, platform::RegAccess::Read);
    return reg.KeyExists(key);
}

// Looks at the disk as it is now, not as it was when the list was made. A folder that has since
// been deleted is no longer a directory, so its entry stays in the list as if it were a file. A
// comparison with an earlier list therefore also notices a folder that was there before and has
// been removed.
std::vector<std::string> FilesOnly(const std::string& root, std::vector<std::string> tree) {
    tree.erase(
        std::remove_if(tree.begin(), tree.end(),
                       [&](const std::string& p) { return fs::is_directory(root + "/" + p); }),
        tree.end());
    return tree;
}

// Searches for a part of a line, with case mattering, so a test can look for a path without
// knowing the reason that follows it.
bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The report's lines of a plan carried out: what went, and what stayed (kept,
// skipped or failed), each with its reason.
struct Report {
    std::vector<std::string> removed, kept;
};

// Takes the same two steps as the program, but without asking. The outcomes are read from the plan
// after CarryOut, which is why the plan is not const.
Report Uninstall(const std::string& dir) {
    Plan plan = MakePlan(LocationOf(dir));
    CarryOut(plan);
    Report report;
    // Anything other than Done counts as kept, whether it was skipped, left on purpose or failed.
    // An empty kept list therefore means that every item of the plan was carried out.
    for (const Item& item : plan.items)
        (item.outcome == Outcome::Done ? report.removed : report.kept)
            .push_back(item.shown + (item.why.empty() ? "" : ": " + item.why));
    return report;
}

// An installation as the setup leaves it: files and their log, the group with
// shortcuts, desktop entries and submenu, the registry values.
class UninstallTest : public ::testing::Test {
  protected:
    // The lists of what was there before are taken last, once the folders and the key that belong
    // to the machine exist. A failed ASSERT here also keeps the test itself from running.
    void SetUp() override {
        FC = platform::PrefixDir() + "/drive_c";
        platform::TRegistry reg(platform::RootKey::CurrentUser, platform::RegAccess::Read);
        ASSERT_TRUE(reg.OpenKeyReadOnly(
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
        FPrograms = reg.ReadString("Programs") + "\\";
        FGroup = FPrograms + "Crossword (2003), Deluxe\\";
        // What every Windows machine has before any installation.
        fs::create_directories(Host(FPrograms));
        fs::create_directories(FC + "/Program Files");
        platform::TRegistry machine(platform::RootKey::LocalMachine);
        // The uninstall key of the suite is created below this one. Without it in the first
        // registry dump, the parent left behind would show up as a difference after a complete
        // removal.
        ASSERT_TRUE(machine.CreateKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall"));
        FBeforeC = testsupport::ListTree(FC);
        FBeforeXdg = testsupport::ListTree(FXdg.Root());
        FBeforeRegistry = RegistryDump();
    }
    void TearDown() override { setup::CoUninitialize(); }

    // The result is dereferenced unchecked, so only paths that WindowsToHost can map may be
    // passed. The relative and the server path in the tests appear only as log lines.
    std::string Host(const std::string& win) { return *platform::WindowsToHost(win); }

    // The extra lines go into the log behind the real ones, and no file is made for them. A test
    // that needs such a file creates it itself.
    void Install(const std::vector<std::string>& extraLogLines = {}) {
        std::string log;
        for (const char* file : {"UnInst.exe", "Tarvix\\tarvix.exe", "Tarvix\\Tarvix.chm",
                                 "Tarvix\\Dic\\words.cff", "Builder\\Skabelon\\a.tpl"}) {
            testsupport::WriteHostFile(Host(kDir + file), "content of " + std::string(file));
            log += kDir + file + "\r\n";
        }
        for (const auto& line : extraLogLines) log += line + "\r\n";
        testsupport::WriteHostFile(Host(kDir + "UnInst.inf"), log);

        fs::create_directories(Host(FGroup));
        setup::CoInitialize();
        // Shortcuts are made through COM, so CoInitialize comes first. The result is an HRESULT,
        // in which a negative value means failure.
        ASSERT_GE(setup::CreateShellLink(kDir + "Tarvix\\tarvix.exe", FGroup + "Tarvix.lnk",
                                         "Find words", kDir + "Tarvix\\"),
                  0);
        ASSERT_GE(
            setup::CreateShellLink(kDir + "Tarvix\\Tarvix.chm", FGroup + "Help for the Tarvix.lnk",
                                   "Help for the Tarvix", kDir),
            0);
        // The name has to be the last folder of FGroup, as the shortcuts made above lie there.
        ASSERT_TRUE(platform::ProgManExecute("[CreateGroup(\"Crossword (2003), Deluxe\")]\r\n"));

        shared::WriteProductString("CDROM", "Install", "Path", "D:\\");
        shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", 9);
        // Ties the registration to this folder. AnotherFoldersRegistrationKeepsRegistryAndGroup
        // overwrites this value to make it belong to another one.
        shared::WriteProductString("Tarvix", "UnInstallInfo", "InstalledTo", kDir);
        shared::WriteProductString("Tarvix", "UnInstallInfo", "FolderLocation", FGroup);
        shared::WriteClassesDefault("Zemble.CrosswordDrawer", "Tegninger", kDir + "Bmps");
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey(kUninstallKey, true));
        // Not one of the three names that stand for another language, so a plan for this
        // installation speaks English.
        reg.WriteString("DisplayName", "Crossword programs");
        reg.WriteString("UninstallString", kDir + "UnInst.exe");
    }

    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    std::string FC, FPrograms, FGroup;
    std::vector<std::string> FBeforeC, FBeforeXdg, FBeforeRegistry;
};

TEST_F(UninstallTest, RemovesEverythingTheInstallationLeft) {
    Install();
    // Makes sure there were desktop entries to remove; otherwise the comparison at the end would
    // hold without showing anything.
    EXPECT_FALSE(testsupport::ListTree(FXdg.DataHome() + "/applications").empty());

    const Report report = Uninstall(kDir);
    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(report.kept.empty()) << report.kept.front();
    EXPECT_TRUE(Mentions(report.removed, "Tarvix\\tarvix.exe"));
    EXPECT_TRUE(Mentions(report.removed, "Tarvix.lnk"));
    EXPECT_TRUE(Mentions(report.removed, "HKEY_LOCAL_MACHINE\\SOFTWARE\\CrossWord Zemble"));

    // Nothing left but what existed before: files, desktop folders, registry.
    EXPECT_EQ(testsupport::ListTree(FC), FBeforeC);
    // The folders the desktop entries lived in may stay, empty.
    EXPECT_EQ(FilesOnly(FXdg.Root(), testsupport::ListTree(FXdg.Root())),
              FilesOnly(FXdg.Root(), FBeforeXdg));
    EXPECT_EQ(RegistryDump(), FBeforeRegistry);
}

TEST_F(UninstallTest, LogLinesPointingElsewhereNeverDelete) {
    fs::create_directories(FC + "/outside");
    testsupport::WriteHostFile(FC + "/outside/victim.txt", "keep me");
    testsupport::WriteHostFile(FC + "/Program Files/victim2.txt", "keep me");
    // A folder inside that is a symbolic link to the outside folder.
    fs::create_directories(FC + "/Program Files/Crossword");
    // By its text, a path through this link lies inside the installation, but it resolves to the
    // file outside.
    fs::create_directory_symlink(FC + "/outside", FC + "/Program Files/Crossword/escape");
    // Each line is wrong in its own way: a path elsewhere, one that climbs out with ".." to
    // C:\Program Files\victim2.txt, one through the link, a server, a relative name, and the
    // installation folder itself in capitals.
    Install({"C:\\outside\\victim.txt", kDir + "..\\victim2.txt", kDir + "escape\\victim.txt",
             "\\\\server\\share\\x.txt", "relative.txt", "C:\\PROGRAM FILES\\CROSSWORD"});
    // The user's own files in the installation folder and in the group.
    testsupport::WriteHostFile(Host(kDir + "Tarvix\\my notes.txt"), "mine");
    setup::CoInitialize();
    ASSERT_GE(setup::CreateShellLink("C:\\outside\\victim.txt", FGroup + "Other.lnk", "", ""), 0);

    const Report report = Uninstall(kDir);
    EXPECT_EQ(testsupport::ReadHostFile(FC + "/outside/victim.txt"), "keep me");
    EXPECT_EQ(testsupport::ReadHostFile(FC + "/Program Files/victim2.txt"), "keep me");
    for (const char* reported : {"C:\\outside\\victim.txt", "..\\victim2.txt", "escape\\victim.txt",
                                 "\\\\server", "relative.txt", "my notes.txt", "Other.lnk"})
        EXPECT_TRUE(Mentions(report.kept, reported)) << reported;

    EXPECT_FALSE(fs::exists(Host(kDir + "Tarvix\\tarvix.exe")));
    EXPECT_FALSE(fs::exists(Host(kDir + "Builder")));  // left empty: removed
    EXPECT_TRUE(fs::exists(Host(kDir + "Tarvix\\my notes.txt")));
    // Dic goes although its parent has to stay for the user's notes: folders are judged one by
    // one.
    EXPECT_FALSE(fs::exists(Host(kDir + "Tarvix\\Dic")));
    EXPECT_FALSE(fs::exists(Host(FGroup + "Tarvix.lnk")));
    EXPECT_TRUE(fs::exists(Host(FGroup + "Other.lnk")));
    // The log goes even though things were kept, as skipped lines and foreign files are no
    // failures that call for a second run.
    EXPECT_FALSE(fs::exists(Host(kDir + "UnInst.inf")));
}

TEST_F(UninstallTest, DamagedLogKeepsTheReportSmall) {
    // Every skipped line used to become a report line: a log of a few megabytes of
    // junk made a report of millions of lines, each as long as its log line.
    std::vector<std::string> junk(5000, "junk");
    // With the two lines added here the log has 5002 extra ones. This one alone is over 100000
    // characters long.
    junk.push_back(kDir + std::string(100000, 'x') + "*");
    junk.push_back("C:\\Windows\\win.ini");
    Install(junk);
    const Report report = Uninstall(kDir);
    // 200 lines are reported singly and one more sums up the rest: 5002 - 200 = 4802, the number
    // looked for below.
    EXPECT_LE(report.kept.size(), 201u);
    size_t characters = 0;
    for (const auto& line : report.kept) characters += line.size();
    // The count alone would not limit the size, since a single line can be huge.
    EXPECT_LT(characters, 300000u);
    EXPECT_TRUE(Mentions(report.kept, "4802 more lines"));
    EXPECT_FALSE(fs::exists(Host(kDir + "Tarvix\\tarvix.exe")));
    EXPECT_FALSE(fs::exists(Host(kDir + "UnInst.inf")));
}

TEST_F(UninstallTest, AnotherFoldersRegistrationKeepsRegistryAndGroup) {
    Install();
    // Now the registration speaks of another folder. The files in kDir must still go, while the
    // shortcuts and both registry keys stay for that other installation.
    shared::WriteProductString("Tarvix", "UnInstallInfo", "InstalledTo", "C:\\Elsewhere\\");
    const Report report = Uninstall(kDir);
    EXPECT_FALSE(fs::exists(Host(kDir)));
    EXPECT_TRUE(fs::exists(Host(FGroup + "Tarvix.lnk")));
    EXPECT_TRUE(KeyExists(platform::RootKey::LocalMachine, "SOFTWARE\\CrossWord Zemble"));
    EXPECT_TRUE(KeyExists(platform::RootKey::LocalMachine, kUninstallKey));
    EXPECT_TRUE(Mentions(report.kept, "C:\\Elsewhere\\"));
}

TEST(UninstallLanguageTest, RecordsThenRegistrationThenTheLocale) {
    setup::InstallationRecords records;
    records.edition = 7;
    EXPECT_EQ(UninstallLanguage(&records, setup::UninstallDisplayName(10)), 7);
    EXPECT_EQ(UninstallLanguage(nullptr, setup::UninstallDisplayName(10)), 10);
    EXPECT_EQ(UninstallLanguage(nullptr, "Another product"), 9);
    // Nothing of the installation tells: the locale, read as the rest of the suite reads it.
    const testsupport::ScopedEnv danish{
        {"LANGUAGE", nullptr}, {"LC_ALL", "da_DK.UTF-8"}, {"LANG", "de_DE.UTF-8"}};
    // LC_ALL comes before LANG, so Danish wins over the German in LANG.
    EXPECT_EQ(UninstallLanguage(nullptr, ""), 6);
    // LANG is still German from the outer setting. The answer 9 shows that a language without
    // texts gives English and does not fall through to LANG.
    const testsupport::ScopedEnv swedish{{"LC_ALL", "sv_SE.UTF-8"}};
    EXPECT_EQ(UninstallLanguage(nullptr, ""), 9);
}

TEST_F(UninstallTest, TextsFollowTheRegisteredEdition) {
    // An installation made before the records: the registered name tells the edition.
    Install();
    EXPECT_EQ(MakePlan(LocationOf(kDir)).language, 9);
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    // The key must already be there from Install, so it is opened without leave to create it.
    ASSERT_TRUE(reg.OpenKey(kUninstallKey, false));
    reg.WriteString("DisplayName", "Vudididodozarivprogrammen");
    const Plan plan = MakePlan(LocationOf(kDir));
    // The language is chosen while planning, so the changed name needs a new plan. It has to equal
    // the name setup gives for 7 exactly; any other would give 9.
    EXPECT_EQ(plan.language, 7);
    EXPECT_NE(ConfirmText(plan).find("C:\\Program Files\\Crossword\\"), std::string::npos);
    EXPECT_NE(ConfirmText(plan).find("Möchten Sie"), std::string::npos);
}

}  // namespace
