// The uninstaller's plan for the desktop's files: the shell links of the
// installation, their desktop entries and launchers, the uninstaller's own entry,
// and the program group's menu files, kept while another installation uses them.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ShellLink.h"
#include "platform/Text.h"
#include "setup/uninst/UninstallLog.h"
#include "setup/uninst/UninstallPlanner.h"

namespace uninst::planning {

// Plans one host file once, together with the launcher folder that belongs to it. A later call for
// the same path returns at once, so the reason and the uninstallEntry flag of the first call
// stand.
void Planner::PlanDesktopFile(const std::string& host, std::string why, bool uninstallEntry) {
    if (FPlannedHosts.count(host)) return;
    Item& item = Add(Item::Kind::DesktopFile, Action::Remove, ShownHost(host), std::move(why));
    item.host = host;
    item.uninstallEntry = uninstallEntry;
    // Nothing leaves the disk while planning, so this set is how later steps know that a file will
    // be gone; they must look a path up in the same spelling.
    FPlannedHosts.insert(host);
    const std::string launcher = platform::LauncherFolderOf(host).value_or(std::string());
    if (!launcher.empty() && Exists(launcher) && !FPlannedHosts.count(launcher)) {
        Item& l = Add(Item::Kind::DesktopFile, Action::Remove, ShownHost(launcher));
        l.host = launcher;
        l.launcher = true;
        // The launcher carries its entry's flag, so both are held back or removed at the same
        // stage and an entry that is kept still has its launcher.
        l.uninstallEntry = uninstallEntry;
        FPlannedHosts.insert(launcher);
    }
}

// Gathers candidates from the records and from the group folders, then decides each by where its
// link points now. It must run before PlanMenuFiles, which reads the group folders and planned
// paths collected here.
void Planner::PlanLinks() {
    struct Candidate {
        std::string win, host, entry;
        bool recorded;
    };
    std::vector<Candidate> candidates;
    // Keyed by host path: a link both recorded and found in its group folder is one candidate. The
    // records go first, so their entry name and the recorded mark are the ones kept.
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
        // A group named by both the records and the registration is scanned once; slashes are
        // stripped so that a trailing one does not make it look like a second folder.
        if (!host || std::find(FGroupHosts.begin(), FGroupHosts.end(), StripSlashes(*host)) !=
                         FGroupHosts.end())
            continue;
        FGroupWins.push_back(win);
        FGroupHosts.push_back(StripSlashes(*host));
        // Links found here have no record: the empty entry name makes the loop below derive one
        // from the link's path.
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
        // A recorded name counts only if OurDesktopFile accepts it; otherwise the entry is derived
        // from the link's own host path.
        const std::string entry =
            recordedEntry ? *recordedEntry : platform::ShortcutEntryFile(c.host);
        struct stat st {};
        // lstat looks at the link file itself, so a symbolic link in its place is not followed and
        // falls to the regular-file test below, which leaves it alone.
        if (lstat(c.host.c_str(), &st) != 0) {
            // Removed by hand: its entry in the menu starts nothing now.
            if (c.recorded && Exists(entry)) PlanDesktopFile(entry, Say(Text::ShortcutGone));
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        const auto data = platform::ReadShellLink(c.win);
        // An unreadable link, or one without a full drive path, gets an empty target. That rules
        // out removal, so the link stays, with a note if it was recorded.
        const std::string target = data.Ok() && IsFullDrivePath(data->path)
                                       ? NormalizeFullPath(data->path)
                                       : std::string();
        // The present target decides, not the record: a recorded link since pointed elsewhere
        // stays, an unrecorded one into this folder goes. With the folder "C:\Games\Crossword\", a
        // target under "C:\Games\Crossword2\" is not inside, because the closing backslash is
        // compared too.
        if (!target.empty() && InsideFolder(target, FLoc.installDir)) {
            Item& item = Add(Item::Kind::DesktopFile, Action::Remove, Shown(c.win));
            item.host = c.host;
            // Marked by hand since PlanDesktopFile is bypassed to show the Windows path; without
            // it the group would seem to keep this shortcut, and its menu would stay.
            FPlannedHosts.insert(c.host);
            if (Exists(entry)) PlanDesktopFile(entry, {});
            continue;
        }
        if (!target.empty() && InstallationOf(target)) continue;  // another installation's
        // A kept link is reported if it was recorded, or if it lies in the registered programs
        // folder; an unrecorded one elsewhere is passed over silently.
        if (c.recorded)
            Add(Item::Kind::Note, Action::Keep, Shown(c.win),
                Say(Text::PointsElsewhere) + Shown(data.Ok() ? data->path : std::string("?")));
        else if (!programs.empty() && InsideFolder(NormalizeFullPath(c.win), programs))
            Add(Item::Kind::Note, Action::Keep, Shown(c.win), Say(Text::AnotherProgramsShortcut));
    }
    // Entries of a group whose link is gone (removed by hand, or just now).
    for (const std::string& group : FGroupHosts)
        for (const std::string& entry : platform::ShortcutEntriesInFolder(group))
            if (!FPlannedHosts.count(entry) &&
                !Exists(platform::LinkOfShortcutEntry(entry).value_or(std::string())))
                PlanDesktopFile(entry, Say(Text::ShortcutGone));
}

// Every entry planned here is flagged as the uninstaller's own, which sets it apart from the
// shortcuts' entries. One found both by record and by folder is planned once.
void Planner::PlanUninstallEntries() {
    for (const std::string& name : FRecords.entries)
        if (const auto host = platform::OurDesktopFile(name); host && Exists(*host))
            PlanDesktopFile(*host, {}, true);
    // An entry whose record was lost: it names this folder itself.
    std::vector<std::string> folders = {FLoc.hostFolder};
    // The folder's host path and the one its Windows name maps to can differ when a symbolic link
    // is on the way, and the entry may have been made under either.
    if (const auto named = platform::WindowsToHost(FLoc.installDir))
        folders.push_back(StripSlashes(*named));
    for (const std::string& folder : folders) {
        const std::string entry = platform::UninstallEntryFile(folder);
        // The file name alone is not enough: the entry must also name this very folder, or it is
        // left.
        if (Exists(entry) && platform::InstallFolderOfUninstallEntry(entry) == folder)
            PlanDesktopFile(entry, {}, true);
    }
}

// Collects the names of the menu and directory files, then keeps each one that something else
// still needs. It relies on PlanLinks having filled the group folders and planned paths.
void Planner::PlanMenuFiles() {
    std::vector<std::string> menus = FRecords.menus, directories = FRecords.directories;
    if (!FHasRecords && RegistrationIsOurs()) {
        // Before the records: the names follow from the group's folder.
        for (const std::string& group : FGroupHosts) {
            const std::string menu = platform::GroupMenuFile(group);
            const auto text = platform::ReadHostFileLimited(menu, 1 << 16);
            if (!text) continue;
            menus.push_back(FileName(menu));
            // Takes the name between each pair of tags. For "<Directory>a.directory</Directory>"
            // at 0, pos becomes 11, end is 22, and the 11 bytes between are the name. An unclosed
            // tag ends the search.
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
        // Finds the group this menu file belongs to and looks for a .lnk file, in any case, that
        // is not planned for removal. A folder that cannot be opened yields no files and so keeps
        // nothing.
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
    // The checks run from the broadest reason to keep a file to the narrowest, and the first that
    // applies gives the note. Names that are refused, missing or already planned are dropped
    // without one.
    const auto plan = [&](const std::string& name, bool isMenu) {
        const auto host = platform::OurDesktopFile(name);
        if (!host || !Exists(*host) || FPlannedHosts.count(*host)) return;
        // When the other installations could not be established, a search among the known ones
        // proves nothing, so the file is kept.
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
                           // A menu that is itself going no longer needs the directory file; any
                           // other that names it between full tags keeps it.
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
    // Menus come first: the check for directory files skips menus already planned, so in the
    // reverse order a group's own menu would keep its directory files.
    for (const std::string& name : menus) plan(name, true);
    for (const std::string& name : directories) plan(name, false);
}

}  // namespace uninst::planning
