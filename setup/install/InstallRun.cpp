/*
 * Carries out an installation as one fixed sequence: questions and library checks first, then
 * copying, shortcuts, registry values, settings files and the completion page. Activate starts it
 * once and closes both logs afterwards, while Install works through the steps and hands the larger
 * ones to BuilderStep and DrawerStep. A failed copy or library check shows its error and travels
 * up as false until Install returns EndedAtOnce. Failures of registry writes, shortcuts and
 * settings are collected in FProblems instead, and the run goes on. Later steps rely on members
 * set by earlier ones, such as the folders, the overwrite answers and the data roots, so the order
 * of the steps matters.
 */
#include "setup/install/InstallRun.h"

#include <algorithm>
#include <optional>

#include "platform/Clock.h"
#include "platform/DesktopEntry.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ProgMan.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "shared/Language.h"

namespace setup {

// Both stay empty until step 3 of Install fills them, each with a trailing backslash.
std::string IeSetupDir;
std::string HtmlHelpUpdateDir;

namespace {
// Install does not set this flag; it only hands its problems to the page through ReportProblems.
bool gIncomplete = false;
}  // namespace

void SetInstallationIncomplete(bool incomplete) { gIncomplete = incomplete; }
bool InstallationIncomplete() { return gIncomplete; }

namespace {

constexpr int kMaxPosition = 100;
// A compact Drawer's word list is read from the medium; the three pauses give a
// slow drive time to settle before the next program is touched.
constexpr uint32_t kCompactDrawerPauseMs = 15000;

// Whether two open files hold the same number of whole 128-byte units.
int64_t Units(const platform::BinaryFile& f) { return f.Size() / 128; }

}  // namespace

// The texts are Windows-1252 and stay so until ConfirmOverwrite has joined the whole question.
// Each ends in a space, so the suffix follows directly.
std::string InstallRun::QuestionPrefix(int lang) {
    return AnsiByLanguage(
        lang, "Vil du overskrive de ændringer du har lavet til ordforrådet ",
        "Möchten Sie die Änderungen für das Wörterbuch ",
        "Desea sustituir los cambios que Ud. ha debo en el diccionario ",
        "Do you want to overwrite the changes, that you have made to the dictionary ");
}

std::string InstallRun::DrawerQuestionSuffix(int lang) {
    return AnsiByLanguage(lang, "for tegneprogrammet", "Zeichner überschreiben",
                          "para el Diseñador", "for Drawer");
}

std::string InstallRun::BuilderQuestionSuffix(int lang) {
    // These begin with a space because step 7 puts the quoted file name in front of them, as in
    // 'name' for Builder. The Drawer's suffixes have none, since they follow the prefix directly.
    return AnsiByLanguage(lang, " for byggeprogrammet", " für den Generator überschreiben",
                          " para el Constructor", " for Builder");
}

// The bar stops at its end however many steps are added: from 98, an amount of 5 gives 100, not
// 103. An amount of 0 leaves the position alone but still calls the page.
void InstallRun::Advance(int amount) {
    FPosition = std::min(kMaxPosition, FPosition + amount);
    FPage.SetProgress(FPosition);
}

// Progress moves only after a successful copy, by whatever ProgressStep holds at that moment;
// callers set it to 0 to copy files without moving the bar.
bool InstallRun::InstallFile(const std::string& source, const std::string& target) {
    if (!CopyOneFile(UninstallLog, source, target, false, true,
                     [this](uint64_t, uint64_t) { FPage.KeepPainting(); })) {
        FPage.ShowCopyError(source, target);
        return false;
    }
    Advance(ProgressStep);
    return true;
}

// Compares sizes only, never contents, and only in whole units of 128 bytes: files of 1000 and
// 1023 bytes both count 7 units and pass as unchanged. If either file cannot be opened the answer
// stays true, so a target that is not installed yet raises neither a question nor an error.
bool InstallRun::IsUnchangedCopy(const std::string& source, const std::string& target,
                                 bool report) {
    bool result = true;
    platform::BinaryFile installed, original;
    if (installed.Open(target) && original.Open(source))
        result = Units(installed) == Units(original);
    installed.Close();
    original.Close();
    if (report && !result) FPage.ShowCopyError(source, target);
    return result;
}

// True means that the file may be copied. The user is asked only when the sizes differ, so a first
// installation goes through without a question.
bool InstallRun::ConfirmOverwrite(const std::string& source, const std::string& target,
                                  const std::string& suffix) {
    if (IsUnchangedCopy(source, target, false)) return true;
    // The pieces are joined first and converted to UTF-8 once; converting a part earlier would
    // encode its accented letters twice.
    const std::string question =
        platform::AnsiToUtf8(QuestionPrefix(FState.SetupLanguage) + suffix + "?");
    bool yes;
    // The German edition asks through the page's own window, which answers 6 for yes; the other
    // editions use the ordinary message box. Both end in the same bool.
    if (LanguageChoice(FState.SetupLanguage) == shared::kLangGerman) {
        yes = FPage.AskYesNo(question) == 6;
    } else {
        yes = platform::CurrentDialogs().MessageBox(
                  "Confirm", question, platform::MsgButtons::YesNo, platform::MsgIcon::Question) ==
              platform::MsgResult::Yes;
    }
    FPage.Repaint();
    return yes;
}

// Unlike InstallFile this does not move the progress bar, so the callers advance it once for each
// folder.
bool InstallRun::CopyFolder(const std::string& source, const std::string& target) {
    return CopyFolderFiles(
        UninstallLog, source, target,
        [this](const std::string& s, const std::string& t) { FPage.ShowCopyError(s, t); },
        [this](uint64_t, uint64_t) { FPage.KeepPainting(); });
}

// Stops at the first file that fails; files copied before it stay where they are. A group without
// entries succeeds.
bool InstallRun::InstallGroup(ManifestGroup group) {
    for (const auto& e : GroupEntries(group, FState))
        if (!InstallFile(Source(e), Target(e))) return false;
    return true;
}

// Reports the first library whose size differs as a copy error and stops there. Libraries not yet
// installed pass.
bool InstallRun::CheckLibraries(ManifestGroup group) {
    for (const auto& e : GroupEntries(group, FState))
        if (!IsUnchangedCopy(Source(e), Target(e), true)) return false;
    return true;
}

// A failed write adds a problem line and does not stop the run. Values that come before the
// records are open are kept aside for OpenRecords.
void InstallRun::WriteValues(const RegistryValues& values) {
    // Recorded before they are written: a run that ends in between leaves a
    // record of a value perhaps not written, never a value without its record.
    if (UninstallRecords.IsOpen())
        for (const ValueRecord& v : values) UninstallRecords.Value(v);
    else
        FUnrecordedValues.insert(FUnrecordedValues.end(), values.begin(), values.end());
    std::string why;
    if (!WriteRegistryValues(values, why)) FProblems.Add(InstallProblem::Registry, why);
}

// Called once, in step 8, after the installation folder exists and the overwrite questions are
// answered, because it needs both. A failure is noted and the run continues.
void InstallRun::OpenRecords() {
    const InstallFolders& f = FFolders;
    const std::string file = f.TargetDir + kUninstallRecordsName;
    if (!UninstallRecords.Open(file, LanguageChoice(FState.SetupLanguage), f.TargetDir) ||
        !AddToInstallationList(f.TargetDir))
        FProblems.Add(InstallProblem::UninstallRecords, file);
    // The source values of step 4 were written before there was a folder for the records, so they
    // are caught up here. Clearing the list keeps them from being recorded twice.
    for (const ValueRecord& v : FUnrecordedValues) UninstallRecords.Value(v);
    FUnrecordedValues.clear();
    // What the user chose to keep at the questions is the user's: the log of an
    // earlier installation names it, and the uninstaller must not remove it.
    const TSetupState& s = FState;
    if (s.InstallDrawer && !CopyDrawerWordList)
        for (const auto& e : GroupEntries(ManifestGroup::DrawerWordList, s))
            UninstallRecords.Declined(Target(e));
    // A compact Builder is never asked about dictionaries, so its flags are all still false.
    // Without this test every dictionary would be recorded as declined.
    if (s.InstallBuilder && !s.CompactBuilder) {
        const auto dictionaries = GroupEntries(ManifestGroup::BuilderDictionaries, s);
        // The index ties each answer to its dictionary, so the question, this loop and the copying
        // in BuilderStep must see the group in the same order. The second bound protects the array
        // of six answers.
        for (size_t i = 0; i < dictionaries.size() && i < CopyBuilderDictionary.size(); ++i)
            if (!CopyBuilderDictionary[i]) UninstallRecords.Declined(Target(dictionaries[i]));
    }
}

// The link is recorded before it is made, so an interruption cannot leave a link the records don't
// know. The link and its menu entry are judged separately, but a missing link is reported alone.
void InstallRun::MakeShortcut(const ShellLinkRequest& link) {
    const auto host = platform::WindowsToHost(link.linkFile);
    const std::string entry = host ? platform::ShortcutEntryFile(*host) : std::string();
    // Keeps the part after the last slash. Without a slash find_last_of gives npos, and npos + 1
    // wraps to 0, so the whole text is kept; an empty entry stays empty.
    UninstallRecords.Link(link.linkFile, entry.substr(entry.find_last_of('/') + 1));
    const ShortcutMade made = CreateShortcut(FServices, link);
    if (!made.link)
        FProblems.Add(InstallProblem::Shortcut, link.linkFile);
    else if (!made.entry)
        FProblems.Add(InstallProblem::MenuEntry, link.linkFile);
}

// Nothing is done when the state calls for no group. Otherwise the files the group will bring are
// recorded first, and the request follows even if their names could not be found out.
void InstallRun::MakeProgramGroup() {
    if (ProgramGroupRequest(FState).empty()) return;
    if (const auto files = platform::ProgManGroupFiles(FState.ProgramFolder)) {
        for (const std::string& file : *files) {
            const std::string name = file.substr(file.find_last_of('/') + 1);
            // Sorts by extension: "games.menu" is recorded as a menu, any other name as a
            // directory file. A bare ".menu" has only five characters and counts as a directory
            // file.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, ".menu") == 0)
                UninstallRecords.Menu(name);
            else
                UninstallRecords.Directory(name);
        }
    }
    if (!RequestProgramGroup(FServices, FState))
        FProblems.Add(InstallProblem::ProgramGroup, FState.ProgramFolder);
}

void InstallRun::MakeUninstallEntry() {
    const auto host = platform::WindowsToHost(FFolders.TargetDir);
    if (host) {
        // Trailing slashes are removed before the entry's file name is derived from the folder,
        // but a lone "/" is kept.
        std::string folder = *host;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        const std::string entry = platform::UninstallEntryFile(folder);
        UninstallRecords.Entry(entry.substr(entry.find_last_of('/') + 1));
    }
    const int l = LanguageChoice(FState.SetupLanguage);
    const char* name = l == 6    ? "Afinstallér"
                       : l == 7  ? "Deinstallieren"
                       : l == 10 ? "Desinstalar"
                                 : "Uninstall";
    // A target folder without a host path counts as a failure too, and the service is then not
    // called.
    if (!host || !FServices.WriteUninstallEntry(FGroupDir, name, FFolders.TargetDir))
        FProblems.Add(InstallProblem::UninstallEntry, FFolders.TargetDir);
}

void InstallRun::AppendSettings(const std::string& file, const std::vector<std::string>& lines) {
    if (!AppendSettingsBlock(file, lines)) FProblems.Add(InstallProblem::SettingsFile, file);
}

// state is copied, so later changes to the caller's choices don't reach a run under way. On later
// activations both arguments are ignored.
RunEnd InstallRun::Activate(const TSetupState& state, const std::string& sourceDir) {
    // 1. The installation runs once per program start; later activations (a dialog
    //    closing over the page) only close the log.
    RunEnd end = RunEnd::AlreadyRun;
    if (!InstallStarted) {
        // Set before Install begins, so a run that failed or threw is not started again by the
        // next activation.
        InstallStarted = true;
        FState = state;
        FFolders.SourceDir = sourceDir;
        try {
            end = Install();
        } catch (...) {
            // Install leaves the hourglass showing on every way out, so the cursor is restored
            // here for an exception and below for a normal return. Both logs are closed before the
            // exception goes on.
            platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Default);
            UninstallLog.Close();
            UninstallRecords.Close();
            throw;
        }
        platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Default);
    }
    // 21. On every activation.
    UninstallLog.Close();
    UninstallRecords.Close();
    return end;
}

