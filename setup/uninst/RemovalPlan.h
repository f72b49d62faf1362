// The uninstaller's plan: what "UnInst.exe" removes and what it keeps, made
// first and carried out afterwards (Uninstall.h).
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
// The planner's rooms: UninstallPlan.cpp (files and folders), UninstallDesktopPlan.cpp
// (links, desktop entries, menus), UninstallRegistryPlan.cpp (the registry), sharing
// UninstallPlanner.h.
#pragma once

#include <algorithm>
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
    bool Complete() const {
        return !stop && std::none_of(items.begin(), items.end(),
                                     [](const Item& i) { return i.outcome == Outcome::Failed; });
    }
};

// Reads what the installation at location made and what the others use, and
// marks every thing.
Plan MakePlan(const Location& location);

}  // namespace uninst
