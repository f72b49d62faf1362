// The registry accessor and the store-wide calls of Registry.h (transactions,
// snapshots, the check, faults, deferred checkpoints, the close): keys and values
// of the store (RegistryStore.h) as the programs see them.
#include "platform/Registry.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace platform {

using namespace store;

namespace {

// Splits a key path at backslashes; empty parts (doubled or trailing
// backslashes) are skipped. False when a name is too long.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& parts) {
    // Each part is a view into path, so the caller's text must outlive parts. The loop condition
    // admits start equal to the size, and the last part moves start one past it, which ends the
    // loop: "a\\b" (doubled backslash, four characters) gives "a", skips the empty part at 2,
    // gives "b", and stops with start at 5.
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            // A name of exactly the maximum length passes. Names split off before the long one
            // stay in parts, so a caller must not use the list after false.
            if (end - start > kMaxKeyNameLength) return false;
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

// The whole text must be a root name: "hklm" matches, while "HKLM\SOFTWARE" gives nullopt, so a
// caller splits off the root first.
std::optional<RootKey> ParseRootKey(std::string_view name) {
    std::string upper = AnsiUpperCase(name);
    if (upper == "HKEY_LOCAL_MACHINE" || upper == "HKLM") return RootKey::LocalMachine;
    if (upper == "HKEY_CURRENT_USER" || upper == "HKCU") return RootKey::CurrentUser;
    if (upper == "HKEY_CLASSES_ROOT" || upper == "HKCR") return RootKey::ClassesRoot;
    return std::nullopt;
}

const char* RootKeyName(RootKey root) {
    switch (root) {
        case RootKey::LocalMachine:
            return "HKEY_LOCAL_MACHINE";
        case RootKey::CurrentUser:
            return "HKEY_CURRENT_USER";
        case RootKey::ClassesRoot:
            return "HKEY_CLASSES_ROOT";
    }
    // Reached only by a number cast to RootKey that is none of the enumerators; the caller still
    // gets a printable string instead of a null pointer.
    return "";
}

// Nothing is opened here: the database is opened by the first call that needs it, through
// CurrentStore.
TRegistry::TRegistry(RootKey root, RegAccess access) : FRoot(root), FAccess(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RootKey root) {
    // The open key's id belongs to the old root. Left open, it would still be what CurrentId
    // returns after the change.
    CloseKey();
    FRoot = root;
}

void TRegistry::CloseKey() {
    FKeyOpen = false;
    FKeyId = -1;
    FCurrentPath.clear();
}

int64_t TRegistry::CurrentId() const { return FKeyOpen ? FKeyId : RootId(FRoot); }

// Walks the path down from the start key in up to two passes: a plain lookup first, then, if
// something is missing and may be created, a second walk inside a write transaction. id and path
// move along with the walk, so they mean something only when the result is true.
bool TRegistry::Resolve(std::string_view key, bool create, int64_t& id, std::string& path) {
    std::vector<std::string_view> parts;
    if (!SplitKeyPath(key, parts)) return false;
    // With "SOFTWARE" open, "Fonts" leads to "SOFTWARE\Fonts" but "\Fonts" leads to "Fonts"
    // directly below the root.
    const bool fromRoot = !key.empty() && key[0] == '\\';
    id = fromRoot ? RootId(FRoot) : CurrentId();
    path = fromRoot ? std::string() : FCurrentPath;
    try {
        std::lock_guard lock(StoreMutex());
        Store* store = CurrentStore();
        if (!store) return false;
        // An empty path has no parts to look up, so without this test it would succeed even on a
        // current key that has been deleted.
        if (!store->KeyIdExists(id)) return false;
        auto walk = [&](bool mayCreate) {
            for (std::string_view part : parts) {
                std::optional<std::pair<int64_t, std::string>> child = store->FindChild(id, part);
                if (!child) {
                    if (!mayCreate) return false;
                    child = store->CreateChild(id, part);
                }
                id = child->first;
                if (!path.empty()) path += '\\';
                // The stored name is appended, not the caller's spelling, which is how CurrentPath
                // shows the case first written.
                path += Utf8ToAnsi(child->second);
            }
            return true;
        };
        const int64_t startId = id;
        const std::string startPath = path;
        // A path that already exists needs no write transaction, so it resolves with read-only
        // access too and does not wait for another program's write.
        if (walk(false)) return true;
        if (!create || FAccess != RegAccess::ReadWrite) return false;
        bool created = false;
        store->Write([&] {
            // The first walk stopped partway, so both must go back to the start. With A present
            // and B missing, "A\B" would otherwise be continued from A and create "A\A\B". Walking
            // again from the top inside the transaction also finds keys another program has
            // created since the first pass.
            id = startId;
            path = startPath;
            created = walk(true);
        });
        return created;
    } catch (const ERegistryException&) {
        return false;
    }
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
    // Resolve works on locals, so a failed open leaves the current key and its path as they were.
    int64_t id = 0;
    std::string path;
    if (!Resolve(key, canCreate, id, path)) return false;
    FKeyId = id;
    FKeyOpen = true;
    FCurrentPath = path;
    return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) { return OpenKey(key, false); }

bool TRegistry::KeyExists(std::string_view key) {
    int64_t id = 0;
    std::string path;
    return Resolve(key, false, id, path);
}

// An existing path gives true even with read-only access, because Resolve checks the access only
// once a key turns out to be missing.
bool TRegistry::CreateKey(std::string_view key) {
    int64_t id = 0;
    std::string path;
    return Resolve(key, true, id, path);
}

bool TRegistry::DeleteKey(std::string_view key) {
    if (FAccess != RegAccess::ReadWrite) return false;
    int64_t id = 0;
    std::string path;
    if (!Resolve(key, false, id, path)) return false;
    // The schema gives the roots the ids 1 to 3. An empty path with no key open, or a lone
    // backslash, resolves to one of them.
    if (id <= 3) return false;  // a root stays
    try {
        std::lock_guard lock(StoreMutex());
        Store& store = RequireStore();
        store.Write([&] {
            // The values must go before the keys. Both statements find the subtree by following
            // parent links in keys, starting at the bound id: with 11 below 10 and 12 below 11, t
            // holds 10, 11 and 12. With the keys gone first, t would hold just 10 and the values
            // of 11 and 12 would stay behind. One transaction keeps the two deletes together.
            Stmt vals(store,
                      "DELETE FROM vals WHERE key IN (WITH RECURSIVE t(id) AS (SELECT ? UNION ALL "
                      "SELECT k.id FROM keys k JOIN t ON k.parent = t.id) SELECT id FROM t)");
            vals.Bind(1, id).Run();
            Stmt keys(store,
                      "DELETE FROM keys WHERE id IN (WITH RECURSIVE t(id) AS (SELECT ? UNION ALL "
                      "SELECT k.id FROM keys k JOIN t ON k.parent = t.id) SELECT id FROM t)");
            keys.Bind(1, id).Run();
        });
        return true;
    } catch (const ERegistryException&) {
        return false;
    }
}

bool TRegistry::DeleteValue(std::string_view name) {
    if (FAccess != RegAccess::ReadWrite) return false;
    try {
        std::lock_guard lock(StoreMutex());
        Store& store = RequireStore();
        bool deleted = false;
        store.Write([&] {
            // uname holds the upper-case form of the name, which makes the match case-insensitive.
            // The empty name matches the key's default value.
            Stmt s(store, "DELETE FROM vals WHERE key = ? AND uname = ?");
            s.Bind(1, CurrentId()).Bind(2, Upper(name)).Run();
            // Deleting a missing value is no error in SQL; the count of changed rows is what tells
            // the two cases apart.
            deleted = store.Changes() > 0;
        });
        return deleted;
    } catch (const ERegistryException&) {
        return false;
    }
}

std::optional<RegValue> TRegistry::GetValue(std::string_view name) {
    // The mutex is recursive, so ListValues can call this while it already holds the lock.
    std::lock_guard lock(StoreMutex());
    Store* store = CurrentStore();
    if (!store) throw ERegistryException("registry: the store cannot be used");
    Stmt s(*store, "SELECT name, type, data FROM vals WHERE key = ? AND uname = ?");
    s.Bind(1, CurrentId()).Bind(2, Upper(name));
    // The key itself is not checked here, unlike in ListValues, so nullopt does not tell a missing
    // value from a missing key.
    if (!s.Step()) return std::nullopt;
    RegValue v;
    v.name = Utf8ToAnsi(s.Text(0));
    v.type = static_cast<RegDataType>(s.Int(1));
    if (v.type == RegDataType::Integer) {
        v.integer = static_cast<int32_t>(s.Int(2));
        // The number is also given as decimal text, so -5 fills data with "-5" and a caller can
        // show it without looking at the type.
        v.data = std::to_string(v.integer);
    } else if (v.type == RegDataType::String) {
        v.data = Utf8ToAnsi(s.Text(2));
    } else {
        // Any other stored type number is reported as Binary, and the bytes are passed on without
        // the text conversion, which could change them.
        v.type = RegDataType::Binary;
        v.data = s.Text(2);
    }
    return v;
}

bool TRegistry::ValueExists(std::string_view name) {
    try {
        return GetValue(name).has_value();
    } catch (const ERegistryException&) {
        return false;
    }
}

RegDataType TRegistry::GetDataType(std::string_view name) {
    try {
        std::optional<RegValue> v = GetValue(name);
        return v ? v->type : RegDataType::None;
    } catch (const ERegistryException&) {
        return RegDataType::None;
    }
}

std::vector<std::string> TRegistry::ListKeyNames() {
    std::lock_guard lock(StoreMutex());
    Store& store = RequireStore();
    std::vector<std::string> names;
    store.Read([&] {
        // The check shares one read transaction with the query, so a key deleted by another
        // program in between cannot pass for a key without subkeys.
        if (!store.KeyIdExists(CurrentId()))
            throw ERegistryException("registry: the key was deleted");
        Stmt s(store, "SELECT name FROM keys WHERE parent = ? ORDER BY uname");
        s.Bind(1, CurrentId());
        while (s.Step()) names.push_back(Utf8ToAnsi(s.Text(0)));
    });
    return names;
}

std::vector<RegValue> TRegistry::ListValues() {
    std::lock_guard lock(StoreMutex());
    Store& store = RequireStore();
    std::vector<RegValue> values;
    store.Read([&] {
        if (!store.KeyIdExists(CurrentId()))
            throw ERegistryException("registry: the key was deleted");
        Stmt s(store, "SELECT uname FROM vals WHERE key = ? ORDER BY rowid");
        s.Bind(1, CurrentId());
        // The names are collected first, then GetValue reads each value inside the same read
        // transaction. They are converted because GetValue takes Windows-1252 while the table
        // holds UTF-8.
        std::vector<std::string> unames;
        while (s.Step()) unames.push_back(Utf8ToAnsi(s.Text(0)));
        for (const std::string& uname : unames)
            if (std::optional<RegValue> v = GetValue(uname)) values.push_back(std::move(*v));
    });
    return values;
}

std::vector<std::string> TRegistry::GetKeyNames() {
    try {
        return ListKeyNames();
    } catch (const ERegistryException&) {
        return {};
    }
}

std::vector<std::string> TRegistry::GetValueNames() {
    std::vector<std::string> names;
    // Goes through ReadValues, so the names come in the order of ListValues and a failure gives an
    // empty list.
    for (RegValue& v : ReadValues()) names.push_back(std::move(v.name));
    return names;
}

std::vector<RegValue> TRegistry::ReadValues() {
    try {
        return ListValues();
    } catch (const ERegistryException&) {
        return {};
    }
}

std::string TRegistry::ReadString(std::string_view name) {
    std::optional<RegValue> v = GetValue(name);
    if (!v) throw ERegistryException("registry: the value does not exist");
    // Types are not converted: an integer 5 is refused here although GetValue has filled data with
    // "5", and ReadInteger likewise refuses the string "5".
    if (v->type != RegDataType::String)
        throw ERegistryException("registry: invalid data type for the value");
    return v->data;
}

int32_t TRegistry::ReadInteger(std::string_view name) {
    std::optional<RegValue> v = GetValue(name);
    if (!v) throw ERegistryException("registry: the value does not exist");
    if (v->type != RegDataType::Integer)
        throw ERegistryException("registry: invalid data type for the value");
    return v->integer;
}

std::string TRegistry::ReadBinary(std::string_view name) {
    std::optional<RegValue> v = GetValue(name);
    if (!v) throw ERegistryException("registry: the value does not exist");
    if (v->type != RegDataType::Binary)
        throw ERegistryException("registry: invalid data type for the value");
    return v->data;
}

// The three Write methods all pass through here. The access and name checks come before the lock,
// so a refused write never opens or touches the store. The argument that a type does not use is
// passed as 0 or as an empty view.
void TRegistry::Put(std::string_view name, RegDataType type, int32_t integer,
                    std::string_view bytes) {
    if (FAccess != RegAccess::ReadWrite)
        throw ERegistryException("registry: the key is open for reading only");
    if (name.size() > kMaxValueNameLength)
        throw ERegistryException("registry: the value name is too long");
    if (HasControlCharacter(name))
        throw ERegistryException("registry: a value name may not hold control characters");
    std::lock_guard lock(StoreMutex());
    Store& store = RequireStore();
    store.Write([&] { store.PutValue(CurrentId(), name, type, integer, bytes); });
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    Put(name, RegDataType::String, 0, value);
}

void TRegistry::WriteInteger(std::string_view name, int32_t value) {
    Put(name, RegDataType::Integer, value, {});
}

void TRegistry::WriteBinary(std::string_view name, std::string_view bytes) {
    Put(name, RegDataType::Binary, 0, bytes);
}

// The store-wide calls: transactions, snapshots, the check, faults, the close.

namespace {

// Runs op on the store; what it throws becomes the failure the caller sees.
template <class Op>
Status OnStore(Op&& op, const char* unknownFailure) {
    // The lock is held for the whole of op. Accessors used inside it on the same thread enter the
    // recursive mutex again, while other threads wait until op has ended.
    std::lock_guard lock(StoreMutex());
    try {
        // RequireStore is called inside the try, so an unusable store also comes back as a failure
        // with its reason.
        op(RequireStore());
        return {};
    } catch (const std::exception& e) {
        return Status::Failure(e.what());
    } catch (...) {
        return Status::Failure(unknownFailure);
    }
}

}  // namespace

// An exception from fn passes through Write before OnStore turns it into a Status. A nested call
// therefore does not stop the outer fn by itself: the outer one must look at the Status and throw
// if everything is to be undone.
Status RegistryTransaction(const std::function<void()>& fn) {
    return OnStore([&](Store& store) { store.Write(fn); }, "registry: the write failed");
}

Status RegistrySnapshot(const std::function<void()>& fn) {
    return OnStore([&](Store& store) { store.Read(fn); }, "registry: the read failed");
}

Status CheckRegistry() {
    std::lock_guard lock(StoreMutex());
    try {
        Store& store = RequireStore();
        std::string problems = store.QuickCheck();
        if (!problems.empty()) {
            // ReportOnce prints just the first report of the process, so the Status repeats the
            // problem text for the caller.
            ReportOnce(store.Path(), "damaged: " + problems);
            return Status::Failure("registry: the store is damaged: " + problems);
        }
        return {};
    } catch (const ERegistryException& e) {
        return Status::Failure(e.what());
    }
}

// BusyHandler calls the handler in the middle of a store operation, with the lock held, so other
// threads' registry calls wait while it runs. An empty handler is skipped there.
void SetRegistryWaitHandler(std::function<void()> handler) {
    std::lock_guard lock(StoreMutex());
    WaitHandler() = std::move(handler);
}

// Only the address is kept, so faults must outlive this object. Nested scopes must end in reverse
// order, since each puts back the pointer it found.
ScopedRegistryFaults::ScopedRegistryFaults(RegistryFaults& faults) : FInstalled(true) {
    std::lock_guard lock(StoreMutex());
    FPrevious = std::exchange(gRegistryFaults, &faults);
}

void ScopedRegistryFaults::Remove() {
    // The destructor calls this again after an early Remove. Without the flag, that second call
    // would overwrite whatever had been installed in the meantime.
    if (!FInstalled) return;
    std::lock_guard lock(StoreMutex());
    gRegistryFaults = FPrevious;
    FInstalled = false;
}

ScopedDeferredCheckpoint::ScopedDeferredCheckpoint() {
    std::lock_guard lock(StoreMutex());
    DeferCheckpoints();
}

// Scopes are counted: with two alive, the first to end lowers the count to 1 and does nothing
// more, and the second reaches 0 and runs the checkpoint, unless a transaction is still open.
ScopedDeferredCheckpoint::~ScopedDeferredCheckpoint() {
    std::lock_guard lock(StoreMutex());
    ResumeCheckpoints();
}

// Does nothing while this process has a transaction open on the store. A later registry call opens
// the store again.
void CloseRegistry() {
    std::lock_guard lock(StoreMutex());
    CloseCurrentStore();
}

}  // namespace platform