// Returns EndedAtOnce from any failed copy or check, without the completion page and without
// undoing earlier steps. Everything up to step 7 runs before the uninstall log is opened and
// before any file is copied.
RunEnd InstallRun::Install() {
    const TSetupState& s = FState;
    const int edition = LanguageChoice(s.SetupLanguage);
    FProblems.SetLanguage(edition);
    // The run writes the registry six times over a few moments: each write syncs
    // only its own commit, and one checkpoint at step 19 (or wherever the run
    // ends) puts them all into registry.db.
    std::optional<platform::ScopedDeferredCheckpoint> registryWrites(std::in_place);

    // 2.
    FPage.Repaint();
    platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Hourglass);
    Advance(ProgressStep);

    // 3. The folders.
    FFolders = ComputeFolders(s, FFolders.SourceDir);
    const InstallFolders& f = FFolders;
    IeSetupDir = f.SourceDir + "ie5\\";
    HtmlHelpUpdateDir = f.SourceDir + "HHUpd\\";

    // 4. Where this installation came from.
    WriteValues(InstallSourceValues(f.SourceDir));

    // 5.
    const size_t colon = f.SourceDir.find(':');
    // Keeps the drive with its colon: "D:\setup\" gives "D:". A source without a colon is kept
    // whole.
    FCdDrive = colon == std::string::npos ? f.SourceDir : f.SourceDir.substr(0, colon + 1);

    // 6. The Drawer's question and library check, before anything is copied.
    if (s.InstallDrawer) {
        const std::string data = DrawerWordListData(s.DrawerLanguage);
        // The answer is used twice later: OpenRecords notes a refusal, and DrawerStep skips the
        // word list.
        CopyDrawerWordList =
            ConfirmOverwrite(f.SourceDir + data, f.DrawerDir + data, DrawerQuestionSuffix(edition));
        if (!CheckLibraries(ManifestGroup::DrawerLibraryCheck)) return RunEnd::EndedAtOnce;
    }

    // 7. The Builder's library check and dictionary questions.
    if (s.InstallBuilder) {
        if (!CheckLibraries(ManifestGroup::BuilderLibraryCheck)) return RunEnd::EndedAtOnce;
        if (!s.CompactBuilder) {
            const auto dictionaries = GroupEntries(ManifestGroup::BuilderDictionaries, s);
            for (size_t i = 0; i < dictionaries.size() && i < CopyBuilderDictionary.size(); ++i) {
                const auto& e = dictionaries[i];
                // The file name goes in quotes in front of the suffix, because each dictionary
                // gets its own question.
                CopyBuilderDictionary[i] = ConfirmOverwrite(
                    Source(e), Target(e), "'" + e.target + "'" + BuilderQuestionSuffix(edition));
            }
        }
    }

    // 8. The installation folder, the log, the program group's folder, COM. An
    //    earlier run that was killed in the middle of a copy left its temporary
    //    file: it goes now. The records of this run follow the log.
    ForceDirectoryPath(f.TargetDir);
    // Leftovers must go before this run copies anything, since its own temporary files would look
    // the same.
    if (const auto host = platform::WindowsToHost(f.TargetDir))
        platform::RemoveCopyLeftovers(*host, true);
    if (!UninstallLog.OpenAppend(f.TargetDir + "UnInst.inf"))
        FProblems.Add(InstallProblem::UninstallLog, f.TargetDir + "UnInst.inf");
    // Must follow the questions of steps 6 and 7, whose answers it records, and come before the
    // first shortcut of step 11, which is recorded as it is made.
    OpenRecords();
    FGroupDir = s.StartMenuProgramsDir + s.ProgramFolder;
    // The later steps append file names to FGroupDir directly, so it needs its backslash. With an
    // empty ProgramFolder nothing is added and the group's folder is the Programs folder itself.
    if (!s.ProgramFolder.empty() && s.ProgramFolder.back() != '\\') FGroupDir += '\\';
    UninstallRecords.Group(FGroupDir);
    ForceDirectoryPath(FGroupDir);
    if (const auto host = platform::WindowsToHost(FGroupDir))
        platform::RemoveCopyLeftovers(*host, false);
    // Comes before step 11, where the first shell links are made through the same services.
    FServices.InitializeCom();

    // 9. The uninstaller.
    if (!InstallGroup(ManifestGroup::Uninstaller)) return RunEnd::EndedAtOnce;

    // 10. The fonts.
    InstallFonts(FServices, UninstallLog, f.SourceDir);

    // 11. The help shortcuts; the Danish start picture.
    if (s.InstallBuilder) MakeShortcut(BuilderHelpShortcut(s, f, FGroupDir));
    // The help links of the Builder and the Drawer are made here, ahead of the copying of their
    // files in steps 14 and 15. A link that fails only adds a problem line.
    if (s.InstallDrawer) MakeShortcut(DrawerHelpShortcut(s, f, FGroupDir));
    if (edition == shared::kLangDanish && !InstallGroup(ManifestGroup::DanishStartup))
        return RunEnd::EndedAtOnce;
    if (s.InstallSolver) MakeShortcut(SolverHelpShortcut(s, f, FGroupDir));

    // 12. The Solver.
    if (s.InstallSolver) {
        ForceDirectoryPath(f.SolverDir);
        if (!InstallGroup(ManifestGroup::SolverProgram)) return RunEnd::EndedAtOnce;
        // A compact Solver gets no dictionaries of its own; the source path stored with its values
        // in step 13 tells it where to read them.
        if (!s.CompactSolver && !InstallGroup(ManifestGroup::SolverDictionaries))
            return RunEnd::EndedAtOnce;
        MakeShortcut(SolverProgramShortcut(s, f, FGroupDir));
        Advance(ProgressStep);
    }

    // 13. With the Solver's values of step 12, which come right before them: one
    //     transaction for both.
    RegistryValues values = s.InstallSolver ? SolverValues(s, f.SourceDir) : RegistryValues{};
    const RegistryValues info = UninstallInfoValues(f.TargetDir, FGroupDir);
    // With the Solver this makes eight values, its six first; without it only the two uninstall
    // values are written. If one of them is refused, none of the list is stored.
    values.insert(values.end(), info.begin(), info.end());
    WriteValues(values);

    // 14. The Builder.
    if (s.InstallBuilder && !BuilderStep()) return RunEnd::EndedAtOnce;

    // 15. The Drawer.
    if (s.InstallDrawer && !DrawerStep()) return RunEnd::EndedAtOnce;

    // 16. The program group, through Program Manager.
    MakeProgramGroup();

    // 17. The companions' settings: the Drawer's first.
    if (s.InstallDrawer)
        AppendSettings(f.DrawerDir + DrawerSettingsFile(), DrawerSettingsLines(FPicturesDir));
    // The folders are computed again from the same language and target as in BuilderStep, so the
    // settings file and the class keys agree. The file must already have been copied in step 14,
    // because appending does not create it.
    if (s.InstallBuilder)
        AppendSettings(f.BuilderDir + BuilderSettingsFile(s.BuilderLanguage),
                       BuilderSettingsLines(BuilderPathsFor(s.BuilderLanguage, f.TargetDir),
                                            FCdDrive, f.TargetDir));

    // 18. The registration, and its entry in the group's submenu, where a
    //     desktop user looks for the uninstaller.
    WriteValues(UninstallRegistrationValues(s.SetupLanguage, f.TargetDir));
    // Independent of the registration above: either can fail and be reported while the other
    // succeeds.
    MakeUninstallEntry();

    // 19.
    registryWrites.reset();
    // The steps add up differently for each choice of programs, so the bar is set to its end here
    // whatever it has reached.
    FPosition = kMaxPosition;
    FPage.SetProgress(FPosition);

    // 20. What could not be done, then the completion page; the cursor is reset
    //     by the caller.
    if (!FProblems.Empty()) FPage.ReportProblems(FProblems);
    FPage.ShowComplete();
    return RunEnd::Completed;
}

