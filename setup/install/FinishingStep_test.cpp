/*
 * Checks the finishing step in two halves: the choice of commands, by comparing the returned
 * lists, and their start, through a replaced process starter that records each argument vector. No
 * real installer runs.
 */
#include "setup/install/FinishingStep.h"

#include <gtest/gtest.h>

#include "platform/Process.h"

using namespace setup;

namespace {

using Commands = std::vector<std::vector<std::string>>;

const std::string kIe = "D:\\ie5\\";
const std::string kHh = "D:\\HHUpd\\";

TEST(FinishingStep, EveryRowOfTheTable) {
    const std::vector<std::string> browser = {kIe + "en\\ie5setup.exe"};
    const std::vector<std::string> help = {kHh + "en\\hhupd.exe"};
    const std::vector<std::string> dcom = {kIe + "en\\Dcom95.exe", "/c"};
    struct Row {
        bool htm, chm, dcomOn, win95;
        Commands started;
    };
    // With a browser present, all eight combinations of the other three tests are listed. Without
    // one, four of the eight stand for the rest.
    const Row rows[] = {
        // No browser: its installer alone, whatever else is missing.
        {false, false, false, false, {browser}},
        {false, false, false, true, {browser}},
        {false, true, true, false, {browser}},
        {false, true, true, true, {browser}},
        {true, false, true, false, {help}},
        {true, false, true, true, {browser}},
        {true, false, false, false, {help, dcom}},
        {true, false, false, true, {browser, dcom}},
        {true, true, false, false, {dcom}},
        {true, true, false, true, {browser}},
        {true, true, true, false, {}},
        {true, true, true, true, {}},
    };
    for (const Row& r : rows) {
        // The braces fill SystemComponents by position, so the order must stay browser, help,
        // DCOM, Windows 95. Code 9 selects the "en\" folder.
        const Commands got = FinishingCommands({r.htm, r.chm, r.dcomOn, r.win95}, 9, kIe, kHh);
        EXPECT_EQ(got, r.started) << "browser " << r.htm << " help " << r.chm << " dcom "
                                  << r.dcomOn << " win95 " << r.win95;
    }
}

TEST(FinishingStep, LanguageFolderFollowsTheEdition) {
    // Help and DCOM are missing and the system is not Windows 95, so both medium folders appear in
    // one result: the help update first, then DCOM.
    const SystemComponents noHelpNoDcom{true, false, false, false};
    // Code 29 has no folder of its own and checks the fallback to "en\".
    for (const auto& [code, folder] : std::vector<std::pair<int, std::string>>{
             {6, "da\\"}, {7, "de\\"}, {10, "es\\"}, {9, "en\\"}, {29, "en\\"}}) {
        const Commands got = FinishingCommands(noHelpNoDcom, code, kIe, kHh);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0][0], kHh + folder + "hhupd.exe");
        EXPECT_EQ(got[1][0], kIe + folder + "Dcom95.exe");
    }
}

TEST(FinishingStep, StartsEachWithANormalWindowAndIgnoresFailures) {
    std::vector<std::vector<std::string>> seen;
    // The starter is shared by the process and this lambda refers to the local seen, so it has to
    // be taken out again before the test returns.
    platform::SetProcessStarter(
        [&](const std::vector<std::string>& argv, platform::ShowWindow show) {
            EXPECT_EQ(show, platform::ShowWindow::Normal);
            seen.push_back(argv);
            return platform::kErrorFileNotFound;  // a medium without the installer
        });
    // Help and DCOM missing on Windows 95 give two commands. The recorded paths are host paths:
    // drive Z: has become the root, and the blank in "my cd" has not split the argument.
    StartFinishingCommands(
        FinishingCommands({true, false, false, true}, 7, "Z:\\media\\my cd\\ie5\\", "Z:\\x\\"));
    // Restored before the ASSERT below, which would leave the test early on failure.
    platform::SetProcessStarter({});
    // Two entries show that the error returned for the first command did not stop the second.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::vector<std::string>{"/media/my cd/ie5/de/ie5setup.exe"}));
    EXPECT_EQ(seen[1], (std::vector<std::string>{"/media/my cd/ie5/de/Dcom95.exe", "/c"}));
}

}  // namespace
