// The uninstaller's work, without a window: what "UnInst.exe" removes and what
// it keeps.
//
// The installation folder is the folder of the uninstaller itself; the log
// "UnInst.inf" beside it names one installed file per line. The registry tells
// where the program group is (UnInstallInfo FolderLocation) and whether the
// registration belongs to this folder (UnInstallInfo InstalledTo).
//
// Removed: every logged file that lies inside the installation folder, also on
// the host (a symbolic link on the way must not lead outside); the shortcuts of
// the group whose targets lie inside it, with their desktop entries, and the
// group's submenu; the suite's registry keys (the product key, the companions'
// class keys, the uninstall registration) when the registration is this
// folder's; the log; and every folder left empty, up to the installation folder
// and the Programs folder. Kept and reported: log lines that point elsewhere or
// cannot be removed, files the user added, other shortcuts. Fonts stay: other
// documents may use them, and the installation never logged them.
#pragma once

#include <string>
#include <vector>

namespace uninst {

struct Installation {
    std::string installDir;    // Windows path with trailing backslash
    std::string logFile;       // installDir + "UnInst.inf"
    std::string registeredTo;  // UnInstallInfo InstalledTo, empty when missing
    std::string groupDir;      // UnInstallInfo FolderLocation, empty when missing
    std::string programsDir;   // the user's Programs folder, with backslash
    bool logExists = false;
    // The registration names this folder: the registry and the group are ours to remove.
    bool RegistrationIsOurs() const;
};

// What the installation in ownDir (the uninstaller's folder) consists of.
Installation ReadInstallation(const std::string& ownDir);

struct Report {
    std::vector<std::string> removed;  // UTF-8 lines for the user
    std::vector<std::string> kept;     // UTF-8 lines, each with its reason
};

Report Uninstall(const Installation& installation);

// The language of the texts: the registered display name tells the edition;
// else the environment's LANG; else English. 6, 7, 10 or 9.
int UninstallLanguage();

// The texts of the two message boxes, in UTF-8.
std::string ConfirmCaption(int language);
std::string ConfirmText(int language, const Installation& installation);
std::string NothingToRemoveText(int language, const std::string& ownDir);
std::string ReportSummary(int language, const Report& report);
std::string ReportDetails(int language, const Report& report);

}  // namespace uninst