// Copies the Builder's files, then stores its class keys and makes its shortcut. A false return
// means that the error has been shown and the run must end.
bool InstallRun::BuilderStep() {
    const TSetupState& s = FState;
    const InstallFolders& f = FFolders;
    ForceDirectoryPath(f.BuilderDir);
    const int step = ProgressStep;
    // The templates are copied without moving the bar: with a step of 0 InstallFile advances by
    // nothing. The saved step is put back for the language and common files.
    ProgressStep = 0;
    if (!InstallGroup(ManifestGroup::BuilderTemplates)) return false;
    ProgressStep = step;
    if (!InstallGroup(ManifestGroup::BuilderLanguage) ||
        !InstallGroup(ManifestGroup::BuilderCommon))
        return false;
    ProgressStep = 0;
    for (const auto& e : GroupEntries(ManifestGroup::BuilderFolders, s)) {
        if (!CopyFolder(Source(e), Target(e))) return false;
        // Uses the saved step, since ProgressStep is 0 here: a whole folder counts as much as a
        // single file.
        Advance(step);
    }
    ProgressStep = step;
    // The data root decides where the Dictionary class key points: to the medium for a compact
    // Builder, otherwise to the installation folder, where the dictionaries are copied. It has to
    // be set before WriteValues below.
    if (s.CompactBuilder) {
        FBuilderDataRoot = f.SourceDir;
    } else {
        ForceDirectoryPath(f.SharedDicDir);
        const auto dictionaries = GroupEntries(ManifestGroup::BuilderDictionaries, s);
        for (size_t i = 0; i < dictionaries.size() && i < CopyBuilderDictionary.size(); ++i)
            if (CopyBuilderDictionary[i] &&
                !InstallFile(Source(dictionaries[i]), Target(dictionaries[i])))
                return false;
        FBuilderDataRoot = f.TargetDir;
    }
    WriteValues(BuilderClassKeyValues(BuilderPathsFor(s.BuilderLanguage, f.TargetDir),
                                      FBuilderDataRoot, f.SourceDir));
    MakeShortcut(BuilderProgramShortcut(s, f, FGroupDir));
    Advance(ProgressStep);
    return true;
}

