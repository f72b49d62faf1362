// The uninstaller's texts in the edition's four languages: the question, the
// report and every reason it gives for what it kept or could not remove.
#pragma once

#include <string>
#include <string_view>

#include "setup/install/UninstallRecords.h"

namespace uninst {

enum class Text {
    // The message boxes.
    Caption,
    Yes,
    No,
    ConfirmBefore,  // + folder +
    ConfirmAfter,
    NothingToRemove,  // + folder
    CannotRead,       // + file + ": " + reason
    NothingChanged,
    Complete,
    Incomplete,
    RunAgain,
    Removed,  // the report's sections
    Restored,
    Kept,
    Failed,
    ItemsRemoved,  // counts
    ItemsKept,
    ItemsFailed,
    // Reasons.
    NotFullPath,
    Outside,
    LeadsOutside,
    AFolder,
    Declined,
    NotInstalledBySetup,
    AnotherProgramsShortcut,
    UsedByInstallation,  // + folder
    MayBeUsed,
    PointsElsewhere,      // + target
    RegisteredElsewhere,  // + folder
    LeftByInterruptedCopy,
    ShortcutGone,
    KeptUntilDone,
    SetBackTo,  // + folder
    NotEmpty,
    RegistryCannotBeRead,  // + reason
    MoreLinesSkipped,      // count + this + file
    MoreFilesKept,         // count + this
    NotAKeyOfTheSuite,
    GroupKeepsShortcuts,
    StayForInstallation,     // count + this + folder
    SetBackForInstallation,  // count + this + folder
    StayUntilDone,           // count + this
    Ok,
    ShowDetails,
    HideDetails,
};

// The text in language 6, 7, 10 or any other (English), UTF-8.
std::string Say(int language, Text text);

// A log line or a path as the report shows it: control characters (a NUL byte
// in a damaged log) as \xNN, so that no line of the report is cut or broken;
// the rest from Windows-1252 to UTF-8.
std::string Shown(std::string_view ansi);
// The same for a host path (UTF-8 already).
std::string ShownHost(std::string_view utf8);

// The language of the texts: the edition in the records; else the registered
// display name (when the registration is this folder's, else empty); else the
// locale's, as the rest of the suite reads it. 6, 7, 10 or 9.
int UninstallLanguage(const setup::InstallationRecords* records, const std::string& displayName);

}  // namespace uninst
