// The installation manifest: every file and folder the installation run copies,
// as one table that the run walks group by group.
//
// An entry names its group (the run's steps sit between the groups), the language
// choice it belongs to, its source relative to the installation source and its
// target relative to one of the run's folders. The companions' names (the Builder's
// and the Drawer's executables, help files, templates, libraries, ...) are this
// suite's own choice and written only here: the medium builder, the stand-in
// programs and the tests all read them from this table.
//
// Folders are Windows paths ending in a backslash; names are Windows-1252.
#pragma once

#include <string>
#include <vector>

#include "setup/wizard/SetupState.h"

namespace setup {

// The groups in the order the run copies them.
enum class ManifestGroup {
    Uninstaller,           // "UnInst.exe", always
    DanishStartup,         // "Startup.bmp", Danish edition only
    SolverProgram,         // executable and help file
    SolverDictionaries,    // the edition's dictionary set, not for a compact Solver
    BuilderTemplates,      // 22 templates, progress step 0
    BuilderLanguage,       // by BuilderLanguage
    BuilderCommon,         // texts, models, template, parameters, libraries
    BuilderFolders,        // whole-folder copies
    BuilderDictionaries,   // by BuilderLanguage, each after its question
    DrawerLanguage,        // executable, help, class file
    DrawerCommon,          // libraries, grammar files, settings, configuration
    DrawerWordList,        // data file and index, after the question
    DrawerSamples,         // samples and libraries
    DrawerPictureFolders,  // whole-folder copies, not for a compact Drawer
    DrawerPictureFile,     // the file beside the picture folders
    // Not copied: compared before anything is copied.
    BuilderLibraryCheck,
    DrawerLibraryCheck,
};

// Which language field of SetupState selects an entry.
enum class LanguageBy { None, Setup, SolverHelp, Builder, Drawer };

// The run's folders an entry's target lies in.
enum class TargetRoot { TargetDir, SolverDir, BuilderDir, DrawerDir, SharedDicDir, StorageDir };

struct ManifestEntry {
    ManifestGroup group;
    LanguageBy by = LanguageBy::None;
    int language = 0;    // 6, 7, 10 or 9 (any other); ignored for LanguageBy::None
    std::string source;  // relative to SourceDir; a folder ends in a backslash
    TargetRoot root = TargetRoot::TargetDir;
    std::string target;   // relative to root; a folder ends in a backslash
    bool folder = false;  // a whole-folder copy of plain files
};

// 6, 7 and 10 stay; every other code is English (9).
int LanguageChoice(int code);

// The text of a language code (by LanguageChoice), as written in the source (UTF-8).
const char* TextByLanguage(int code, const char* da, const char* de, const char* es,
                           const char* en);
// The same in Windows-1252, as the run's paths are.
std::string AnsiByLanguage(int code, const char* da, const char* de, const char* es,
                           const char* en);

// The whole table, in copy order within each group.
const std::vector<ManifestEntry>& Manifest();

// The entries of a group that the state selects (by its language fields), in order.
std::vector<ManifestEntry> GroupEntries(ManifestGroup group, const TSetupState& state);

// The run's folders, computed from the state as the run computes them.
struct InstallFolders {
    std::string SourceDir, TargetDir, SolverDir, BuilderDir, DrawerDir, SharedDicDir, StorageDir;
};
InstallFolders ComputeFolders(const TSetupState& state, const std::string& sourceDir);
const std::string& RootFolder(const InstallFolders& folders, TargetRoot root);

// Names the run and its neighbours need by role.
std::string SolverTargetName(int setupLanguage);  // "tarvix.exe", Spanish "Revodazo.exe"
std::string BuilderExecutable(int builderLanguage);
std::string BuilderHelpFile(int builderLanguage);
std::string BuilderSettingsFile(int builderLanguage);  // installed name of the .in_ file
std::string DrawerExecutable(int drawerLanguage);
std::string DrawerHelpFile(int drawerLanguage);
std::string DrawerSettingsFile();                    // installed name
std::string DrawerWordListData(int drawerLanguage);  // the .dat of the pair

// The companions' COM ProgIDs (their class keys below HKEY_CLASSES_ROOT).
inline constexpr const char* BuilderProgId = "Zemble.CrosswordBuilder";
inline constexpr const char* DrawerProgId = "Zemble.CrosswordDrawer";

// What a medium must hold for one edition, apart from the setup program itself:
// every source file the manifest may copy or compare for any choice of that
// edition, as paths relative to the medium (folders' files included).
struct MediumFile {
    std::string path;  // relative, backslashes
    enum class Kind {
        Uninstaller,
        Solver,
        SolverHelp,
        SolverDictionary,
        Font,
        CompanionExecutable,
        CompanionFile,
        Bitmap,
    } kind;
};
std::vector<MediumFile> MediumFiles(int setupLanguage);

// The files of a folder entry on the medium that the stand-ins provide.
std::vector<std::string> FolderStandInFiles(const std::string& folder);

}  // namespace setup
