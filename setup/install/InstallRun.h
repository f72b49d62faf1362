// The installation run: what the copying page does at its first activation, as
// one sequence of numbered steps over the manifest's groups, so that the order of
// everything the installation does can be read in one place (InstallRun.cpp).
//
// The run asks the page for what needs a window (painting, the progress bar, the
// copy-error message, the German question window, the completion page) through
// InstallPage, and the desktop for shell links, fonts and the program group
// through InstallServices. Tests hand it recorders of both.
//
// The run returns how it ended (RunEnd) instead of unwinding: a step that must
// end the program at once returns early, every step above it passes that on,
// and the page ends the program after Activate has returned.
#pragma once

#include <array>
#include <string>

#include "setup/install/DesktopSteps.h"
#include "setup/install/InstallProblems.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/InstallServices.h"
#include "setup/install/Manifest.h"
#include "setup/install/ShellUtl.h"
#include "setup/install/UninstallRecords.h"
#include "setup/wizard/SetupState.h"

namespace setup {

class InstallPage {
  public:
    virtual ~InstallPage() = default;
    virtual void Repaint() = 0;
    // ProgressBar1's position, 0 to 100.
    virtual void SetProgress(int position) = 0;
    // Called often while a long file is copied: let the window paint (the page
    // throttles), without letting the user act.
    virtual void KeepPainting() = 0;
    // The copy-error message of the wizard, with two Windows paths (Windows-1252).
    virtual void ShowCopyError(const std::string& source, const std::string& target) = 0;
    // The German Yes/No window with a question in UTF-8: 6 for yes, 7 for no.
    virtual int AskYesNo(const std::string& question) = 0;
    // Tells the user what the run could not do (a message box in the edition's
    // language), before the completion page; the installation goes on.
    virtual void ReportProblems(const InstallProblems& problems) = 0;
    // Shows the completion page modally; returns when it is done.
    virtual void ShowComplete() = 0;
};

// Whether the run told the user of steps it could not do: the program then ends
// with exit status 3 instead of 0.
void SetInstallationIncomplete(bool incomplete);
bool InstallationIncomplete();

// The folders of the system-component installers on the medium, set by the run
// (step 3) and read by the completion page.
extern std::string IeSetupDir;
extern std::string HtmlHelpUpdateDir;

// How an activation of the page ended.
enum class RunEnd {
    Completed,    // the installation ran to the completion page
    EndedAtOnce,  // a copy or a library check failed and its error was shown: the
                  // program must end at once, without returning to the wizard
    AlreadyRun,   // a later activation: the installation had run before
};

class InstallRun {
  public:
    InstallRun(InstallPage& page, InstallServices& services) : FPage(page), FServices(services) {}

    // The page's activation: the first one installs from sourceDir (the folder of
    // the running setup program, with its backslash) with the choices in state;
    // every one closes the uninstall log.
    [[nodiscard]] RunEnd Activate(const TSetupState& state, const std::string& sourceDir);

    // The page's file operations. InstallFile is false when the copy failed and
    // its error was shown: the run must end at once.
    [[nodiscard]] bool InstallFile(const std::string& source, const std::string& target);
    bool IsUnchangedCopy(const std::string& source, const std::string& target, bool report);
    bool ConfirmOverwrite(const std::string& source, const std::string& target,
                          const std::string& suffix);

    // Run state, living as long as the page.
    bool InstallStarted = false;
    int ProgressStep = 1;
    bool CopyDrawerWordList = false;
    std::array<bool, 6> CopyBuilderDictionary{};
    TextLog UninstallLog;
    // The installation's own records for its uninstaller, beside the log.
    RecordsWriter UninstallRecords;

    int Position() const { return FPosition; }
    // Values the run computed, for the page and its neighbours.
    const InstallFolders& Folders() const { return FFolders; }
    const std::string& GroupDir() const { return FGroupDir; }
    const std::string& CdDrive() const { return FCdDrive; }
    // What the run could not do so far.
    const InstallProblems& Problems() const { return FProblems; }

    // The suffixes of the two overwrite questions, by edition language.
    static std::string DrawerQuestionSuffix(int setupLanguage);
    static std::string BuilderQuestionSuffix(int setupLanguage);
    static std::string QuestionPrefix(int setupLanguage);

  private:
    // The steps; each step that copies or checks is false when the run must end
    // at once (its error has been shown).
    RunEnd Install();
    [[nodiscard]] bool CheckLibraries(ManifestGroup group);
    [[nodiscard]] bool BuilderStep();  // 14
    [[nodiscard]] bool DrawerStep();   // 15
    void Advance(int amount);
    [[nodiscard]] bool CopyFolder(const std::string& source, const std::string& target);
    [[nodiscard]] bool InstallGroup(ManifestGroup group);
    void OpenRecords();
    void WriteValues(const RegistryValues& values);
    void MakeShortcut(const ShellLinkRequest& link);
    void MakeProgramGroup();
    void MakeUninstallEntry();
    void AppendSettings(const std::string& file, const std::vector<std::string>& lines);
    std::string Source(const ManifestEntry& e) const { return FFolders.SourceDir + e.source; }
    std::string Target(const ManifestEntry& e) const {
        return RootFolder(FFolders, e.root) + e.target;
    }

    InstallPage& FPage;
    InstallServices& FServices;
    TSetupState FState;
    InstallFolders FFolders;
    std::string FGroupDir, FCdDrive;
    std::string FBuilderDataRoot, FDrawerDataRoot, FPicturesDir;
    int FPosition = 0;
    InstallProblems FProblems;
    // Values written before the records could be opened (the installation source).
    RegistryValues FUnrecordedValues;
};

}  // namespace setup
