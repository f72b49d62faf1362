// Making the uninstaller's plan (Uninstall.h): reading the log, the records, the
// other installations and the registry, and deciding for each thing once.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/Text.h"
#include "setup/install/InstallProblems.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/Manifest.h"
#include "setup/uninst/Uninstall.h"
#include "setup/uninst/UninstallLog.h"
#include "setup/uninst/UninstallTexts.h"
#include "shared/ComRegUnit.h"

namespace uninst {

namespace {

using platform::RootKey;
using setup::InstallationRecords;
using setup::ValueRecord;

// The report lists at most this many skipped log lines and files the user
// added; a damaged log may hold millions.
constexpr size_t kMaxListed = 200;
// Records are a few kilobytes; a larger file is not one the setup wrote.
constexpr size_t kMaxRecordsBytes = 16u << 20;

bool Exists(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0;
}

std::string FileName(const std::string& host) { return host.substr(host.find_last_of('/') + 1); }

std::string StripSlashes(std::string host) {
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

std::string RealPath(const std::string& host) {
    char buf[PATH_MAX];
    return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

bool HostInside(const std::string& realChild, const std::string& realFolder) {
    return !realChild.empty() && !realFolder.empty() &&
           (realChild == realFolder || realChild.rfind(realFolder + "/", 0) == 0);
}

// The Windows path of a host path below the installation folder.
std::string WindowsBelow(const Location& loc, const std::string& host) {
    std::string rest = host.substr(std::min(host.size(), loc.hostFolder.size() + 1));
    for (char& c : rest)
        if (c == '/') c = '\\';
    return loc.installDir + platform::Utf8ToAnsi(rest);
}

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
    bool ReadLog(std::vector<std::string>& lines);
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
    std::set<std::string> FPlannedHosts;   // host paths planned for removal
    std::vector<std::string> FGroupHosts;  // program group folders: Windows path and host path
    std::vector<std::string> FGroupWins;
};

Item& Planner::Add(Item::Kind kind, Action action, std::string shown, std::string why) {
    Item item;
    item.kind = kind;
    item.action = action;
    item.shown = std::move(shown);
    item.why = std::move(why);
    FPlan.items.push_back(std::move(item));
    return FPlan.items.back();
}

// Opens one of the installation's own files by host path: a regular file of the
// folder itself, never through a symbolic link. -1 with errno ENOENT when it
// is missing; -1 with why set when it is there but cannot be read.
int OpenOwnFile(const std::string& host, const std::string& win, std::string& why) {
    struct stat st {};
    if (lstat(host.c_str(), &st) != 0) {
        if (errno == ENOENT) return -1;
        why = std::strerror(errno);
        errno = EIO;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISLNK(st.st_mode) ? "a symbolic link, not the file itself" : "not a regular file";
        errno = EIO;
        return -1;
    }
    if (platform::FileFaultRefusesRead(win)) {
        why = std::strerror(EACCES);
        errno = EIO;
        return -1;
    }
    const int fd = platform::OpenRegularFileForReading(host, why);
    if (fd < 0) errno = EIO;
    return fd;
}

bool Planner::ReadRecords() {
    const std::string host = FLoc.hostFolder + "/" + setup::kUninstallRecordsName;
    std::string why;
    const int fd = OpenOwnFile(host, FLoc.installDir + setup::kUninstallRecordsName, why);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        FPlan.stop = true;
        FPlan.stopReason = Shown(FLoc.installDir + setup::kUninstallRecordsName) + ": " + why;
        return false;
    }
    close(fd);
    std::string text;
    if (!platform::ReadRegularFile(host, kMaxRecordsBytes, text, why)) {
        FPlan.stop = true;
        FPlan.stopReason = Shown(FLoc.installDir + setup::kUninstallRecordsName) + ": " + why;
        return false;
    }
    FRecords = setup::ParseRecords(text);
    FHasRecords = true;
    return true;
}

void Planner::ReadRegistry() {
    std::string error;
    const bool ok = platform::RegistrySnapshot(
        [&] {
            const auto read = [](RootKey root, const std::string& key, const char* name) {
                platform::TRegistry reg(root, platform::RegAccess::Read);
                if (!reg.OpenKeyReadOnly(key) ||
                    reg.GetDataType(name) != platform::RegDataType::String)
                    return std::string();
                return reg.ReadString(name);
            };
            FRegistry.programs =
                read(RootKey::CurrentUser,
                     "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                     "Programs");
            const std::string info = std::string(shared::kProductKey) + "\\Tarvix\\UnInstallInfo";
            FRegistry.installedTo = read(RootKey::LocalMachine, info, "InstalledTo");
            FRegistry.folderLocation = read(RootKey::LocalMachine, info, "FolderLocation");
            FRegistry.displayName =
                read(RootKey::LocalMachine, setup::kUninstallKey, "DisplayName");
        },
        &error);
    if (!ok) {
        FRegistry.readable = false;
        FRegistry.error = error;
    }
}

bool Planner::RegistrationIsOurs() const {
    const std::string& to = FRegistry.installedTo;
    return IsFullDrivePath(to) &&
           platform::AnsiSameText(platform::IncludeTrailingBackslash(NormalizeFullPath(to)),
                                  FLoc.installDir);
}

void Planner::ReadOthers() {
    const auto list = setup::ReadInstallationList();
    if (!list) {
        FOthersUnknown = true;
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string& folder = (*list)[i];
        if (platform::AnsiSameText(folder, FLoc.installDir)) {
            FOurOrder = i;
            continue;
        }
        const auto host = platform::WindowsToHost(folder + setup::kUninstallRecordsName);
        std::string text, why;
        if (!host || !Exists(*host)) {
            FPlan.goneInstallations.push_back(folder);
            continue;
        }
        if (!platform::ReadRegularFile(*host, kMaxRecordsBytes, text, why)) {
            FOthersUnknown = true;
            continue;
        }
        Other other{folder, setup::ParseRecords(text), i};
        // Records copied from elsewhere speak for their own folder only.
        if (!platform::AnsiSameText(platform::IncludeTrailingBackslash(other.records.folder),
                                    folder))
            continue;
        FOthers.push_back(std::move(other));
    }
    // An installation made before the records existed, registered in another
    // folder that still holds its log, uses the product's values too.
    const std::string& to = FRegistry.installedTo;
    if (!RegistrationIsOurs() && IsFullDrivePath(to) && !InstallationOf(to + "x")) {
        const auto log = platform::WindowsToHost(
            platform::IncludeTrailingBackslash(NormalizeFullPath(to)) + "UnInst.inf");
        if (log && Exists(*log)) FOthersUnknown = true;
    }
}

const Other* Planner::InstallationOf(const std::string& winPath) const {
    const std::string path = NormalizeFullPath(winPath);
    for (const Other& o : FOthers)
        if (InsideFolder(path, o.folder)) return &o;
    return nullptr;
}

void Planner::PlanLogFiles() {
    if (!FHasLog) return;
    LogSource source(FLogFd);
    UninstallLogReader reader(source, FLoc.installDir);
    size_t skipped = 0;
    const auto skip = [&](const LogLine& line, Text why) {
        if (++skipped <= kMaxListed)
            Add(Item::Kind::Note, Action::Keep, Shown(line.text), Say(why));
    };
    std::set<std::string> declined;
    for (const std::string& d : FRecords.declined)
        declined.insert(platform::AnsiUpperCase(NormalizeFullPath(d)));
    LogLine line;
    while (reader.Next(line)) {
        switch (line.verdict) {
            case LogVerdict::NotFullPath:
                skip(line, Text::NotFullPath);
                continue;
            case LogVerdict::Outside:
                skip(line, Text::Outside);
                continue;
            case LogVerdict::Duplicate:
                continue;
            case LogVerdict::Remove:
                break;
        }
        const auto host = platform::WindowsToHost(line.path);
        struct stat st {};
        if (!host || lstat(host->c_str(), &st) != 0) continue;  // already gone
        // The folder holding it must really be inside: a symbolic link on the way
        // could lead anywhere. The file is named from there on by that folder's
        // resolved path, the one that was checked.
        const std::string realParent = RealPath(host->substr(0, host->find_last_of('/')));
        if (!HostInside(realParent, FRealFolder)) {
            skip(line, Text::LeadsOutside);
            continue;
        }
        const std::string canonical = realParent + "/" + FileName(*host);
        if (S_ISDIR(st.st_mode)) {
            Add(Item::Kind::Note, Action::Keep, Shown(line.path), Say(Text::AFolder));
            continue;
        }
        if (declined.count(platform::AnsiUpperCase(line.path))) {
            Add(Item::Kind::Note, Action::Keep, Shown(line.path), Say(Text::Declined));
            continue;
        }
        if (FPlannedHosts.count(canonical)) continue;  // named twice in another spelling
        Item& item = Add(Item::Kind::File, Action::Remove, Shown(line.path));
        item.host = canonical;
        FPlannedHosts.insert(canonical);
    }
    if (source.Failed()) {
        // A log that breaks off while it is read gives no plan to trust.
        FPlan.stop = true;
        FPlan.stopReason = Shown(FLoc.installDir + "UnInst.inf") + ": " + std::strerror(EIO);
        return;
    }
    if (skipped > kMaxListed)
        Add(Item::Kind::Note, Action::Keep,
            "... " + std::to_string(skipped - kMaxListed) + Say(Text::MoreLinesSkipped) +
                Shown(FLoc.installDir + "UnInst.inf"));
}

void Planner::PlanLeftovers() {
    std::error_code ec;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(FLoc.hostFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const std::string host = it->path().string();
        if (!platform::IsCopyLeftoverName(it->path().filename().string()) ||
            FPlannedHosts.count(host))
            continue;
        Item& item = Add(Item::Kind::File, Action::Remove, Shown(WindowsBelow(FLoc, host)),
                         Say(Text::LeftByInterruptedCopy));
        item.host = host;
        FPlannedHosts.insert(host);
    }
}

void Planner::PlanDesktopFile(const std::string& host, std::string why, bool uninstallEntry) {
    if (FPlannedHosts.count(host)) return;
    Item& item = Add(Item::Kind::DesktopFile, Action::Remove, ShownHost(host), std::move(why));
    item.host = host;
    item.uninstallEntry = uninstallEntry;
    FPlannedHosts.insert(host);
    const std::string launcher = platform::LauncherFolderOf(host);
    if (!launcher.empty() && Exists(launcher) && !FPlannedHosts.count(launcher)) {
        Item& l = Add(Item::Kind::DesktopFile, Action::Remove, ShownHost(launcher));
        l.host = launcher;
        l.launcher = true;
        l.uninstallEntry = uninstallEntry;
        FPlannedHosts.insert(launcher);
    }
}

void Planner::PlanLinks() {
    struct Candidate {
        std::string win, host, entry;
        bool recorded;
    };
    std::vector<Candidate> candidates;
    std::set<std::string> seen;
    for (const auto& l : FRecords.links) {
        const auto host = platform::WindowsToHost(l.file);
        if (host && seen.insert(*host).second) candidates.push_back({l.file, *host, l.entry, true});
    }
    // The group folders: the records', and the registered one when the
    // registration is this folder's (an installation made before the records).
    std::vector<std::string> groups = FRecords.groups;
    if (RegistrationIsOurs() && IsFullDrivePath(FRegistry.folderLocation))
        groups.push_back(FRegistry.folderLocation);
    for (const std::string& g : groups) {
        if (!IsFullDrivePath(g)) continue;
        const std::string win = platform::IncludeTrailingBackslash(NormalizeFullPath(g));
        const auto host = platform::WindowsToHost(win);
        if (!host || std::find(FGroupHosts.begin(), FGroupHosts.end(), StripSlashes(*host)) !=
                         FGroupHosts.end())
            continue;
        FGroupWins.push_back(win);
        FGroupHosts.push_back(StripSlashes(*host));
        for (const platform::FindData& f : platform::FindFiles(win + "*.lnk")) {
            if (f.attributes & platform::kAttrDirectory) continue;
            const auto link = platform::WindowsToHost(win + f.name);
            if (link && seen.insert(*link).second)
                candidates.push_back({win + f.name, *link, std::string(), false});
        }
    }
    const std::string programs =
        FRegistry.programs.empty()
            ? std::string()
            : platform::IncludeTrailingBackslash(NormalizeFullPath(FRegistry.programs));
    for (const Candidate& c : candidates) {
        const std::optional<std::string> recordedEntry =
            c.entry.empty() ? std::nullopt : platform::OurDesktopFile(c.entry);
        const std::string entry =
            recordedEntry ? *recordedEntry : platform::ShortcutEntryFile(c.host);
        struct stat st {};
        if (lstat(c.host.c_str(), &st) != 0) {
            // Removed by hand: its entry in the menu starts nothing now.
            if (c.recorded && Exists(entry)) PlanDesktopFile(entry, Say(Text::ShortcutGone));
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        const auto data = platform::ReadShellLink(c.win);
        const std::string target =
            data && IsFullDrivePath(data->path) ? NormalizeFullPath(data->path) : std::string();
        if (!target.empty() && InsideFolder(target, FLoc.installDir)) {
            Item& item = Add(Item::Kind::DesktopFile, Action::Remove, Shown(c.win));
            item.host = c.host;
            FPlannedHosts.insert(c.host);
            if (Exists(entry)) PlanDesktopFile(entry, {});
            continue;
        }
        if (!target.empty() && InstallationOf(target)) continue;  // another installation's
        if (c.recorded)
            Add(Item::Kind::Note, Action::Keep, Shown(c.win),
                Say(Text::PointsElsewhere) + Shown(data ? data->path : std::string("?")));
        else if (!programs.empty() && InsideFolder(NormalizeFullPath(c.win), programs))
            Add(Item::Kind::Note, Action::Keep, Shown(c.win), Say(Text::AnotherProgramsShortcut));
    }
    // Entries of a group whose link is gone (removed by hand, or just now).
    for (const std::string& group : FGroupHosts)
        for (const std::string& entry : platform::ShortcutEntriesInFolder(group))
            if (!FPlannedHosts.count(entry) && !Exists(platform::LinkOfShortcutEntry(entry)))
                PlanDesktopFile(entry, Say(Text::ShortcutGone));
}

void Planner::PlanUninstallEntries() {
    for (const std::string& name : FRecords.entries)
        if (const auto host = platform::OurDesktopFile(name); host && Exists(*host))
            PlanDesktopFile(*host, {}, true);
    // An entry whose record was lost: it names this folder itself.
    std::vector<std::string> folders = {FLoc.hostFolder};
    if (const auto named = platform::WindowsToHost(FLoc.installDir))
        folders.push_back(StripSlashes(*named));
    for (const std::string& folder : folders) {
        const std::string entry = platform::UninstallEntryFile(folder);
        if (Exists(entry) && platform::InstallFolderOfUninstallEntry(entry) == folder)
            PlanDesktopFile(entry, {}, true);
    }
}

void Planner::PlanMenuFiles() {
    std::vector<std::string> menus = FRecords.menus, directories = FRecords.directories;
    if (!FHasRecords && RegistrationIsOurs()) {
        // Before the records: the names follow from the group's folder.
        for (const std::string& group : FGroupHosts) {
            const std::string menu = platform::GroupMenuFile(group);
            const auto text = platform::ReadHostFileLimited(menu, 1 << 16);
            if (!text) continue;
            menus.push_back(FileName(menu));
            for (size_t pos = 0; (pos = text->find("<Directory>", pos)) != std::string::npos;) {
                pos += 11;
                const size_t end = text->find("</Directory>", pos);
                if (end == std::string::npos) break;
                directories.push_back(text->substr(pos, end - pos));
            }
        }
    }
    const auto usedBy = [&](const std::string& name) -> const Other* {
        for (const Other& o : FOthers) {
            const auto& r = o.records;
            if (std::count(r.menus.begin(), r.menus.end(), name) ||
                std::count(r.directories.begin(), r.directories.end(), name))
                return &o;
        }
        return nullptr;
    };
    // A group that keeps shortcuts of its own keeps its submenu.
    const auto groupKeepsLinks = [&](const std::string& menuHost) {
        for (const std::string& group : FGroupHosts) {
            if (platform::GroupMenuFile(group) != menuHost) continue;
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(group, ec)) {
                const std::string path = e.path().string();
                if (path.size() > 4 &&
                    platform::AnsiSameText(path.substr(path.size() - 4), ".lnk") &&
                    !FPlannedHosts.count(path))
                    return true;
            }
        }
        return false;
    };
    const auto plan = [&](const std::string& name, bool isMenu) {
        const auto host = platform::OurDesktopFile(name);
        if (!host || !Exists(*host) || FPlannedHosts.count(*host)) return;
        if (FOthersUnknown) {
            Add(Item::Kind::Note, Action::Keep, ShownHost(*host), Say(Text::MayBeUsed));
        } else if (const Other* other = usedBy(name)) {
            Add(Item::Kind::Note, Action::Keep, ShownHost(*host),
                Say(Text::UsedByInstallation) + Shown(other->folder))
                .with = Shown(other->folder);
        } else if (isMenu && groupKeepsLinks(*host)) {
            Add(Item::Kind::Note, Action::Keep, ShownHost(*host), Say(Text::GroupKeepsShortcuts));
        } else if (!isMenu && [&] {
                       // Another group of ours nested in the same outer level.
                       for (const std::string& menu : platform::OurMenuFiles()) {
                           if (FPlannedHosts.count(menu)) continue;
                           const auto text = platform::ReadHostFileLimited(menu, 1 << 16);
                           if (text && text->find("<Directory>" + name + "</Directory>") !=
                                           std::string::npos)
                               return true;
                       }
                       return false;
                   }()) {
            Add(Item::Kind::Note, Action::Keep, ShownHost(*host), Say(Text::GroupKeepsShortcuts));
        } else {
            PlanDesktopFile(*host, {});
        }
    };
    for (const std::string& name : menus) plan(name, true);
    for (const std::string& name : directories) plan(name, false);
}

// The registry keys of the suite: everything the uninstaller may change lies in
// one of them.
struct OwnedKey {
    RootKey root;
    std::string key;
    bool registration;
};

std::vector<OwnedKey> OwnedKeys() {
    return {{RootKey::LocalMachine, shared::kProductKey, false},
            {RootKey::ClassesRoot, setup::BuilderProgId, false},
            {RootKey::ClassesRoot, setup::DrawerProgId, false},
            {RootKey::LocalMachine, setup::kUninstallKey, true}};
}

bool KeyInside(const std::string& key, const std::string& owned) {
    return platform::AnsiSameText(key, owned) ||
           (key.size() > owned.size() && key[owned.size()] == '\\' &&
            platform::AnsiSameText(key.substr(0, owned.size()), owned));
}

std::optional<OwnedKey> OwnerOf(const ValueRecord& v) {
    for (const OwnedKey& k : OwnedKeys())
        if (k.root == v.root && KeyInside(v.key, k.key)) return k;
    return std::nullopt;
}

// The uninstall registration and the product's record of it: they go last, with
// the uninstaller itself, so that it can still be found if anything failed.
bool IsRegistrationValue(const ValueRecord& v) {
    return v.root == RootKey::LocalMachine &&
           (platform::AnsiSameText(v.key, setup::kUninstallKey) ||
            platform::AnsiSameText(v.key,
                                   std::string(shared::kProductKey) + "\\Tarvix\\UnInstallInfo"));
}

std::string ShownKey(RootKey root, const std::string& key) {
    return std::string(platform::RootKeyName(root)) + "\\" + Shown(key);
}

std::string ShownValue(const ValueRecord& v) {
    return ShownKey(v.root, v.key) + (v.name.empty() ? std::string() : "\\" + Shown(v.name));
}

void Planner::PlanRegistry() {
    const auto unreadable = [&] {
        Item& item = Add(Item::Kind::RegistryKey, Action::Remove,
                         ShownKey(RootKey::LocalMachine, shared::kProductKey));
        item.outcome = Outcome::Failed;
        item.why = Say(Text::RegistryCannotBeRead) + FRegistry.error;
    };
    if (!FRegistry.readable) {
        unreadable();
        return;
    }
    // What the registry holds now: the keys of the suite, the values recorded.
    std::vector<bool> keyExists;
    std::vector<std::optional<ValueRecord>> current(FRecords.values.size());
    std::string error;
    const bool ok = platform::RegistrySnapshot(
        [&] {
            for (const OwnedKey& k : OwnedKeys()) {
                platform::TRegistry reg(k.root, platform::RegAccess::Read);
                keyExists.push_back(reg.KeyExists(k.key));
            }
            for (size_t i = 0; i < FRecords.values.size(); ++i) {
                const ValueRecord& v = FRecords.values[i];
                platform::TRegistry reg(v.root, platform::RegAccess::Read);
                if (!reg.OpenKeyReadOnly(v.key)) continue;
                const auto value = reg.GetValue(v.name);
                if (!value) continue;
                ValueRecord now = v;
                now.integer = value->type == platform::RegDataType::Integer;
                now.number = value->integer;
                now.text =
                    value->type == platform::RegDataType::String ? value->data : std::string();
                current[i] = now;
            }
        },
        &error);
    if (!ok) {
        FRegistry.error = setup::RegistryReason(FPlan.language, error);
        unreadable();
        return;
    }
    const auto removeWholeKeys = [&] {
        const auto keys = OwnedKeys();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!keyExists[i]) continue;
            Item& item =
                Add(Item::Kind::RegistryKey, Action::Remove, ShownKey(keys[i].root, keys[i].key));
            item.value.root = keys[i].root;
            item.value.key = keys[i].key;
            item.registration = keys[i].registration;
        }
    };
    if (!FHasRecords) {
        // An installation made before the records: the suite's keys are its own
        // when the registration names this folder and nobody else is known.
        if (!RegistrationIsOurs()) {
            if (!FRegistry.installedTo.empty())
                Add(Item::Kind::Note, Action::Keep,
                    ShownKey(RootKey::LocalMachine, shared::kProductKey),
                    Say(Text::RegisteredElsewhere) + Shown(FRegistry.installedTo));
        } else if (!FOthers.empty()) {
            Add(Item::Kind::Note, Action::Keep,
                ShownKey(RootKey::LocalMachine, shared::kProductKey),
                Say(Text::UsedByInstallation) + Shown(FOthers.back().folder));
        } else {
            removeWholeKeys();
        }
        return;
    }
    if (FOthers.empty() && !FOthersUnknown) {
        // The last installation of the prefix takes the suite's keys with it,
        // the solver's own settings included.
        removeWholeKeys();
        return;
    }
    for (size_t i = 0; i < FRecords.values.size(); ++i) {
        const ValueRecord& v = FRecords.values[i];
        if (!OwnerOf(v)) {
            Add(Item::Kind::Note, Action::Keep, ShownValue(v), Say(Text::NotAKeyOfTheSuite));
            continue;
        }
        if (!current[i]) continue;  // not there (any more)
        if (FOthersUnknown) {
            Add(Item::Kind::Note, Action::Keep, ShownValue(v), Say(Text::MayBeUsed));
            continue;
        }
        // The installations that wrote it too; the latest of them counts.
        const Other* latest = nullptr;
        const ValueRecord* theirs = nullptr;
        for (const Other& o : FOthers)
            for (const ValueRecord& w : o.records.values)
                if (w.SameValue(v) && (!latest || o.order > latest->order)) {
                    latest = &o;
                    theirs = &w;
                }
        if (!latest) {
            Item& item = Add(Item::Kind::RegistryValue, Action::Remove, ShownValue(v));
            item.value = v;
            item.registration = IsRegistrationValue(v);
            continue;
        }
        const bool oursIsLater = FOurOrder != SIZE_MAX && FOurOrder > latest->order;
        if (oursIsLater && !current[i]->SameData(*theirs)) {
            Item& item = Add(Item::Kind::RegistryValue, Action::SetBack, ShownValue(v),
                             Say(Text::SetBackTo) + Shown(latest->folder));
            item.value = *theirs;
            item.registration = IsRegistrationValue(v);
            item.with = Shown(latest->folder);
        } else {
            Add(Item::Kind::Note, Action::Keep, ShownValue(v),
                Say(Text::UsedByInstallation) + Shown(latest->folder))
                .with = Shown(latest->folder);
        }
    }
}

void Planner::PlanOwnFiles() {
    const auto own = [&](const std::string& host, const std::string& win) {
        for (Item& item : FPlan.items)
            if (item.kind == Item::Kind::File && item.host == host) {
                item.kind = Item::Kind::Own;
                return;
            }
        if (!Exists(host)) return;
        Item& item = Add(Item::Kind::Own, Action::Remove, Shown(win));
        item.host = host;
        FPlannedHosts.insert(host);
    };
    // The uninstaller under the name the log gave it, or as it lies in the folder.
    std::string exe = FLoc.hostFolder + "/UnInst.exe";
    for (const Item& item : FPlan.items)
        if (item.kind == Item::Kind::File &&
            item.host.substr(0, item.host.find_last_of('/')) == FLoc.hostFolder &&
            platform::AnsiSameText(platform::Utf8ToAnsi(FileName(item.host)), "UnInst.exe"))
            exe = item.host;
    own(exe, FLoc.installDir + platform::Utf8ToAnsi(FileName(exe)));
    own(FLoc.hostFolder + "/" + setup::kUninstallRecordsName,
        FLoc.installDir + setup::kUninstallRecordsName);
    own(FLoc.hostFolder + "/UnInst.inf", FLoc.installDir + "UnInst.inf");
}

void Planner::PlanFolders() {
    namespace fs = std::filesystem;
    // Post-order over the installation folder, never through a symbolic link: a
    // folder goes when everything in it goes.
    std::vector<std::string> userFiles;
    std::vector<std::string> removable;
    std::function<bool(const std::string&)> visit = [&](const std::string& dir) {
        bool empties = true;
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e);
        if (ec) return false;
        std::sort(entries.begin(), entries.end());
        for (const auto& e : entries) {
            const std::string path = e.path().string();
            if (e.is_directory(ec) && !e.is_symlink(ec)) {
                if (!visit(path)) empties = false;
            } else if (!FPlannedHosts.count(path)) {
                userFiles.push_back(path);
                empties = false;
            }
        }
        if (empties) removable.push_back(dir);
        return empties;
    };
    const bool folderGoes = visit(FLoc.hostFolder);
    for (const std::string& dir : removable) {
        if (dir == FLoc.hostFolder) continue;
        Item& item = Add(Item::Kind::Folder, Action::Remove, Shown(WindowsBelow(FLoc, dir) + "\\"));
        item.host = dir;
    }
    for (size_t i = 0; i < userFiles.size(); ++i) {
        if (i == kMaxListed) {
            Add(Item::Kind::Note, Action::Keep,
                "... " + std::to_string(userFiles.size() - kMaxListed) + Say(Text::MoreFilesKept));
            break;
        }
        Add(Item::Kind::Note, Action::Keep, Shown(WindowsBelow(FLoc, userFiles[i])),
            Say(Text::NotInstalledBySetup));
    }
    if (folderGoes) {
        Item& item = Add(Item::Kind::Own, Action::Remove, Shown(FLoc.installDir));
        item.host = FLoc.hostFolder;
    }

