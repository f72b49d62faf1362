// Finding the installation, carrying the plan out, and the report (Uninstall.h).
#include "setup/uninst/Uninstall.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/DesktopEntry.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "setup/install/InstallProblems.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/Manifest.h"
#include "setup/uninst/OwnedKeys.h"
#include "setup/uninst/UninstallLog.h"
#include "setup/uninst/UninstallTexts.h"
#include "shared/ComRegUnit.h"

namespace uninst {

namespace {

using platform::RootKey;

// Gives an empty string when the path cannot be resolved, for instance because it does not exist;
// LocateInstallation must therefore rule out empty results before it compares two paths.
std::string RealPath(const std::string& host) {
    char buf[PATH_MAX];
    return realpath(host.c_str(), buf) ? std::string(buf) : std::string();
}

std::string ReadRegistryString(RootKey root, const std::string& key, const char* name) {
    // A missing key and a registry error both end as an empty string, so an unreadable
    // registration costs the search one candidate and does not end it.
    try {
        platform::TRegistry reg(root, platform::RegAccess::Read);
        if (!reg.OpenKeyReadOnly(key)) return {};
        return reg.ReadString(name);
    } catch (const platform::ERegistryException&) {
        return {};
    }
}

// The first line of the log that names UnInst.exe: the setup logs it first.
std::string LoggedFolder(const std::string& hostFolder) {
    struct stat st {};
    const std::string log = hostFolder + "/UnInst.inf";
    // lstat does not follow a symbolic link, so a link standing under the log's name is turned
    // down here along with folders and other non-files.
    if (lstat(log.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const auto fd = platform::OpenRegularFileForReading(log);
    if (!fd.Ok()) return {};
    LogSource source(fd->Get());
    std::string line;
    bool cut = false;
    std::string folder;
    // At most 1000 lines are looked at, so a long file that never names UnInst.exe cannot hold up
    // the start. Cut lines are passed over because their path may be incomplete.
    for (int i = 0; i < 1000 && source.NextLine(line, cut); ++i) {
        if (cut || !IsFullDrivePath(line)) continue;
        const std::string path = NormalizeFullPath(line);
        if (platform::AnsiSameText(platform::ExtractFileName(path), "UnInst.exe")) {
            folder = platform::ExtractFilePath(path);
            break;
        }
    }
    return folder;
}

// The folder as the installation's own records name it, or empty when they are missing, are not a
// regular file or cannot be read. The caller still has to check that this name leads to the folder
// the program stands in.
std::string RecordedFolder(const std::string& hostFolder) {
    const std::string file = hostFolder + "/" + setup::kUninstallRecordsName;
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const auto text = platform::ReadRegularFile(file, 16u << 20);
    if (!text.Ok()) return {};
    return setup::ParseRecords(*text).folder;
}

// Deferred items are those a second run or the desktop needs to start the uninstaller again.
// CarryOut leaves them to its last step and touches them only if nothing failed before.
bool IsDeferred(const Item& item) {
    return item.kind == Item::Kind::Own || item.registration || item.uninstallEntry;
}

// True for SetBack as well as Remove: whatever the plan wants changed and nobody has handled yet.
// Since the outcome must still be Planned, the later passes of CarryOut over the same list skip
// items already done, failed or skipped.
bool Removes(const Item& item) {
    return item.action != Action::Keep && item.outcome == Outcome::Planned;
}

void Fail(Item& item, const std::string& why) {
    item.outcome = Outcome::Failed;
    item.why = why;
}

// Files, desktop files and folders: each one unlinked (or removed, for a folder
// or a launcher) by the host path the plan checked.
void RemoveFileItem(Item& item, int language) {
    if (item.launcher) {
        // Success is judged by the disk: if the launcher folder is still there after the call,
        // something in it kept it alive.
        platform::RemoveLauncher(item.host);
        struct stat st {};
        if (lstat(item.host.c_str(), &st) == 0)
            Fail(item, Say(language, Text::NotEmpty));
        else
            item.outcome = Outcome::Done;
        return;
    }
    // Own covers the installation folder as well as single files, so the kind of removal is
    // decided by what is on the disk. A symbolic link to a folder is no folder to lstat and is
    // unlinked itself, leaving its target alone.
    const bool folder = item.kind == Item::Kind::Folder || (item.kind == Item::Kind::Own && [&] {
                            struct stat st {};
                            return lstat(item.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
                        }());
    // rmdir takes only an empty folder, so files the plan did not remove also keep the folders
    // around them. A thing already gone (ENOENT) counts as done, which lets a repeated run finish.
    // For a folder with contents POSIX allows either ENOTEMPTY or EEXIST.
    const int rc = folder ? rmdir(item.host.c_str()) : unlink(item.host.c_str());
    if (rc == 0 || errno == ENOENT)
        item.outcome = Outcome::Done;
    else if (folder && (errno == ENOTEMPTY || errno == EEXIST))
        Fail(item, Say(language, Text::NotEmpty));
    else
        Fail(item, std::strerror(errno));
}

// Removes the empty keys from key up to (and with) the suite's key it lies in.
void PruneEmptyKeys(RootKey root, std::string key, std::vector<std::string>& removed) {
    // A key that lies in none of the suite's keys finds no owner and is left alone, empty or not.
    const OwnedKey* owner = nullptr;
    for (const OwnedKey& k : OwnedKeys())
        if (k.root == root && KeyInside(key, k.key)) owner = &k;
    if (!owner) return;
    // Every cut leaves a parent of the key, so comparing lengths is enough to stop at the owner.
    // With Software\X owned (10 characters), Software\X\Y (12) and Software\X (10) are tried, and
    // Software (8) ends the loop.
    while (key.size() >= owner->key.size()) {
        platform::TRegistry reg(root);
        if (!reg.OpenKey("\\" + key, false)) break;
        // A key that still holds a subkey or a value ends the climb, as its parents cannot be
        // empty either.
        if (!reg.GetKeyNames().empty() || !reg.GetValueNames().empty()) break;
        reg.CloseKey();
        if (!reg.DeleteKey("\\" + key)) break;
        removed.push_back(std::string(platform::RootKeyName(root)) + "\\" + key);
        const size_t cut = key.find_last_of('\\');
        if (cut == std::string::npos) break;
        key.resize(cut);
    }
}

// The registry items of one phase in one transaction: all of them, or none.
void CarryOutRegistry(Plan& plan, bool deferred) {
    // These pointers lead into plan.items and hold only while that vector does not grow. The
    // pruned keys are therefore appended at the very end, after the last use of the pointers.
    std::vector<Item*> items;
    for (Item& item : plan.items)
        if ((item.kind == Item::Kind::RegistryValue || item.kind == Item::Kind::RegistryKey) &&
            Removes(item) && IsDeferred(item) == deferred)
            items.push_back(&item);
    if (items.empty()) return;
    std::vector<std::string> pruned;
    const platform::Status status = platform::RegistryTransaction([&] {
        // Starts the body with an empty list, so that running it again would not report keys from
        // an earlier attempt.
        pruned.clear();
        for (Item* item : items) {
            const setup::ValueRecord& v = item->value;
            platform::TRegistry reg(v.root);
            if (item->kind == Item::Kind::RegistryKey) {
                reg.DeleteKey("\\" + v.key);
                continue;
            }
            // Only setting back may create the key. For a removal a missing key means the value is
            // gone already, and creating it would leave an empty key behind.
            if (!reg.OpenKey("\\" + v.key, item->action == Action::SetBack)) continue;
            if (item->action == Action::SetBack) {
                if (v.integer)
                    reg.WriteInteger(v.name, v.number);
                else
                    reg.WriteString(v.name, v.text);
            } else if (reg.ValueExists(v.name) && !reg.DeleteValue(v.name)) {
                // The exception leaves the transaction's body, so one value that will not go makes
                // the whole phase fail instead of leaving it half done.
                throw platform::ERegistryException("registry: the value cannot be deleted");
            }
        }
        // Pruning waits until all values are deleted or set back: a key with two values to remove
        // is empty only after the second, and a key that got a value back must stay.
        for (Item* item : items)
            if (item->kind == Item::Kind::RegistryValue && item->action == Action::Remove)
                PruneEmptyKeys(item->value.root, item->value.key, pruned);
    });
    // The items share one fate, so each gets the same outcome and, on failure, the same reason.
    for (Item* item : items) {
        if (status.Ok())
            item->outcome = Outcome::Done;
        else
            Fail(*item, setup::RegistryReason(plan.language, status.Message()));
    }
    if (!status.Ok()) return;
    // std::unique drops only neighbouring duplicates, hence the sort before it.
    std::sort(pruned.begin(), pruned.end());
    pruned.erase(std::unique(pruned.begin(), pruned.end()), pruned.end());
    for (const std::string& key : pruned) {
        Item item;
        item.kind = Item::Kind::RegistryKey;
        item.action = Action::Remove;
        // Added as already done: the reports list the key among the removed things, while Removes
        // is false for it and no later pass acts on it.
        item.outcome = Outcome::Done;
        item.shown = platform::AnsiToUtf8(key);
        plan.items.push_back(std::move(item));
    }
}

bool AnyFailed(const Plan& plan) {
    return std::any_of(plan.items.begin(), plan.items.end(),
                       [](const Item& i) { return i.outcome == Outcome::Failed; });
}

std::string Line(const Item& item) {
    return item.why.empty() ? item.shown : item.shown + ": " + item.why;
}

}  // namespace

// Finds the folder the program really stands in, then the Windows name the installation used for
// it. The name matters because the log's lines are matched against it.
Location LocateInstallation(const std::string& programHostPath, const std::string& argv0) {
    Location loc;
    const std::string program = RealPath(programHostPath);
    // If the program's path cannot be resolved, the path as given is used. /p/App/UnInst.exe gives
    // /p/App; /UnInst.exe gives an empty string, which becomes the root folder below.
    const std::string folder =
        (program.empty() ? programHostPath : program)
            .substr(0, (program.empty() ? programHostPath : program).find_last_of('/'));
    loc.hostFolder = folder.empty() ? "/" : folder;
    const std::string real = RealPath(loc.hostFolder);

    // The order is the preference: the first name that leads to this folder wins. The
    // installation's own records and log come before the registry, whose single registration may
    // name another installation made later.
    std::vector<std::string> candidates = {RecordedFolder(loc.hostFolder),
                                           LoggedFolder(loc.hostFolder)};
    if (!argv0.empty() && argv0[0] == '/') {
        if (const auto win = platform::HostToWindowsAsWritten(argv0))
            candidates.push_back(platform::ExtractFilePath(*win));
    }
    candidates.push_back(ReadRegistryString(
        RootKey::LocalMachine, std::string(shared::kProductKey) + "\\Tarvix\\UnInstallInfo",
        "InstalledTo"));
    candidates.push_back(platform::ExtractFilePath(
        ReadRegistryString(RootKey::LocalMachine, setup::kUninstallKey, "UninstallString")));
    for (const std::string& c : candidates) {
        if (!IsFullDrivePath(c)) continue;
        const std::string win = platform::IncludeTrailingBackslash(NormalizeFullPath(c));
        const auto host = platform::WindowsToHost(win);
        // Both sides are resolved before they are compared, so a well-formed name of some other
        // installation's folder is refused, while a name that reaches this folder through a link
        // is accepted.
        if (host && !real.empty() && RealPath(*host) == real) {
            loc.installDir = win;
            loc.named = true;
            return loc;
        }
    }
    // No name of the prefix reaches this folder: its resolved path, which no log
    // line matches, so nothing logged is removed.
    const auto win = platform::HostToWindows(loc.hostFolder);
    loc.installDir = platform::IncludeTrailingBackslash(win ? *win : "Z:\\");
    return loc;
}

// Takes the caller's name for the folder as it is, without looking at the disk. The host folder
// stays empty when the name maps to no host path.
Location LocationOf(const std::string& installDirWin) {
    Location loc;
    loc.installDir = platform::IncludeTrailingBackslash(NormalizeFullPath(installDirWin));
    const auto host = platform::WindowsToHost(loc.installDir);
    loc.hostFolder = host ? *host : std::string();
    while (loc.hostFolder.size() > 1 && loc.hostFolder.back() == '/') loc.hostFolder.pop_back();
    loc.named = true;
    return loc;
}

// Runs the plan in an order where each step makes the next possible: files go before the folders
// that hold them, and what a new run needs goes last. A failure in steps 1 to 4 does not stop the
// steps after it; it is asked for only before step 5.
void CarryOut(Plan& plan) {
    if (plan.stop || plan.nothingToRemove) return;
    const int l = plan.language;
    // 1. The files, and 2. the desktop's files.
    for (const Item::Kind kind : {Item::Kind::File, Item::Kind::DesktopFile})
        for (Item& item : plan.items)
            if (item.kind == kind && Removes(item) && !IsDeferred(item)) RemoveFileItem(item, l);
    // 3. The registry.
    CarryOutRegistry(plan, false);
    // 4. The folders left empty, deepest first (the plan lists them so).
    for (Item& item : plan.items)
        if (item.kind == Item::Kind::Folder && Removes(item)) RemoveFileItem(item, l);

    // 5. What a second run would need, only when everything else is gone.
    if (AnyFailed(plan)) {
        // With UnInst.exe, the log and the records left in place, the user can start the
        // uninstaller again and a new plan can be made.
        for (Item& item : plan.items)
            if (Removes(item) && IsDeferred(item)) {
                item.outcome = Outcome::Skipped;
                item.why = Say(l, Text::KeptUntilDone);
            }
        return;
    }
    CarryOutRegistry(plan, true);
    // If the registration cannot be removed, the uninstaller's entry and its own files stay as
    // well.
    if (AnyFailed(plan)) return;
    for (Item& item : plan.items)
        if (item.kind == Item::Kind::DesktopFile && Removes(item)) RemoveFileItem(item, l);
    // UnInst.exe, the records, the log, the folder: in the plan's order.
    for (Item& item : plan.items)
        if (item.kind == Item::Kind::Own && Removes(item)) RemoveFileItem(item, l);
    // Reached only when no early return was taken, so after a failure in the earlier steps the
    // installation stays on the list.
    setup::RemoveFromInstallationList(plan.location.installDir, plan.goneInstallations);
}

std::string ConfirmText(const Plan& plan) {
    const int l = plan.language;
    return Say(l, Text::ConfirmBefore) + Shown(plan.location.installDir) +
           Say(l, Text::ConfirmAfter);
}

std::string NothingToRemoveText(const Plan& plan) {
    return Say(plan.language, Text::NothingToRemove) + Shown(plan.location.installDir) +
           " (UnInst.inf).";
}

std::string StopText(const Plan& plan) {
    return Say(plan.language, Text::CannotRead) + plan.stopReason + "\n\n" +
           Say(plan.language, Text::NothingChanged);
}

// Counts each item once: failed, done, or kept for everything else, which includes skipped items
// and notes still at Planned. A value set back is done and so counts with the removed ones here,
// while ReportDetails lists it apart.
std::string ReportSummary(const Plan& plan) {
    const int l = plan.language;
    size_t removed = 0, kept = 0, failed = 0;
    for (const Item& item : plan.items) {
        if (item.outcome == Outcome::Failed)
            ++failed;
        else if (item.outcome == Outcome::Done)
            ++removed;
        else
            ++kept;
    }
    std::string text = Say(l, plan.Complete() ? Text::Complete : Text::Incomplete);
    text += "\n\n" + std::to_string(removed) + Say(l, Text::ItemsRemoved) + std::to_string(kept) +
            Say(l, Text::ItemsKept);
    if (failed > 0) text += ", " + std::to_string(failed) + Say(l, Text::ItemsFailed);
    text += ".";
    // What failed matters most, then what stays: the first of them right here.
    // What another installation still uses, or got back, is told in one line per
    // installation; the details list each thing.
    constexpr size_t kShown = 8;
    // One limit serves failures and kept items together. With ten such lines eight are printed,
    // shown ends at 10 and the dots follow; eight failures leave no room for a kept item.
    size_t shown = 0;
    std::vector<std::pair<std::string, size_t>> stays, setBack;
    size_t untilDone = 0;
    // Adds one to the folder's tally or starts it at 1; the list keeps the order in which the
    // installations were first met.
    const auto count = [](std::vector<std::pair<std::string, size_t>>& list, const std::string& f) {
        for (auto& [folder, n] : list)
            if (folder == f) return void(++n);
        list.emplace_back(f, 1);
    };
    for (const bool failures : {true, false})
        for (const Item& item : plan.items) {
            const bool isFailure = item.outcome == Outcome::Failed;
            const bool isKept = item.outcome == Outcome::Skipped || item.action == Action::Keep;
            // The first pass lets only failures through, the second only kept and skipped items.
            // Values set back are tallied on the way out of the second pass, so that two passes do
            // not count them twice.
            if (failures != isFailure || (!isFailure && !isKept)) {
                if (!failures && item.outcome == Outcome::Done && item.action == Action::SetBack)
                    count(setBack, item.with);
                continue;
            }
            if (!isFailure && !item.with.empty())
                count(stays, item.with);
            else if (item.outcome == Outcome::Skipped)
                ++untilDone;
            else if (shown++ < kShown)
                text += "\n" + Line(item);
        }
    if (shown > kShown) text += "\n...";
    for (const auto& [folder, n] : stays)
        text += "\n" + std::to_string(n) + Say(l, Text::StayForInstallation) + folder;
    for (const auto& [folder, n] : setBack)
        text += "\n" + std::to_string(n) + Say(l, Text::SetBackForInstallation) + folder;
    if (untilDone > 0) text += "\n" + std::to_string(untilDone) + Say(l, Text::StayUntilDone);
    if (!plan.Complete()) text += "\n\n" + Say(l, Text::RunAgain);
    return text;
}

std::string ReportDetails(const Plan& plan) {
    const int l = plan.language;
    std::string removed, restored, kept, failed;
    for (const Item& item : plan.items) {
        const std::string line = "  " + Line(item) + "\n";
        if (item.outcome == Outcome::Failed)
            failed += line;
        else if (item.outcome == Outcome::Done)
            (item.action == Action::SetBack ? restored : removed) += line;
        else
            kept += line;
    }
    // The headings for removed and kept things appear even with nothing below them; those for
    // restored and failed things only when there is something to list.
    std::string text = Say(l, Text::Removed) + "\n" + removed;
    if (!restored.empty()) text += Say(l, Text::Restored) + "\n" + restored;
    text += Say(l, Text::Kept) + "\n" + kept;
    if (!failed.empty()) text += Say(l, Text::Failed) + "\n" + failed;
    return text;
}

}  // namespace uninst
