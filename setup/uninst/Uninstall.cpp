#include "setup/uninst/Uninstall.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/ShellLink.h"
#include "platform/Text.h"
#include "setup/install/Manifest.h"
#include "setup/uninst/UninstallLog.h"
#include "shared/ComRegUnit.h"

namespace uninst {

namespace {

namespace fs = std::filesystem;
using platform::AnsiToUtf8;

constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\CrossWord Zemble";
// The companions' class keys, as the installation writes them.
constexpr const char* kCompanionClassKeys[] = {setup::BuilderProgId, setup::DrawerProgId};
// A log is a list of paths; anything larger is not one the setup wrote.
constexpr size_t kMaxLogBytes = 16u << 20;
// The report lists at most this many files the user added, and this many log
// lines it skipped, each cut to a length a message box can show.
constexpr size_t kMaxKeptListed = 200;
constexpr size_t kMaxSkippedListed = 200;
constexpr size_t kMaxLineShown = 1024;

std::string RealPath(const std::string& host) {
    char buf[PATH_MAX];
    return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

bool HostInside(const std::string& realChild, const std::string& realFolder) {
    return !realChild.empty() && !realFolder.empty() &&
           (realChild == realFolder || realChild.rfind(realFolder + "/", 0) == 0);
}

std::string ReadRegistryString(platform::RootKey root, const char* key, const char* name) {
    try {
        platform::TRegistry reg(root, platform::RegAccess::Read);
        if (!reg.OpenKeyReadOnly(key)) return {};
        return reg.ReadString(name);
    } catch (const platform::ERegistryException&) {
        return {};
    }
}

bool DeleteRegistryKey(platform::RootKey root, const std::string& key) {
    try {
        platform::TRegistry reg(root);
        return reg.DeleteKey("\\" + key);
    } catch (const platform::ERegistryException&) {
        return false;
    }
}

// Removes empty folders from folder upwards while they lie strictly inside stop.
void RemoveEmptyFolders(std::string folder, const std::string& stop, Report& report) {
    while (InsideFolder(folder, stop)) {
        const auto host = platform::WindowsToHost(folder);
        if (!host || rmdir(host->c_str()) != 0) return;
        report.removed.push_back(AnsiToUtf8(folder));
        folder = platform::ExtractFilePath(folder.substr(0, folder.size() - 1));
    }
}

std::string Text(int language, const char* da, const char* de, const char* es, const char* en) {
    switch (language) {
        case 6:
            return da;
        case 7:
            return de;
        case 10:
            return es;
        default:
            return en;
    }
}

void RemoveLoggedFiles(const Installation& inst, Report& report, std::set<std::string>& folders) {
    const auto logHost = platform::WindowsToHost(inst.logFile);
    const auto log = logHost ? platform::ReadHostFileLimited(*logHost, kMaxLogBytes) : std::nullopt;
    if (!log) {
        report.kept.push_back(AnsiToUtf8(inst.logFile) + ": cannot be read");
        return;
    }
    const auto installHost = platform::WindowsToHost(inst.installDir);
    const std::string realInstall = installHost ? RealPath(*installHost) : std::string();
    // A damaged log may hold millions of lines; the report lists the first of them.
    size_t skipped = 0;
    const auto keep = [&](const LogLine& line, const char* why) {
        if (++skipped <= kMaxSkippedListed)
            report.kept.push_back(AnsiToUtf8(line.text.substr(0, kMaxLineShown)) + why);
    };
    UninstallLogReader reader(*log, inst.installDir);
    LogLine line;
    while (reader.Next(line)) {
        switch (line.verdict) {
            case LogVerdict::NotFullPath:
                keep(line, ": not a full path, skipped");
                continue;
            case LogVerdict::Outside:
                keep(line, ": outside the installation folder, skipped");
                continue;
            case LogVerdict::Duplicate:
                continue;
            case LogVerdict::Remove:
                break;
        }
        const auto host = platform::WindowsToHost(line.path);
        struct stat st;
        if (!host || lstat(host->c_str(), &st) != 0) continue;  // already gone
        // The folder holding it must really be inside: a symbolic link on the
        // way could lead anywhere.
        const std::string parent = host->substr(0, host->find_last_of('/'));
        if (!HostInside(RealPath(parent), realInstall)) {
            keep(line, ": leads outside the installation folder, skipped");
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            keep(line, ": a folder, not a file");
            continue;
        }
        if (unlink(host->c_str()) != 0) {
            keep(line, ": could not be removed");
            continue;
        }
        report.removed.push_back(AnsiToUtf8(line.path));
        folders.insert(platform::ExtractFilePath(line.path));
    }
    if (skipped > kMaxSkippedListed)
        report.kept.push_back("... " + std::to_string(skipped - kMaxSkippedListed) +
                              " more lines of " + AnsiToUtf8(inst.logFile) + " skipped");
}

void RemoveShortcuts(const Installation& inst, Report& report) {
    if (inst.groupDir.empty() || !IsFullDrivePath(inst.groupDir)) return;
    const std::string group = platform::IncludeTrailingBackslash(NormalizeFullPath(inst.groupDir));
    const bool ownFolder = InsideFolder(group, inst.programsDir);
    for (const platform::FindData& f : platform::FindFiles(group + "*.lnk")) {
        if (f.attributes & platform::kAttrDirectory) continue;
        const std::string link = group + f.name;
        const auto data = platform::ReadShellLink(link);
        const bool ours = data && IsFullDrivePath(data->path) &&
                          InsideFolder(NormalizeFullPath(data->path), inst.installDir);
        if (!ours) {
            if (ownFolder) report.kept.push_back(AnsiToUtf8(link) + ": another program's shortcut");
            continue;
        }
        const auto host = platform::WindowsToHost(link);
        if (!host || unlink(host->c_str()) != 0) {
            report.kept.push_back(AnsiToUtf8(link) + ": could not be removed");
            continue;
        }
        report.removed.push_back(AnsiToUtf8(link));
        const std::string entry = platform::ShortcutEntryFile(*host);
        if (unlink(entry.c_str()) == 0) report.removed.push_back(entry);
    }
    const auto groupHost = platform::WindowsToHost(group);
    if (!groupHost) return;
    // Entries whose link is gone (removed by hand, or just now).
    for (const std::string& entry : platform::ShortcutEntriesInFolder(*groupHost)) {
        struct stat st;
        if (lstat(platform::LinkOfShortcutEntry(entry).c_str(), &st) != 0 &&
            unlink(entry.c_str()) == 0)
            report.removed.push_back(entry);
    }
    if (!ownFolder) return;
    for (const std::string& file : platform::RemoveGroupMenu(*groupHost))
        report.removed.push_back(file);
    RemoveEmptyFolders(group, inst.programsDir, report);
}

void RemoveRegistry(Report& report) {
    const std::pair<platform::RootKey, std::string> keys[] = {
        {platform::RootKey::LocalMachine, shared::kProductKey},
        {platform::RootKey::LocalMachine, kUninstallKey},
        {platform::RootKey::ClassesRoot, kCompanionClassKeys[0]},
        {platform::RootKey::ClassesRoot, kCompanionClassKeys[1]},
    };
    for (const auto& [root, key] : keys) {
        if (DeleteRegistryKey(root, key))
            report.removed.push_back(std::string(platform::RootKeyName(root)) + "\\" +
                                     AnsiToUtf8(key));
    }
}

}  // namespace

bool Installation::RegistrationIsOurs() const {
    return !registeredTo.empty() && IsFullDrivePath(registeredTo) &&
           platform::AnsiSameText(
               platform::IncludeTrailingBackslash(NormalizeFullPath(registeredTo)), installDir);
}

Installation ReadInstallation(const std::string& ownDir) {
    Installation inst;
    inst.installDir = platform::IncludeTrailingBackslash(NormalizeFullPath(ownDir));
    inst.logFile = inst.installDir + "UnInst.inf";
    inst.logExists = platform::FileExists(inst.logFile);
    inst.registeredTo = shared::ReadProductString("Tarvix", "UnInstallInfo", "InstalledTo");
    inst.groupDir = shared::ReadProductString("Tarvix", "UnInstallInfo", "FolderLocation");
    const std::string programs = ReadRegistryString(
        platform::RootKey::CurrentUser,
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs");
    inst.programsDir = programs.empty()
                           ? std::string()
                           : platform::IncludeTrailingBackslash(NormalizeFullPath(programs));
    return inst;
}

Report Uninstall(const Installation& inst) {
    Report report;
    std::set<std::string> folders;
    if (inst.logExists) RemoveLoggedFiles(inst, report, folders);

    if (inst.RegistrationIsOurs()) {
        RemoveShortcuts(inst, report);
        RemoveRegistry(report);
    } else if (!inst.registeredTo.empty()) {
        report.kept.push_back("Registry and program group: registered for " +
                              AnsiToUtf8(inst.registeredTo) + ", not this folder");
    }

    // Deepest folders first, so a parent is tried after its children.
    std::vector<std::string> ordered(folders.begin(), folders.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : ordered) RemoveEmptyFolders(folder, inst.installDir, report);

    if (const auto logHost = platform::WindowsToHost(inst.logFile);
        inst.logExists && logHost && unlink(logHost->c_str()) == 0)
        report.removed.push_back(AnsiToUtf8(inst.logFile));
    const auto installHost = platform::WindowsToHost(inst.installDir);
    if (!installHost) return report;
    if (rmdir(installHost->c_str()) == 0) {
        report.removed.push_back(AnsiToUtf8(inst.installDir));
        return report;
    }
    // What is left was not installed by the setup: the user's own files.
    std::error_code ec;
    size_t listed = 0;
    for (auto it = fs::recursive_directory_iterator(*installHost, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        if (++listed > kMaxKeptListed) {
            report.kept.push_back("...");
            break;
        }
        const auto win = platform::HostToWindows(it->path().string());
        report.kept.push_back((win ? AnsiToUtf8(*win) : it->path().string()) +
                              ": not installed by setup, kept");
    }
    return report;
}

int UninstallLanguage() {
    const std::string name =
        ReadRegistryString(platform::RootKey::LocalMachine, kUninstallKey, "DisplayName");
    if (name == "Duzez ed Uride zozoriziva") return 6;
    if (name == "Vudididodozarivprogrammen") return 7;
    if (name == "Programas de Crucigramas") return 10;
    if (!name.empty()) return 9;
    const char* lang = std::getenv("LANG");
    const std::string l = lang ? lang : "";
    if (l.rfind("da", 0) == 0) return 6;
    if (l.rfind("de", 0) == 0) return 7;
    if (l.rfind("es", 0) == 0) return 10;
    return 9;
}

std::string ConfirmCaption(int language) {
    return Text(language, "Afinstallation", "Deinstallation", "Desinstalación", "Uninstall");
}

std::string YesText(int language) { return Text(language, "&Ja", "&Ja", "&Sí", "&Yes"); }

std::string NoText(int language) { return Text(language, "&Nej", "&Nein", "&No", "&No"); }

std::string ConfirmText(int language, const Installation& inst) {
    const std::string dir = AnsiToUtf8(inst.installDir);
    return Text(language, "Vil du fjerne krydsordsprogrammerne fra ",
                "Möchten Sie die Kreuzworträtselprogramme entfernen aus ",
                "¿Desea quitar los programas de crucigramas de ",
                "Do you want to remove the crossword programs from ") +
           dir +
           Text(language, " med genveje og indstillinger?", " mit Verknüpfungen und Einstellungen?",
                " con sus accesos directos y ajustes?", " with their shortcuts and settings?");
}

std::string NothingToRemoveText(int language, const std::string& ownDir) {
    return Text(language, "Der er ingen installation at fjerne i ",
                "Es gibt keine Installation zum Entfernen in ",
                "No hay ninguna instalación que quitar en ",
                "There is no installation to remove in ") +
           AnsiToUtf8(ownDir) + " (UnInst.inf).";
}

std::string ReportSummary(int language, const Report& report) {
    std::string text =
        Text(language, "Afinstallationen er fuldendt.", "Die Deinstallation ist beendet.",
             "La desinstalación ha terminado.", "Uninstall complete.");
    text += "\n\n" + std::to_string(report.removed.size()) +
            Text(language, " elementer fjernet, ", " Elemente entfernt, ", " elementos quitados, ",
                 " items removed, ") +
            std::to_string(report.kept.size()) +
            Text(language, " beholdt.", " behalten.", " conservados.", " kept.");
    // What stays matters most to the user: the first of it right here.
    constexpr size_t kShown = 8;
    for (size_t i = 0; i < report.kept.size() && i < kShown; ++i) text += "\n" + report.kept[i];
    if (report.kept.size() > kShown) text += "\n...";
    return text;
}

std::string ReportDetails(int language, const Report& report) {
    std::string text = Text(language, "Fjernet:", "Entfernt:", "Quitado:", "Removed:") + "\n";
    for (const auto& line : report.removed) text += "  " + line + "\n";
    text += Text(language, "Beholdt:", "Behalten:", "Conservado:", "Kept:") + "\n";
    for (const auto& line : report.kept) text += "  " + line + "\n";
    return text;
}

}  // namespace uninst