    // The program groups: a folder of the Programs folder goes when its shortcuts
    // went, and so do the outer levels it leaves empty.
    if (FRegistry.programs.empty()) return;
    const std::string programs =
        platform::IncludeTrailingBackslash(NormalizeFullPath(FRegistry.programs));
    std::set<std::string> planned;
    for (const std::string& groupWin : FGroupWins) {
        std::string win = groupWin;
        std::string goneChild;
        while (InsideFolder(win, programs)) {
            const auto host = platform::WindowsToHost(win);
            if (!host || planned.count(StripSlashes(*host))) break;
            const std::string dir = StripSlashes(*host);
            std::error_code ec;
            bool empties = fs::is_directory(fs::symlink_status(dir, ec));
            for (const auto& e : fs::directory_iterator(dir, ec)) {
                const std::string path = e.path().string();
                if (path == goneChild || FPlannedHosts.count(path)) continue;
                if (platform::IsCopyLeftoverName(e.path().filename().string()) &&
                    e.is_regular_file(ec)) {
                    Item& item = Add(Item::Kind::File, Action::Remove, ShownHost(path),
                                     Say(Text::LeftByInterruptedCopy));
                    item.host = path;
                    FPlannedHosts.insert(path);
                    continue;
                }
                empties = false;
            }
            if (ec || !empties) break;
            Item& item = Add(Item::Kind::Folder, Action::Remove, Shown(win));
            item.host = dir;
            planned.insert(dir);
            goneChild = dir;
            win = platform::ExtractFilePath(win.substr(0, win.size() - 1));
        }
    }
}

