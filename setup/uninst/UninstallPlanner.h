// The uninstaller's planner, shared by the files that make the plan
// (UninstallPlan.cpp: files and folders; UninstallDesktopPlan.cpp: links, desktop
// entries and menus; UninstallRegistryPlan.cpp: the registry). Not for other
// callers: they use RemovalPlan.h.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "setup/install/UninstallRecords.h"
#include "setup/uninst/OwnedKeys.h"
#include "setup/uninst/RemovalPlan.h"
#include "setup/uninst/UninstallTexts.h"

namespace uninst::planning {

using setup::InstallationRecords;
using setup::ValueRecord;

// The report lists at most this many skipped log lines and files the user
// added; a damaged log may hold millions.
constexpr size_t kMaxListed = 200;
// Records are a few kilobytes; a larger file is not one the setup wrote.
constexpr size_t kMaxRecordsBytes = 16u << 20;

bool Exists(const std::string& host);
std::string FileName(const std::string& host);
std::string StripSlashes(std::string host);
std::string RealPath(const std::string& host);
// realChild is realFolder or lies inside it (both resolved host paths).
bool HostInside(const std::string& realChild, const std::string& realFolder);
// The Windows path of a host path below the installation folder.
std::string WindowsBelow(const Location& loc, const std::string& host);

// Another installation of the prefix and what its records say.
struct Other {
    std::string folder;  // Windows, trailing backslash
    InstallationRecords records;
    size_t order = 0;  // its place in the prefix's list
};

// What the registry says, read in one snapshot.
struct RegistryView {
    bool readable = true;
    std::string error;
    std::string programs, installedTo, folderLocation, displayName;
};

class Planner {
  public:
    Planner(Plan& plan) : FPlan(plan), FLoc(plan.location) {}
    void Make();

  private:
    Item& Add(Item::Kind kind, Action action, std::string shown, std::string why = {});
    std::string Say(Text t) const { return uninst::Say(FPlan.language, t); }

    bool ReadRecords();
    void ReadRegistry();
    void ReadOthers();
    void PlanLogFiles();
    void PlanLeftovers();
    void PlanLinks();
    void PlanUninstallEntries();
    void PlanMenuFiles();
    void PlanRegistry();
    void PlanFolders();
    void PlanOwnFiles();

    const Other* InstallationOf(const std::string& winPath) const;
    bool RegistrationIsOurs() const;
    void PlanDesktopFile(const std::string& host, std::string why, bool uninstallEntry = false);

    Plan& FPlan;
    const Location& FLoc;
    std::string FRealFolder;
    bool FHasLog = false, FHasRecords = false;
    int FLogFd = -1;
    InstallationRecords FRecords;
    RegistryView FRegistry;
    std::vector<Other> FOthers;
    // Installations whose use of shared things cannot be known: the prefix's list
    // cannot be read, an installation's records cannot, or an older installation
    // without records is registered.
    bool FOthersUnknown = false;
    size_t FOurOrder = SIZE_MAX;
    std::set<std::string> FPlannedHosts;  // host paths planned for removal
    // The program group folders, as host paths and as Windows paths.
    std::vector<std::string> FGroupHosts, FGroupWins;
};

}  // namespace uninst::planning
