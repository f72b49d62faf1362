// A machine for the uninstaller's tests: a fresh prefix and desktop folders,
// fixture media mapped as drives, installations made by the real installation
// run with the real desktop services, and the uninstaller's plan carried out;
// with listings of the prefix, the desktop folders and the registry to compare
// before and after.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/InstallRun.h"
#include "setup/install/testsupport/SetupFixture.h"
#include "setup/uninst/RemovalPlan.h"
#include "setup/uninst/Uninstall.h"

namespace uninsttest {

// The page of a run without a window: what it was asked to show is kept.
class QuietPage : public setup::InstallPage {
  public:
    void Repaint() override {}
    void SetProgress(int) override {}
    void KeepPainting() override {}
    void ShowCopyError(const std::string& source, const std::string& target) override {
        copyErrors.push_back(source + " -> " + target);
    }
    int AskYesNo(const std::string&) override {
        if (answers.empty()) return 6;
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    void ReportProblems(const setup::InstallProblems& p) override { problems = p.Lines(); }
    void ShowComplete() override { ++completes; }

    std::vector<int> answers;  // for the German Yes/No window: 6 yes, 7 no
    std::vector<std::string> copyErrors, problems;
    int completes = 0;
};

// The test program that writes its argument vector to $ARGDUMP_OUT: every
// fixture medium carries it as the solver, so a started solver can be seen.
std::string ArgdumpProgram();

// Files below root (folders left out: a folder the desktop made may stay empty;
// the registry's own files too).
std::vector<std::string> Files(const std::string& root);
// Every key and value of the registry, one line each, sorted.
std::vector<std::string> RegistryDump();
// The lines of after that before lacks, but for the fonts (which stay on purpose).
std::vector<std::string> Without(std::vector<std::string> after,
                                 const std::vector<std::string>& before);

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The edition's fixture medium, mapped as its own drive (D: English, E: German,
    // F: Spanish, G: Danish); returns the drive's Windows root ("D:\").
    std::string Medium(int edition);
    // The full state of an installation of the edition into C:\Program Files\folder\.
    setup::TSetupState State(int edition, const std::string& folder,
                             const std::string& programFolder);
    // Runs the installation; false when it ended at once (a copy error).
    bool Install(const setup::TSetupState& state, QuietPage& page);
    bool Install(int edition, const std::string& folder, const std::string& programFolder);
    // The uninstaller of C:\Program Files\folder\: its plan, carried out.
    uninst::Plan Uninstall(const std::string& folder);

    static std::string Target(const std::string& folder) {
        return "C:\\Program Files\\" + folder + "\\";
    }
    std::string Host(const std::string& win);
    // The lines of the report (item and reason) whose outcome is the one given.
    static std::vector<std::string> Lines(const uninst::Plan& plan, uninst::Outcome outcome);
    static bool Mentions(const std::vector<std::string>& lines, const std::string& part);

    // Listings of the machine as it was before any installation.
    std::vector<std::string> FPrefixBefore, FXdgBefore, FRegistryBefore;
    void ExpectAsBefore();

    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    setuptest::RecordingDialogs FDialogs;
    std::string FPrograms;  // the Programs folder, with its backslash
    std::map<int, std::string> FMedia;
};

}  // namespace uninsttest