void Planner::Make() {
    FRealFolder = RealPath(FLoc.hostFolder);
    if (!ReadRecords()) return;
    std::string why;
    FLogFd = OpenOwnFile(FLoc.hostFolder + "/UnInst.inf", FLoc.installDir + "UnInst.inf", why);
    if (FLogFd < 0 && errno != ENOENT) {
        FPlan.stop = true;
        FPlan.stopReason = Shown(FLoc.installDir + "UnInst.inf") + ": " + why;
        return;
    }
    FHasLog = FLogFd >= 0;
    ReadRegistry();
    FPlan.language =
        UninstallLanguage(FHasRecords ? &FRecords : nullptr,
                          RegistrationIsOurs() ? FRegistry.displayName : std::string());
    if (!FHasLog && !FHasRecords) {
        FPlan.nothingToRemove = true;
        return;
    }
    if (!FRegistry.readable)
        FRegistry.error = setup::RegistryReason(FPlan.language, FRegistry.error);
    ReadOthers();
    PlanLogFiles();
    close(FLogFd);
    FLogFd = -1;
    if (FPlan.stop) {
        FPlan.items.clear();
        return;
    }
    PlanLeftovers();
    PlanLinks();
    PlanUninstallEntries();
    PlanMenuFiles();
    PlanRegistry();
    PlanOwnFiles();
    PlanFolders();
}

}  // namespace

Plan MakePlan(const Location& location) {
    Plan plan;
    plan.location = location;
    plan.location.installDir =
        platform::IncludeTrailingBackslash(NormalizeFullPath(location.installDir));
    // Every path below the folder is compared in its resolved form.
    const std::string real = RealPath(location.hostFolder);
    plan.location.hostFolder = real.empty() ? StripSlashes(location.hostFolder) : real;
    Planner(plan).Make();
    return plan;
}

}  // namespace uninst
