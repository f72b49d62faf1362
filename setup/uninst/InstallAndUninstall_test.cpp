// The installation run with the real desktop services, then the uninstaller: the
// shortcuts read back, the desktop entries validate and start their programs as
// a desktop does (gio launch), the group is a submenu, the fonts reach
// fontconfig, and after the uninstaller nothing is left but the fonts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/DesktopEntry.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/ShellLink.h"
#include "platform/Text.h"
#include "setup/uninst/MachineFixture.h"

namespace fs = std::filesystem;
using namespace uninsttest;

namespace {

class InstallAndUninstall : public MachineTest {
  protected:
    // The argument vector gio starts for the entry; empty without gio.
    std::vector<std::string> Launch(const std::string& entry) {
        const std::string gio = testsupport::FindProgram("gio");
        if (gio.empty() || !fs::exists(ArgdumpProgram())) return {};
        const std::string out = FTemp.Scratch() + "/argv.txt";
        setenv("ARGDUMP_OUT", out.c_str(), 1);
        const auto run = testsupport::RunProgram({gio, "launch", entry});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        for (int i = 0; i < 500 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        unsetenv("ARGDUMP_OUT");
        std::vector<std::string> lines;
        std::istringstream in(testsupport::ReadHostFile(out));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        fs::remove(out);
        return lines;
    }
};

TEST_F(InstallAndUninstall, EverythingTheRunMadeGoesAgainButTheFonts) {
    // A folder name with every character a desktop entry must take care of.
    const std::string folder = "Crossword; 100% (Zemble)";
    const std::string target = Target(folder);
    const std::string group = FPrograms + "Crossword (2003), Deluxe\\";
    for (const int edition : {9, 7}) {
        SCOPED_TRACE(edition);
        ASSERT_TRUE(Install(edition, folder, "Crossword (2003), Deluxe"));

        // Shortcuts: each reads back, points into the installation and has a
        // valid entry.
        const std::string groupHost = Host(group);
        const std::string lnkinfo = testsupport::FindProgram("lnkinfo");
        const std::string validate = testsupport::FindProgram("desktop-file-validate");
        int links = 0;
        std::string solverEntry;
        for (const auto& entry : fs::directory_iterator(groupHost)) {
            ++links;
            const std::string name = entry.path().filename().string();
            const auto link = platform::ReadShellLink(group + platform::Utf8ToAnsi(name));
            ASSERT_TRUE(link.Ok()) << name;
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
            if (link->path == target + "Tarvix\\tarvix.exe") solverEntry = desktop;
        }
        EXPECT_EQ(links, edition == 7 ? 6 : 2);
        EXPECT_TRUE(fs::exists(platform::GroupMenuFile(groupHost)));

        // The solver starts from its entry although its folder holds "%".
        ASSERT_FALSE(solverEntry.empty());
        const auto argv = Launch(solverEntry);
        if (!testsupport::FindProgram("gio").empty()) {
            ASSERT_EQ(argv.size(), 1u);
            EXPECT_EQ(fs::canonical(argv[0]), fs::canonical(Host(target + "Tarvix\\tarvix.exe")));
        }
        if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
            const std::string fonts = testsupport::ReadHostFile(platform::FontConfigFile());
            EXPECT_NE(fonts.find("/drive_c/windows/Fonts</dir>"), std::string::npos) << fonts;
        }

        // The uninstaller in the installation folder.
        const uninst::Plan plan = Uninstall(folder);
        EXPECT_TRUE(plan.Complete()) << uninst::ReportDetails(plan);
        for (const uninst::Item& item : plan.items)
            EXPECT_EQ(item.outcome, uninst::Outcome::Done) << item.shown << ": " << item.why;
        ExpectAsBefore();
    }
}

}  // namespace
