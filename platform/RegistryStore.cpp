// The registry store's life cycle: opening registry.db (creating and seeding a new
// one), the one connection kept per process, the deferral of checkpoints. The
// schema and the durability rules are described in RegistryStore.h; Registry.cpp
// builds the accessor and the store-wide calls of Registry.h on top.
#include "platform/RegistryStore.h"

#include <pthread.h>
#include <pwd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Prefix.h"

namespace platform::store {

RegistryFaults* gRegistryFaults = nullptr;

namespace {
int gDeferrals = 0;  // live ScopedDeferredCheckpoints, under StoreMutex
}  // namespace

bool CheckpointsDeferred() { return gDeferrals > 0; }

std::function<void()>& WaitHandler() {
    static std::function<void()> handler;
    return handler;
}

std::recursive_mutex& StoreMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

// The user hears about a broken store once per process, not once per value.
void ReportOnce(const std::string& path, const std::string& what) {
    static pid_t reportedBy = 0;
    if (reportedBy == getpid()) return;
    reportedBy = getpid();
    std::fprintf(stderr, "registry: %s: %s; settings are neither read nor saved\n", path.c_str(),
                 what.c_str());
}

Stmt::Stmt(Store& store, const char* sql) : FStore(store), FStmt(store.Prepare(sql)) {}

Stmt& Stmt::Bind(int index, int64_t value) {
    FStore.Check(sqlite3_bind_int64(FStmt, index, value));
    return *this;
}
Stmt& Stmt::Bind(int index, std::string_view text) {
    FStore.Check(
        sqlite3_bind_text64(FStmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}
Stmt& Stmt::BindBlob(int index, std::string_view bytes) {
    FStore.Check(sqlite3_bind_blob64(FStmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}
bool Stmt::Step() {
    int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FStore.Fail(rc);
}

// The host path of a program found in PATH (never the current directory), or empty.
std::string FindInPath(const std::string& program) {
    const char* env = std::getenv("PATH");
    std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        std::string candidate = dir + "/" + program;
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The login name for the user's own folders.
std::string LoginName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "user";
}

int Store::BusyHandler(void* self, int count) {
    auto* store = static_cast<Store*>(self);
    if (count == 0) store->FBusyWaited = 0;
    const uint32_t budget = store->FLockMet ? kBusyAfterLockMs : kBusyTimeoutMs;
    static constexpr uint32_t kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    uint32_t delay = kDelays[std::min<size_t>(static_cast<size_t>(count), std::size(kDelays) - 1)];
    if (store->FBusyWaited >= budget) return 0;
    delay = std::min(delay, budget - store->FBusyWaited);
    platform::Sleep(delay);
    store->FBusyWaited += delay;
    if (WaitHandler()) WaitHandler()();
    return 1;
}

bool Store::Open() {
    try {
        int rc = sqlite3_open_v2(FPath.c_str(), &FDb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) Fail(rc);
        sqlite3_extended_result_codes(FDb, 1);
        Check(sqlite3_busy_handler(FDb, &Store::BusyHandler, this));
        // Reading the header first tells a foreign or damaged file apart before
        // anything is written to it.
        int userVersion = 0;
        {
            Stmt s(*this, "PRAGMA user_version");
            if (s.Step()) userVersion = static_cast<int>(s.Int(0));
        }
        if (userVersion != 0 && userVersion != kSchemaVersion) {
            ReportOnce(FPath, "not a registry database of this version");
            FBroken = true;
            return false;
        }
        Exec("PRAGMA journal_mode = WAL");
        // A commit reported is a commit kept, power cut included: the checkpoint
        // after each write syncs what the commit left unsynced (Checkpoint).
        Exec("PRAGMA synchronous = NORMAL");
        if (userVersion == 0) CreateSchemaAndSeed();
        {
            Stmt s(*this, "PRAGMA application_id");
            if (!s.Step() || s.Int(0) != kApplicationId) {
                ReportOnce(FPath, "not a registry database");
                FBroken = true;
                return false;
            }
        }
        struct stat st {};
        if (stat(FPath.c_str(), &st) == 0) {
            FDev = st.st_dev;
            FIno = st.st_ino;
        }
        return true;
    } catch (const ERegistryException&) {
        FBroken = true;  // already reported
        return false;
    }
}

void Store::CreateSchemaAndSeed() {
    Exec("BEGIN IMMEDIATE");
    try {
        // Another process may have created the store while this one waited.
        int userVersion = 0;
        int tables = 0;
        {
            Stmt s(*this, "PRAGMA user_version");
            if (s.Step()) userVersion = static_cast<int>(s.Int(0));
        }
        {
            Stmt s(*this, "SELECT count(*) FROM sqlite_master");
            if (s.Step()) tables = static_cast<int>(s.Int(0));
        }
        if (userVersion == 0 && tables == 0) {
            Exec(
                "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, "
                "name TEXT NOT NULL, uname TEXT NOT NULL, UNIQUE(parent, uname));"
                "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, uname TEXT NOT NULL, "
                "type INTEGER NOT NULL, data, PRIMARY KEY(key, uname));"
                "INSERT INTO keys(id, parent, name, uname) VALUES"
                " (1, 0, 'HKEY_LOCAL_MACHINE', 'HKEY_LOCAL_MACHINE'),"
                " (2, 0, 'HKEY_CURRENT_USER', 'HKEY_CURRENT_USER'),"
                " (3, 0, 'HKEY_CLASSES_ROOT', 'HKEY_CLASSES_ROOT');");
            Seed();
            Exec("PRAGMA user_version = 1; PRAGMA application_id = 1515341127");
        }
        Exec("COMMIT");
        Checkpoint();
    } catch (...) {
        ExecQuietly("ROLLBACK");
        throw;
    }
    static_assert(kApplicationId == 1515341127);
}

// The machine values a fresh Windows installation would hold and the programs read.
void Store::Seed() {
    const int64_t hklm = RootId(RootKey::LocalMachine);
    const int64_t hkcu = RootId(RootKey::CurrentUser);
    const int64_t hkcr = RootId(RootKey::ClassesRoot);

    int64_t currentVersion =
        EnsurePath(hklm, {"SOFTWARE", "Microsoft", "Windows", "CurrentVersion"});
    PutString(currentVersion, "ProgramFilesDir", "C:\\Program Files");
    // Fonts are registered into this key without creating it, as on Windows,
    // where it always exists.
    EnsurePath(currentVersion, {"Fonts"});

    int64_t shellFolders = EnsurePath(
        hkcu, {"Software", "Microsoft", "Windows", "CurrentVersion", "Explorer", "Shell Folders"});
    bool loginOk = true;
    std::string login = Utf8ToAnsi(LoginName(), &loginOk);
    if (!loginOk || login.find('\\') != std::string::npos) login = "user";
    PutString(shellFolders, "Programs", "C:\\users\\" + login + "\\Start Menu\\Programs");
    PutString(shellFolders, "Fonts", "C:\\windows\\Fonts");

    // File associations only for viewers this machine has; none is better than
    // one that cannot start.
    struct Association {
        const char* extension;
        const char* className;
        const char* program;
    };
    for (const Association& a :
         {Association{".htm", "htmlfile", "xdg-open"}, Association{".chm", "chm.file", "xchm"}}) {
        std::string host = FindInPath(a.program);
        if (host.empty()) continue;
        bool ok = true;
        std::string win = "Z:" + Utf8ToAnsi(host, &ok);
        if (!ok) continue;
        for (char& c : win)
            if (c == '/') c = '\\';
        PutString(EnsurePath(hkcr, {a.extension}), "", a.className);
        PutString(EnsurePath(hkcr, {a.className, "shell", "open", "command"}), "",
                  "\"" + win + "\" \"%1\"");
    }

    int64_t ole = EnsurePath(hklm, {"SOFTWARE", "MICROSOFT", "OLE"});
    PutString(ole, "EnableDCOM", "Y");
}

Store*& CachedStore() {
    static Store* store = nullptr;
    return store;
}

void DropCachedStore() {
    Store*& store = CachedStore();
    if (!store) return;
    if (store->Pid() == getpid()) delete store;
    // A store inherited through fork is the parent's: forget it without closing.
    store = nullptr;
}

// Before a fork the parent closes its idle connection, so the child starts with
// no SQLite state for the file (its lock bookkeeping must not be shared).
void CloseBeforeFork() {
    std::unique_lock lock(StoreMutex(), std::try_to_lock);
    if (!lock.owns_lock()) return;
    Store* store = CachedStore();
    if (store && store->Pid() == getpid() && !store->InTransaction()) DropCachedStore();
}

// At the end of the process the connection is closed, which checkpoints what is
// left in the WAL and removes it when no other program has the store open.
void CloseAtExit() {
    std::lock_guard lock(StoreMutex());
    Store* store = CachedStore();
    if (store && store->Pid() == getpid() && store->InTransaction()) return;
    DropCachedStore();
}

// The store of the current prefix, or nullptr when it cannot be used.
Store* CurrentStore() {
    static std::once_flag once;
    std::call_once(once, [] {
        pthread_atfork(CloseBeforeFork, nullptr, nullptr);
        std::atexit(CloseAtExit);
    });

    std::string path;
    try {
        path = PrefixDir() + "/registry.db";
    } catch (const std::exception& e) {
        ReportOnce("registry.db", e.what());
        return nullptr;
    }
    if (gRegistryFaults && gRegistryFaults->corrupt) {
        ReportOnce(path, kMalformedText);
        return nullptr;
    }
    Store*& store = CachedStore();
    if (store && store->InTransaction() && store->Pid() == getpid())
        return store->Broken() ? nullptr : store;
    // A broken store is looked at again once its file changes (SameFile is false
    // for it), so a repaired or removed file heals without a restart.
    if (store && (store->Pid() != getpid() || store->Path() != path || !store->SameFile()))
        DropCachedStore();
    if (!store) {
        store = new Store(path);
        store->Open();
    }
    return store->Broken() ? nullptr : store;
}

Store& RequireStore() {
    Store* store = CurrentStore();
    if (!store) {
        if (gRegistryFaults && gRegistryFaults->corrupt)
            throw ERegistryException(std::string("registry: ") + kMalformedText);
        throw ERegistryException("registry: the store cannot be used");
    }
    return *store;
}

void CloseCurrentStore() {
    Store* store = CachedStore();
    if (store && store->Pid() == getpid() && store->InTransaction()) return;
    DropCachedStore();
}

void DeferCheckpoints() { ++gDeferrals; }

void ResumeCheckpoints() {
    if (--gDeferrals > 0) return;
    // The run's writes are committed in the WAL: sync them into registry.db now
    // (a reader of another process holding the checkpoint up gets the WAL synced,
    // and the next write or the close copies it). A store inherited through fork
    // is the parent's.
    Store* store = CachedStore();
    if (!store || store->Pid() != getpid() || store->Broken() || store->InTransaction()) return;
    store->Checkpoint();
}

}  // namespace platform::store
