// The uninstaller's plan for the registry: the values the installation wrote go,
// or get back the value of the latest other installation that wrote them, or
// stay while another installation wrote them later; the last installation takes
// the suite's keys with it.
#include <algorithm>
#include <optional>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "setup/install/InstallProblems.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/Manifest.h"
#include "setup/uninst/UninstallLog.h"
#include "setup/uninst/UninstallPlanner.h"
#include "shared/ComRegUnit.h"

namespace uninst::planning {

using platform::RootKey;

namespace {

// Gives the first of the suite's keys that holds the value's key under the same root, or nothing
// when the value lies outside them all; PlanRegistry then leaves it alone, whatever the records
// say.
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

// A key's default value has no name and is shown as the key alone.
std::string ShownValue(const ValueRecord& v) {
    return ShownKey(v.root, v.key) + (v.name.empty() ? std::string() : "\\" + Shown(v.name));
}

}  // namespace

// A value that is missing or not a string is read as empty, so later checks for an empty string
// cover both. A failed snapshot only clears readable; the plan goes on, and PlanRegistry reports
// the failure.
void Planner::ReadRegistry() {
    const platform::Status status = platform::RegistrySnapshot([&] {
        const auto read = [](RootKey root, const std::string& key, const char* name) {
            platform::TRegistry reg(root, platform::RegAccess::Read);
            // The type is checked first, so that ReadString is called for strings only.
            if (!reg.OpenKeyReadOnly(key) || reg.GetDataType(name) != platform::RegDataType::String)
                return std::string();
            return reg.ReadString(name);
        };
        FRegistry.programs = read(
            RootKey::CurrentUser,
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Programs");
        const std::string info = std::string(shared::kProductKey) + "\\Tarvix\\UnInstallInfo";
        FRegistry.installedTo = read(RootKey::LocalMachine, info, "InstalledTo");
        FRegistry.folderLocation = read(RootKey::LocalMachine, info, "FolderLocation");
        FRegistry.displayName = read(RootKey::LocalMachine, setup::kUninstallKey, "DisplayName");
    });
    if (!status.Ok()) {
        FRegistry.readable = false;
        FRegistry.error = status.Message();
    }
}

// Compared normalised, with a trailing backslash and without regard to case: c:\program
// files\crossword matches C:\Program Files\Crossword\. An empty or relative entry is never ours.
bool Planner::RegistrationIsOurs() const {
    const std::string& to = FRegistry.installedTo;
    return IsFullDrivePath(to) &&
           platform::AnsiSameText(platform::IncludeTrailingBackslash(NormalizeFullPath(to)),
                                  FLoc.installDir);
}

// Chooses between two ways. The suite's keys go whole when no other installation is known to need
// them; otherwise each recorded value is decided by itself, by who else wrote it and who came
// last.
void Planner::PlanRegistry() {
    // The item is added as already Failed, so the report names the registry although nothing will
    // be tried. FRegistry.error must hold the reason before the call.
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
    // Runs parallel to FRecords.values; an empty entry means that the value is not in the registry
    // now. keyExists runs parallel to OwnedKeys() in the same manner.
    std::vector<std::optional<ValueRecord>> current(FRecords.values.size());
    const platform::Status status = platform::RegistrySnapshot([&] {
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
            // Starts from the record to keep root, key and name, then takes type and data from the
            // registry, so that SameData below compares what is really there.
            ValueRecord now = v;
            now.integer = value->type == platform::RegDataType::Integer;
            now.number = value->integer;
            now.text = value->type == platform::RegDataType::String ? value->data : std::string();
            current[i] = now;
        }
    });
    // The registry could be read earlier but not this time; without the current state no value can
    // be judged.
    if (!status.Ok()) {
        FRegistry.error = setup::RegistryReason(FPlan.language, status.Message());
        unreadable();
        return;
    }
    const auto removeWholeKeys = [&] {
        const auto keys = OwnedKeys();
        // Relies on OwnedKeys() giving the same order as in the snapshot above, since keyExists is
        // looked up by index.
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
            // Names the last of the others in list order.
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
        // Checked before anything else, so a record that points outside the suite's keys never
        // leads to a change there.
        if (!OwnerOf(v)) {
            Add(Item::Kind::Note, Action::Keep, ShownValue(v), Say(Text::NotAKeyOfTheSuite));
            continue;
        }
        if (!current[i]) continue;  // not there (any more)
        // Someone unknown may rely on the value, so it stays, even if no known installation
        // recorded it.
        if (FOthersUnknown) {
            Add(Item::Kind::Note, Action::Keep, ShownValue(v), Say(Text::MayBeUsed));
            continue;
        }
        // The installations that wrote it too; the latest of them counts.
        const Other* latest = nullptr;
        const ValueRecord* theirs = nullptr;
        // Finds the highest place in the list among those that recorded the same value: with
        // places 1 and 3 the data of 3 counts.
        for (const Other& o : FOthers)
            for (const ValueRecord& w : o.records.values)
                if (w.SameValue(v) && (!latest || o.order > latest->order)) {
                    latest = &o;
                    theirs = &w;
                }
        // Nobody else recorded it, so there is nothing to give back and the value goes.
        if (!latest) {
            Item& item = Add(Item::Kind::RegistryValue, Action::Remove, ShownValue(v));
            item.value = v;
            item.registration = IsRegistrationValue(v);
            continue;
        }
        // With us at place 2 and the latest other at 0, our data replaced theirs; with the other
        // at 4, theirs came after ours and stays. When our own place is unknown we never count as
        // later.
        const bool oursIsLater = FOurOrder != SIZE_MAX && FOurOrder > latest->order;
        // If the registry already holds their data there is nothing to set back, and the value is
        // noted as kept.
        if (oursIsLater && !current[i]->SameData(*theirs)) {
            Item& item = Add(Item::Kind::RegistryValue, Action::SetBack, ShownValue(v),
                             Say(Text::SetBackTo) + Shown(latest->folder));
            // The data to write is theirs, not our own record.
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

}  // namespace uninst::planning
