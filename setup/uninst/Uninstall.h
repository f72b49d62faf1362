// The uninstaller's work, without a window: what "UnInst.exe" removes and what
// it keeps, as a plan that is made first and carried out afterwards.
//
// Making the plan reads and changes nothing: the log "UnInst.inf" (the files the
// setup copied), the installation's own records "UnInst.rec" (its shortcuts,
// desktop entries, menu files and registry values, the files the user kept), the
// records of the other installations of the prefix (what they still use) and the
// registry. Every thing is resolved once to its host path, checked once against
// the installation folder, and marked: remove, set back (a registry value that an
// earlier installation also wrote gets that one's value again), or keep with the
// reason. A plan that cannot be made (a log or records that cannot be read) says
// so and is carried out by nobody.
//
// Carrying the plan out removes exactly what it says, in this order: the files,
// the desktop's files, the registry values, the folders left empty; then, only
// when all of that worked, the installation's own things (the uninstall
// registration, the uninstaller's desktop entry, UnInst.exe, the log, the
// records, the installation folder), so that a run that failed somewhere keeps
// what a second run needs to finish the job. The report is the plan with the
// outcome of each thing.
//
// Never removed: anything whose host path lies outside the installation folder
// (a symbolic link on the way must not lead outside), fonts (other documents may
// use them; the installation never logged them), the user's own files.
#pragma once

#include <string>
#include <vector>

#include "setup/install/UninstallRecords.h"

namespace uninst {

// The installation the uninstaller stands in: its folder as the prefix names it.
struct Location {
    std::string hostFolder;  // host path of the folder holding UnInst.exe, resolved
    std::string installDir;  // its Windows path, with a trailing backslash
    // installDir is a name the log, the records or the registry use for the
    // folder (false: only the resolved Z:\ path was found).
    bool named = false;
};

// Finds the folder from the resolved host path of the running program and the
// path it was started by (argv[0], a host path; may be empty): the Windows name
// that the records, the log's own line for UnInst.exe, the start path or the
// registration use, the first whose host path resolves to the same folder. A
// symbolic link on the way (C:\Program Files moved to another disk) thus changes
// nothing.
Location LocateInstallation(const std::string& programHostPath, const std::string& argv0);
// The Location of an installation folder given by its Windows path (tests, tools).
Location LocationOf(const std::string& installDirWin);

enum class Action {
    Remove,
    SetBack,  // a registry value: gets the value another installation wrote
    Keep,
};

enum class Outcome { Planned, Done, Failed, Skipped };

struct Item {
    enum class Kind {
        File,         // a logged file, or a copy's leftover
        DesktopFile,  // a shell link, a desktop entry, a menu or directory file, a launcher
        RegistryValue,
        RegistryKey,
        Folder,
        Own,   // UnInst.exe, the log, the records, the installation folder, the list line
        Note,  // a line of the report only (a log line skipped, files not listed)
    };
    Kind kind = Kind::Note;
    Action action = Action::Keep;
    Outcome outcome = Outcome::Planned;
    std::string shown;            // UTF-8, as the report shows it
    std::string why;              // UTF-8: the reason it is kept, set back, or failed
    std::string host;             // files and folders: the host path
    bool launcher = false;        // a launcher folder (removed with its links)
    bool registration = false;    // the uninstall registration's own value or key
    bool uninstallEntry = false;  // the desktop entry of this uninstaller
    std::string with;             // kept for, or set back to, this other installation (UTF-8)
    setup::ValueRecord value;     // registry values; for SetBack, the data to write
};

struct Plan {
    Location location;
    int language = 9;
    // Neither the log nor the records exist: there is nothing to remove.
    bool nothingToRemove = false;
    // The plan could not be made; nothing may be done. stopReason says why (UTF-8).
    bool stop = false;
    std::string stopReason;
    std::vector<Item> items;
    // Other installations that are gone (their folder or records missing): taken
    // off the prefix's list when this one goes.
    std::vector<std::string> goneInstallations;

    // After CarryOut: nothing failed (what was to be removed is gone).
    bool Complete() const;
};

Plan MakePlan(const Location& location);
// Carries the plan out; each item's outcome tells what happened.
void CarryOut(Plan& plan);

// The language of the texts: the edition in the records; else the registered
// display name (when the registration is this folder's, else empty); else the
// environment's LANG; else English. 6, 7, 10 or 9.
int UninstallLanguage(const setup::InstallationRecords* records, const std::string& displayName);

// The texts of the message boxes and the report, in UTF-8.
std::string ConfirmText(const Plan& plan);
std::string NothingToRemoveText(const Plan& plan);
std::string StopText(const Plan& plan);
std::string ReportSummary(const Plan& plan);
std::string ReportDetails(const Plan& plan);

}  // namespace uninst