// Copies the Drawer's files and sets FPicturesDir, which step 17 writes into the settings file, so
// this step has to come first.
bool InstallRun::DrawerStep() {
    const TSetupState& s = FState;
    const InstallFolders& f = FFolders;
    ForceDirectoryPath(f.DrawerDir);
    if (!InstallGroup(ManifestGroup::DrawerLanguage) || !InstallGroup(ManifestGroup::DrawerCommon))
        return false;
    // Skipped whole, pauses included, when the user keeps the changed word list. With a step of 1
    // the list adds 5 before and 5 after its own files, and 5 more for Spanish.
    if (CopyDrawerWordList) {
        Advance(5 * ProgressStep);
        if (!InstallGroup(ManifestGroup::DrawerWordList)) return false;
        Advance(5 * ProgressStep);
        if (LanguageChoice(s.DrawerLanguage) == shared::kLangSpanish) Advance(5 * ProgressStep);
        if (s.CompactDrawer)
            for (int i = 0; i < 3; ++i) {
                // Three rounds add 15 to the bar at a step of 1 and wait 45 seconds in all.
                Advance(5 * ProgressStep);
                platform::Sleep(kCompactDrawerPauseMs);
            }
    }
    if (!InstallGroup(ManifestGroup::DrawerSamples)) return false;
    // A compact Drawer leaves its pictures on the medium, so the data root and the picture folder
    // both point there and no picture is copied.
    if (s.CompactDrawer) {
        FDrawerDataRoot = f.SourceDir;
        FPicturesDir = f.SourceDir + "bmps";
    } else {
        FDrawerDataRoot = f.TargetDir;
        const int step = ProgressStep;
        ProgressStep = 0;
        for (const auto& e : GroupEntries(ManifestGroup::DrawerPictureFolders, s)) {
            if (!CopyFolder(Source(e), Target(e))) return false;
            // Each folder moves the bar by a fixed 1, because ProgressStep is 0 inside this loop
            // to keep single files from counting.
            Advance(1);
        }
        ProgressStep = step;
        if (!InstallGroup(ManifestGroup::DrawerPictureFile)) return false;
        // Only the Danish Drawer names its picture folder "Billeder". The path has no trailing
        // backslash, and with it the settings line reads, for example, "Pix=C:\CW\Billeder".
        FPicturesDir =
            f.TargetDir +
            (LanguageChoice(s.DrawerLanguage) == shared::kLangDanish ? "Billeder" : "Bmps");
    }
    MakeShortcut(DrawerProgramShortcut(s, f, FGroupDir));
    Advance(ProgressStep);
    // Needs FDrawerDataRoot from the branch above; a failed write is noted and the step still
    // succeeds.
    WriteValues(DrawerClassKeyValues(FDrawerDataRoot));
    return true;
}

}  // namespace setup
