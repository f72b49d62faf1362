// The installation run with the real desktop services, then the uninstaller: the
// shortcuts read back, the desktop entries validate, the group is a submenu, the
// fonts reach fontconfig, and after the uninstaller nothing is left but the fonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/Text.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/DesktopSteps.h"
#include "setup/install/InstallRun.h"
#include "setup/install/RealInstallServices.h"
#include "setup/install/ShellOBJ.h"
#include "setup/testsupport/SetupFixture.h"
#include "setup/uninst/Uninstall.h"
#include "setup/wizard/TargetDirectory.h"

namespace fs = std::filesystem;

namespace {

struct Ended {};

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class QuietPage : public setup::InstallPage {
  public:
    void Repaint() override {}
    void SetProgress(int) override {}
    void KeepPainting() override {}
    void ShowCopyError(const std::string& source, const std::string& target) override {
        ADD_FAILURE() << "copy error " << source << " -> " << target;
    }
    int AskYesNo(const std::string&) override { return 6; }
    [[noreturn]] void EndAtOnce() override { throw Ended{}; }
    void ReportProblems(const setup::InstallProblems& problems) override {
        ADD_FAILURE() << problems.Message();
    }
    void ShowComplete() override {}
};

// Files below root (directories left out: a folder the desktop made may stay empty).
std::vector<std::string> Files(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& p : testsupport::ListTree(root))
        if (!fs::is_directory(root + "/" + p) && p.rfind("registry.db", 0) != 0) files.push_back(p);
    return files;
}

