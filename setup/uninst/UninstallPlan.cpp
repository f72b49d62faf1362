// Making the uninstaller's plan (RemovalPlan.h): reading the log and the records,
// and deciding once for each file and folder of the installation. The desktop's
// files and the registry are planned in UninstallDesktopPlan.cpp and
// UninstallRegistryPlan.cpp.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "setup/install/InstallProblems.h"
#include "setup/uninst/UninstallLog.h"
#include "setup/uninst/UninstallPlanner.h"

namespace uninst {

namespace planning {

// Uses lstat, so a symbolic link counts as existing even when its target is gone. Any failure of
// lstat, not just a missing file, counts as not existing.
bool Exists(const std::string& host) {
    struct stat st {};
    return lstat(host.c_str(), &st) == 0;
}

// Without a slash find_last_of gives npos, npos + 1 wraps to 0, and the whole string is the name.
std::string FileName(const std::string& host) { return host.substr(host.find_last_of('/') + 1); }

// A lone "/" is kept, so the root does not turn into an empty path.
std::string StripSlashes(std::string host) {
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
}

// Empty when the path cannot be resolved, for instance because it is missing; HostInside takes an
// empty path as not inside.
std::string RealPath(const std::string& host) {
    char buf[PATH_MAX];
    return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

// The slash added to the folder keeps a sibling out: /c/CrosswordX begins with /c/Crossword but
// not with /c/Crossword/.
bool HostInside(const std::string& realChild, const std::string& realFolder) {
    return !realChild.empty() && !realFolder.empty() &&
           (realChild == realFolder || realChild.rfind(realFolder + "/", 0) == 0);
}

// The Windows path of a host path below the installation folder.
std::string WindowsBelow(const Location& loc, const std::string& host) {
    // The + 1 skips the slash after the folder: with /c/Crossword, the path /c/Crossword/Dic/a
    // leaves Dic/a, shown as Dic\a below installDir. For the folder itself min keeps substr within
    // range and the rest is empty. installDir must end in a backslash, which MakePlan sees to.
    std::string rest = host.substr(std::min(host.size(), loc.hostFolder.size() + 1));
    for (char& c : rest)
        if (c == '/') c = '\\';
    return loc.installDir + platform::Utf8ToAnsi(rest);
}

namespace {

// Opens one of the installation's own files by host path: a regular file of the
// folder itself, never through a symbolic link. -1 with errno ENOENT when it
// is missing; -1 with why set when it is there but cannot be read.
int OpenOwnFile(const std::string& host, const std::string& win, std::string& why) {
    // Callers tell "missing" from "unreadable" by errno alone, so each failure other than a
    // missing file sets EIO, whatever the real error was, and puts the real reason in why. errno
    // is set after why, since building the text may change it.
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
    auto opened = platform::OpenRegularFileForReading(host);
    if (!opened.Ok()) {
        why = opened.Message();
        errno = EIO;
        return -1;
    }
    // The descriptor now belongs to the caller, who has to close it.
    return opened->Release();
}

}  // namespace

// The reference points into FPlan.items and holds only until the next Add, which may move the
// vector's elements. Callers fill in host, value or outcome straight away.
Item& Planner::Add(Item::Kind kind, Action action, std::string shown, std::string why) {
    Item item;
    item.kind = kind;
    item.action = action;
    item.shown = std::move(shown);
    item.why = std::move(why);
    FPlan.items.push_back(std::move(item));
    return FPlan.items.back();
}

// False means that the plan stops, with the reason set. Missing records are no failure: the result
// is true and FHasRecords stays false, as for an installation that has just a log.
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
    // The descriptor served only to show that the file is there, is a regular one and opens; the
    // text is read by path below.
    close(fd);
    const auto text = platform::ReadRegularFile(host, kMaxRecordsBytes);
    if (!text.Ok()) {
        FPlan.stop = true;
        FPlan.stopReason =
            Shown(FLoc.installDir + setup::kUninstallRecordsName) + ": " + text.Message();
        return false;
    }
    FRecords = setup::ParseRecords(*text);
    FHasRecords = true;
    return true;
}

// Needs the registry view, so it runs after ReadRegistry. FOthersUnknown is only ever switched on
// here: one doubtful installation is enough for PlanRegistry to keep the recorded values.
void Planner::ReadOthers() {
    const auto list = setup::ReadInstallationList();
    if (!list) {
        FOthersUnknown = true;
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string& folder = (*list)[i];
        if (platform::AnsiSameText(folder, FLoc.installDir)) {
            // Our place in the list, compared later with Other::order to see who installed last.
            // It stays SIZE_MAX when the list does not name our folder.
            FOurOrder = i;
            continue;
        }
        const auto host = platform::WindowsToHost(folder + setup::kUninstallRecordsName);
        // Listed but without records, or with a folder that has no host path: it counts as gone
        // and has no say about shared values.
        if (!host || !Exists(*host)) {
            FPlan.goneInstallations.push_back(folder);
            continue;
        }
        const auto text = platform::ReadRegularFile(*host, kMaxRecordsBytes);
        if (!text.Ok()) {
            // The records are there but cannot be read, so what that installation uses is unknown,
            // which is not the same as gone.
            FOthersUnknown = true;
            continue;
        }
        // The order is the index in the full list, not in FOthers, so that it compares with
        // FOurOrder even when entries between were left out.
        Other other{folder, setup::ParseRecords(*text), i};
        // Records copied from elsewhere speak for their own folder only.
        if (!platform::AnsiSameText(platform::IncludeTrailingBackslash(other.records.folder),
                                    folder))
            continue;
        FOthers.push_back(std::move(other));
    }
    // An installation made before the records existed, registered in another
    // folder that still holds its log, uses the product's values too.
    const std::string& to = FRegistry.installedTo;
    // An installation found in FOthers has already told through its records what it wrote; only a
    // registration that is neither ours nor one of theirs raises the doubt.
    if (!RegistrationIsOurs() && IsFullDrivePath(to) && !InstallationOf(to + "x")) {
        const auto log = platform::WindowsToHost(
            platform::IncludeTrailingBackslash(NormalizeFullPath(to)) + "UnInst.inf");
        if (log && Exists(*log)) FOthersUnknown = true;
    }
}

// The first match in list order, or null. The pointer leads into FOthers and is good only while
// that vector is unchanged.
const Other* Planner::InstallationOf(const std::string& winPath) const {
    const std::string path = NormalizeFullPath(winPath);
    for (const Other& o : FOthers)
        if (InsideFolder(path, o.folder)) return &o;
    return nullptr;
}

// Takes each line through the reader's verdict, the file's existence, the real place of its
// folder, its kind and the user's choice before planning it. Reads FLogFd from its current
// position and leaves closing it to Make.
void Planner::PlanLogFiles() {
    if (!FHasLog) return;
    LogSource source(FLogFd);
    UninstallLogReader reader(source, FLoc.installDir);
    size_t skipped = 0;
    const auto skip = [&](const LogLine& line, Text why) {
        if (++skipped <= kMaxListed)
            Add(Item::Kind::Note, Action::Keep, Shown(line.text), Say(why));
    };
    // Normalised and in upper case, because the lookup below is by exact string while Windows
    // paths ignore case.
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
            // The first mention has already been dealt with, so a repeat gets no note.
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
        // Only the folder part is resolved. If the last name is a symbolic link, the link itself
        // is planned and not its target, in line with the lstat above.
        const std::string canonical = realParent + "/" + FileName(*host);
        // Folders are not taken from the log; PlanFolders decides on them by what would be left
        // inside.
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
        // PlanFolders counts a file as going only when its host path is in this set, so each
        // planned file has to be entered here as well as in the items.
        FPlannedHosts.insert(canonical);
    }
    // Next returns false at the end of the log and after a read error alike, so the source is
    // asked which it was.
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

// Looks for files an interrupted copy left behind, which no log names. The walk does not enter
// linked folders. It ends at the first error; what it has not reached stays unplanned, and
// PlanFolders then keeps the folders around it.
void Planner::PlanLeftovers() {
    std::error_code ec;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(FLoc.hostFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows a link to its target, so links have to be ruled out separately.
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

// Marks the uninstaller, its records and its log as Own. A file already planned from the log
// changes its kind instead of being added twice, so this runs after PlanLogFiles; it runs before
// PlanFolders, which needs these paths in FPlannedHosts.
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
    // The log may spell the name in another case, such as UNINST.EXE, and the host's file names
    // may be case-sensitive. Only a file directly in the installation folder qualifies. exe is a
    // copy, so it survives the growth of the items in own.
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
    // Returns whether dir will be empty once the planned files are gone. It goes on after the
    // first file that stays, so that userFiles gets them all.
    std::function<bool(const std::string&)> visit = [&](const std::string& dir) {
        bool empties = true;
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        for (const auto& e : fs::directory_iterator(dir, ec)) entries.push_back(e);
        // A folder that cannot be listed is kept, and with it the folders around it.
        if (ec) return false;
        // Directory order is arbitrary; sorting gives the same plan for the same files.
        std::sort(entries.begin(), entries.end());
        for (const auto& e : entries) {
            const std::string path = e.path().string();
            // A link to a folder is not entered but handled as a file in the next branch: it keeps
            // the folder unless it is planned itself.
            if (e.is_directory(ec) && !e.is_symlink(ec)) {
                if (!visit(path)) empties = false;
            } else if (!FPlannedHosts.count(path)) {
                userFiles.push_back(path);
                empties = false;
            }
        }
        // Added after its subfolders, so that Tarvix/Dic comes before Tarvix and each folder is
        // empty when its turn comes.
        if (empties) removable.push_back(dir);
        return empties;
    };
    const bool folderGoes = visit(FLoc.hostFolder);
    for (const std::string& dir : removable) {
        // The installation folder itself is added further down as an Own item.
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
        // Climbs one level per round while win is still below the Programs folder, and stops at
        // the first level that something else keeps.
        while (InsideFolder(win, programs)) {
            const auto host = platform::WindowsToHost(win);
            if (!host || planned.count(StripSlashes(*host))) break;
            const std::string dir = StripSlashes(*host);
            std::error_code ec;
            // symlink_status does not follow links, so a link to a folder is not taken for an
            // empty folder.
            bool empties = fs::is_directory(fs::symlink_status(dir, ec));
            for (const auto& e : fs::directory_iterator(dir, ec)) {
                const std::string path = e.path().string();
                // The folder planned in the round before is not in FPlannedHosts, so goneChild
                // stands for it when its parent is checked.
                if (path == goneChild || FPlannedHosts.count(path)) continue;
                if (platform::IsCopyLeftoverName(e.path().filename().string()) &&
                    e.is_regular_file(ec)) {
                    // This file stays in the plan even if another one then keeps the folder.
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

// The order matters: the records give the declined files for the log, the registry must be read
// before the language and the other installations, and PlanFolders comes last because it judges by
// all files planned before it.
void Planner::Make() {
    FRealFolder = RealPath(FLoc.hostFolder);
    if (!ReadRecords()) return;
    std::string why;
    FLogFd = OpenOwnFile(FLoc.hostFolder + "/UnInst.inf", FLoc.installDir + "UnInst.inf", why);
    // errno is tested right after the call, before anything else can change it. A missing log is
    // no error here.
    if (FLogFd < 0 && errno != ENOENT) {
        FPlan.stop = true;
        FPlan.stopReason = Shown(FLoc.installDir + "UnInst.inf") + ": " + why;
        return;
    }
    FHasLog = FLogFd >= 0;
    ReadRegistry();
    // Set before the first Say(), which words the notes in this language. The registered display
    // name counts only when the registration is ours.
    FPlan.language =
        UninstallLanguage(FHasRecords ? &FRecords : nullptr,
                          RegistrationIsOurs() ? FRegistry.displayName : std::string());
    if (!FHasLog && !FHasRecords) {
        FPlan.nothingToRemove = true;
        return;
    }
    // ReadRegistry ran before the language was known, so its raw error is put into words here.
    if (!FRegistry.readable)
        FRegistry.error = setup::RegistryReason(FPlan.language, FRegistry.error);
    ReadOthers();
    PlanLogFiles();
    close(FLogFd);
    FLogFd = -1;
    // The log broke off; the items found until then are dropped, so that a stopped plan never
    // carries half a list.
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

}  // namespace planning

// Planner keeps references to the plan and its location, so both paths are brought into their
// final form before it is constructed.
Plan MakePlan(const Location& location) {
    Plan plan;
    plan.location = location;
    plan.location.installDir =
        platform::IncludeTrailingBackslash(NormalizeFullPath(location.installDir));
    // Every path below the folder is compared in its resolved form.
    const std::string real = planning::RealPath(location.hostFolder);
    // If the folder cannot be resolved, its given path is kept without trailing slashes.
    plan.location.hostFolder = real.empty() ? planning::StripSlashes(location.hostFolder) : real;
    planning::Planner(plan).Make();
    return plan;
}

}  // namespace uninst