std::vector<std::string> RegistryDump() {
    std::vector<std::string> lines;
    for (auto root : {platform::RootKey::LocalMachine, platform::RootKey::CurrentUser,
                      platform::RootKey::ClassesRoot}) {
        std::vector<std::string> todo = {""};
        while (!todo.empty()) {
            const std::string key = todo.back();
            todo.pop_back();
            platform::TRegistry reg(root, platform::RegAccess::Read);
            if (!key.empty() && !reg.OpenKeyReadOnly(key)) continue;
            lines.push_back(std::string(platform::RootKeyName(root)) + key);
            for (const auto& v : reg.ReadValues())
                lines.push_back(lines.back() + " " + v.name + "=" + v.data);
            for (const auto& sub : reg.GetKeyNames()) todo.push_back(key + "\\" + sub);
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool IsFontLeftover(const std::string& line) {
    for (const char* part :
         {"techncln.ttf", "techncli.ttf", "Technical", "crossword-zemble-fonts.conf"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Without(std::vector<std::string> after,
                                 const std::vector<std::string>& before) {
    std::vector<std::string> extra;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(extra));
    extra.erase(std::remove_if(extra.begin(), extra.end(), IsFontLeftover), extra.end());
    return extra;
}

class InstallAndUninstall : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        const std::string medium = FTemp.Scratch() + "/medium";
        setuptest::BuildFixtureMedium(GetParam(), medium);
        // Real fonts, so that loading them reaches fontconfig.
        for (const char* name : {"techncln.ttf", "techncli.ttf"}) {
            const fs::path font = fs::path(medium) / "Fonts" / name;
            if (fs::exists(kSystemFont) && fs::exists(font))
                fs::copy_file(kSystemFont, font, fs::copy_options::overwrite_existing);
        }
        fs::create_directory_symlink(medium, platform::PrefixDir() + "/dosdevices/d:");
        // What a machine has before any installation.
        FPrograms = platform::IncludeTrailingBackslash(setup::GetStartMenuProgramsDir());
        fs::create_directories(*platform::WindowsToHost(FPrograms));
        fs::create_directories(platform::PrefixDir() + "/drive_c/Program Files");
        platform::TRegistry machine(platform::RootKey::LocalMachine);
        ASSERT_TRUE(machine.CreateKey("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall"));
    }
    void TearDown() override { setup::CoUninitialize(); }

    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    setuptest::RecordingDialogs FDialogs;
    std::string FPrograms;
};

TEST_P(InstallAndUninstall, EverythingTheRunMadeGoesAgainButTheFonts) {
    const int edition = GetParam();
    const auto prefixBefore = Files(platform::PrefixDir());
    const auto xdgBefore = Files(FXdg.Root());
    const auto registryBefore = RegistryDump();

    setup::TSetupState s;
    s.SetupLanguage = edition;
    s.InstallBuilder = s.InstallDrawer = edition == 7;
    s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = edition;
    s.BuilderLanguage = s.DrawerLanguage = edition;
    s.TargetBaseDir = "C:\\Program Files\\";
    s.TargetFolder = "Crossword; 100% (Zemble)";
    s.ProgramFolder = "Crossword (2003), Deluxe";
    s.StartMenuProgramsDir = FPrograms;
    setup::SetupState = s;
    QuietPage page;
    setup::RealInstallServices services;
    setup::InstallRun run(page, services);
    try {
        run.Activate(s, "D:\\");
    } catch (const Ended&) {
        FAIL() << "the run ended at once";
    }

    // Shortcuts: each reads back, points into the installation and has a valid entry.
    const std::string target = "C:\\Program Files\\Crossword; 100% (Zemble)\\";
    const std::string group = FPrograms + "Crossword (2003), Deluxe\\";
    const std::string groupHost = *platform::WindowsToHost(group);
    const std::string lnkinfo = testsupport::FindProgram("lnkinfo");
    const std::string validate = testsupport::FindProgram("desktop-file-validate");
    int links = 0;
    for (const auto& entry : fs::directory_iterator(groupHost)) {
        ++links;
        const std::string name = entry.path().filename().string();
        const auto link = platform::ReadShellLink(group + platform::Utf8ToAnsi(name));
        ASSERT_TRUE(link) << name;
        EXPECT_EQ(link->path.rfind(target, 0), 0u) << link->path;
        if (!lnkinfo.empty()) {
            const auto run = testsupport::RunProgram({lnkinfo, entry.path().string()});
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
        const std::string desktop = platform::ShortcutEntryFile(entry.path().string());
        ASSERT_TRUE(fs::exists(desktop)) << name;
        if (!validate.empty()) {
            const auto run = testsupport::RunProgram({validate, desktop});
            EXPECT_EQ(run.exitCode, 0) << run.output;
        }
    }
    EXPECT_EQ(links, edition == 7 ? 6 : 2);
    EXPECT_TRUE(fs::exists(platform::GroupMenuFile(groupHost)));
    if (fs::exists(kSystemFont)) {
        const std::string fonts = testsupport::ReadHostFile(platform::FontConfigFile());
        EXPECT_NE(fonts.find("/drive_c/windows/Fonts</dir>"), std::string::npos) << fonts;
    }

    // The uninstaller in the installation folder.
    uninst::Plan plan = uninst::MakePlan(uninst::LocationOf(target));
    uninst::CarryOut(plan);
    EXPECT_TRUE(plan.Complete()) << uninst::ReportDetails(plan);
    for (const uninst::Item& item : plan.items)
        EXPECT_EQ(item.outcome, uninst::Outcome::Done) << item.shown << ": " << item.why;
    EXPECT_EQ(Without(Files(platform::PrefixDir()), prefixBefore), std::vector<std::string>{});
    EXPECT_EQ(Without(Files(FXdg.Root()), xdgBefore), std::vector<std::string>{});
    EXPECT_EQ(Without(RegistryDump(), registryBefore), std::vector<std::string>{});
    EXPECT_TRUE(Without(registryBefore, RegistryDump()).empty()) << "nothing of the machine lost";
}

INSTANTIATE_TEST_SUITE_P(Editions, InstallAndUninstall, ::testing::Values(9, 7),
                         [](const auto& info) { return info.param == 7 ? "German" : "English"; });

}  // namespace
