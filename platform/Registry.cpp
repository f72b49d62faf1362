// The registry store on SQLite.
//
// Schema (user_version 1, application_id kApplicationId):
//
//   keys(id, parent, name, uname)      one row per key; the three roots have the
//                                      fixed ids 1, 2, 3 and parent 0
//   vals(key, name, uname, type, data) one row per value; type is RegDataType
//
// name keeps the case first written (UTF-8), uname is the UTF-8 of its
// Windows-1252 upper case and carries the uniqueness, so look-ups ignore case.
// String values are UTF-8 text, integers SQLite integers, binary values blobs.
//
// One connection per process and database file is kept open and shared by every
// accessor; it is reopened when the prefix changes, when the file is replaced and
// after a fork (SQLite connections must not cross a fork, so the parent closes an
// idle connection before forking and a child never touches an inherited one).
// Every write is one IMMEDIATE transaction (or a savepoint inside a caller's
// RegistryTransaction), so two programs writing at once wait for each other
// through the busy timeout instead of failing.
//
// Durability: commits are synchronous (synchronous = FULL), every write
// transaction is followed by a checkpoint that copies the WAL into registry.db and
// truncates it, and the connection is closed when the process ends. registry.db
// alone therefore holds every committed value: a copy of it is a whole registry,
// and a lost or damaged WAL loses nothing. A checkpoint that a reader of another
// process holds up is retried by the next write and by the close.
#include "platform/Registry.h"

#include <pthread.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/Prefix.h"
#include "platform/Text.h"

namespace platform {

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x5A524547;  // "ZREG"
constexpr int kBusyTimeoutMs = 10000;
// Windows refuses longer key names; value names are far longer there, but a
// limit keeps a damaged caller from filling the store with one name.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// Names with control characters cannot be written to a REGEDIT4 file or typed
// back; nothing may create them.
bool HasControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

int64_t RootId(RootKey root) { return static_cast<int64_t>(root) + 1; }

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

RegistryFaults* gRegistryFaults = nullptr;

constexpr const char* kLockedText = "database is locked";
constexpr const char* kMalformedText = "database disk image is malformed";

std::string Upper(std::string_view ansiName) { return AnsiToUtf8(AnsiUpperCase(ansiName)); }

class Store;

// A prepared statement from the store's cache, reset and unbound when it goes
// out of scope.
class Stmt {
  public:
    Stmt(Store& store, const char* sql);
    ~Stmt() {
        sqlite3_reset(FStmt);
        sqlite3_clear_bindings(FStmt);
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Bind(int index, int64_t value);
    Stmt& Bind(int index, std::string_view text);
    Stmt& BindBlob(int index, std::string_view bytes);
    // True while there is a row; throws on an error.
    bool Step();
    void Run() {
        while (Step()) {
        }
    }
    int64_t Int(int column) { return sqlite3_column_int64(FStmt, column); }
    std::string Text(int column) {
        const void* p = sqlite3_column_blob(FStmt, column);
        int n = sqlite3_column_bytes(FStmt, column);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }
    int ColumnType(int column) { return sqlite3_column_type(FStmt, column); }

  private:
    Store& FStore;
    sqlite3_stmt* FStmt;
};

class Store {
  public:
    Store(std::string path) : FPath(std::move(path)), FPid(getpid()) {}
    ~Store() {
        // A connection inherited through fork belongs to the parent: leave it.
        if (FPid != getpid()) return;
        for (auto& [sql, stmt] : FStatements) sqlite3_finalize(stmt);
        if (FDb) sqlite3_close(FDb);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& Path() const { return FPath; }
    pid_t Pid() const { return FPid; }
    bool Broken() const { return FBroken; }
    bool InTransaction() const { return FDb && !sqlite3_get_autocommit(FDb); }
    int64_t Changes() const { return sqlite3_changes64(FDb); }

    // Opens (creating and seeding a new store); false when the file is not a
    // usable registry, after reporting it.
    bool Open();
    // True when the file on disk is still the one this connection opened.
    bool SameFile() const {
        struct stat st {};
        if (stat(FPath.c_str(), &st) != 0) return false;
        return st.st_dev == FDev && st.st_ino == FIno;
    }

    sqlite3_stmt* Prepare(const char* sql) {
        auto it = FStatements.find(sql);
        if (it != FStatements.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        Check(sqlite3_prepare_v3(FDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr));
        FStatements.emplace(sql, stmt);
        return stmt;
    }

    // Reports a database failure and raises it to the accessor.
    [[noreturn]] void Fail(int rc) {
        std::string what = FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(rc);
        ReportOnce(FPath, what);
        throw ERegistryException("registry: " + what);
    }
    [[noreturn]] void Fail(const std::string& what) {
        ReportOnce(FPath, what);
        throw ERegistryException("registry: " + what);
    }
    void Check(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc);
    }
    void Exec(const char* sql) { Check(sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr)); }
    void ExecQuietly(const char* sql) { sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr); }

    // Runs fn as one write: its own IMMEDIATE transaction, or a savepoint inside a
    // transaction already open, so a failing write leaves nothing behind.
    template <class Fn>
    void Write(Fn&& fn) {
        if (gRegistryFaults && gRegistryFaults->locked) Fail(std::string(kLockedText));
        if (!InTransaction()) {
            Exec("BEGIN IMMEDIATE");
            try {
                fn();
                Exec("COMMIT");
            } catch (...) {
                ExecQuietly("ROLLBACK");
                throw;
            }
            Checkpoint();
        } else {
            Exec("SAVEPOINT write");
            try {
                fn();
                Exec("RELEASE write");
            } catch (...) {
                ExecQuietly("ROLLBACK TO write");
                ExecQuietly("RELEASE write");
                throw;
            }
        }
    }

    // Runs fn in one read transaction: every statement inside sees one snapshot,
    // even while another program writes. Inside a transaction already open, fn
    // just runs.
    template <class Fn>
    void Read(Fn&& fn) {
        if (InTransaction()) {
            fn();
            return;
        }
        Exec("BEGIN");
        try {
            fn();
        } catch (...) {
            ExecQuietly("ROLLBACK");
            throw;
        }
        Exec("COMMIT");
    }

    // Copies the WAL into the database file and empties it. A reader of another
    // process may hold it up: then the next write or the close does it.
    void Checkpoint() {
        if (FDb)
            sqlite3_wal_checkpoint_v2(FDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    // SQLite's own check of the file: empty when sound, else what is wrong.
    std::string QuickCheck() {
        std::string problems;
        Stmt s(*this, "PRAGMA quick_check");
        while (s.Step()) {
            std::string line = s.Text(0);
            if (line == "ok") continue;
            if (!problems.empty()) problems += "; ";
            problems += line;
        }
        return problems;
    }

    // The id of the child key called name (case-insensitively), with its stored name.
    std::optional<std::pair<int64_t, std::string>> FindChild(int64_t parent,
                                                             std::string_view name) {
        Stmt s(*this, "SELECT id, name FROM keys WHERE parent = ? AND uname = ?");
        s.Bind(1, parent).Bind(2, Upper(name));
        if (!s.Step()) return std::nullopt;
        return std::make_pair(s.Int(0), s.Text(1));
    }
    std::pair<int64_t, std::string> CreateChild(int64_t parent, std::string_view name) {
        if (auto found = FindChild(parent, name)) return *found;
        if (HasControlCharacter(name))
            throw ERegistryException("registry: a key name may not hold control characters");
        if (!KeyIdExists(parent)) throw ERegistryException("registry: the parent key was deleted");
        Stmt s(*this, "INSERT INTO keys(parent, name, uname) VALUES(?, ?, ?)");
        s.Bind(1, parent).Bind(2, AnsiToUtf8(name)).Bind(3, Upper(name)).Run();
        return {sqlite3_last_insert_rowid(FDb), AnsiToUtf8(name)};
    }
    bool KeyIdExists(int64_t id) {
        Stmt s(*this, "SELECT 1 FROM keys WHERE id = ?");
        s.Bind(1, id);
        return s.Step();
    }
    void PutValue(int64_t key, std::string_view name, RegDataType type, int32_t integer,
                  std::string_view bytes) {
        if (!KeyIdExists(key)) throw ERegistryException("registry: the key was deleted");
        Stmt s(*this,
               "INSERT INTO vals(key, name, uname, type, data) VALUES(?, ?, ?, ?, ?) "
               "ON CONFLICT(key, uname) DO UPDATE SET type = excluded.type, data = excluded.data");
        s.Bind(1, key).Bind(2, AnsiToUtf8(name)).Bind(3, Upper(name));
        s.Bind(4, static_cast<int64_t>(type));
        if (type == RegDataType::Integer)
            s.Bind(5, static_cast<int64_t>(integer));
        else if (type == RegDataType::String)
            s.Bind(5, AnsiToUtf8(bytes));
        else
            s.BindBlob(5, bytes);
        s.Run();
    }

  private:
    void CreateSchemaAndSeed();
    void Seed();
    int64_t EnsurePath(int64_t id, std::initializer_list<const char*> names) {
        for (const char* name : names) id = CreateChild(id, name).first;
        return id;
    }
    void PutString(int64_t key, std::string_view name, std::string_view value) {
        PutValue(key, name, RegDataType::String, 0, value);
    }

    std::string FPath;
    pid_t FPid;
    sqlite3* FDb = nullptr;
    bool FBroken = false;
    dev_t FDev = 0;
    ino_t FIno = 0;
    std::map<std::string, sqlite3_stmt*> FStatements;
};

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

bool Store::Open() {
    try {
        int rc = sqlite3_open_v2(FPath.c_str(), &FDb,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) Fail(rc);
        sqlite3_extended_result_codes(FDb, 1);
        Check(sqlite3_busy_timeout(FDb, kBusyTimeoutMs));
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
        // A commit reported is a commit kept, power cut included.
        Exec("PRAGMA synchronous = FULL");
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

// Splits a key path at backslashes; empty parts (doubled or trailing
// backslashes) are skipped. False when a name is too long.
bool SplitKeyPath(std::string_view path, std::vector<std::string_view>& parts) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) {
            if (end - start > kMaxKeyNameLength) return false;
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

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
    return "";
}

TRegistry::TRegistry(RootKey root, RegAccess access) : FRoot(root), FAccess(access) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(RootKey root) {
    CloseKey();
    FRoot = root;
}

void TRegistry::CloseKey() {
    FKeyOpen = false;
    FKeyId = -1;
    FCurrentPath.clear();
}

int64_t TRegistry::CurrentId() const { return FKeyOpen ? FKeyId : RootId(FRoot); }

bool TRegistry::Resolve(std::string_view key, bool create, int64_t& id, std::string& path) {
    std::vector<std::string_view> parts;
    if (!SplitKeyPath(key, parts)) return false;
    const bool fromRoot = !key.empty() && key[0] == '\\';
    id = fromRoot ? RootId(FRoot) : CurrentId();
    path = fromRoot ? std::string() : FCurrentPath;
    try {
        std::lock_guard lock(StoreMutex());
        Store* store = CurrentStore();
        if (!store) return false;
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
                path += Utf8ToAnsi(child->second);
            }
            return true;
        };
        const int64_t startId = id;
        const std::string startPath = path;
        if (walk(false)) return true;
        if (!create || FAccess != RegAccess::ReadWrite) return false;
        bool created = false;
        store->Write([&] {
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
    if (id <= 3) return false;  // a root stays
    try {
        std::lock_guard lock(StoreMutex());
        Store& store = RequireStore();
        store.Write([&] {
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
            Stmt s(store, "DELETE FROM vals WHERE key = ? AND uname = ?");
            s.Bind(1, CurrentId()).Bind(2, Upper(name)).Run();
            deleted = store.Changes() > 0;
        });
        return deleted;
    } catch (const ERegistryException&) {
        return false;
    }
}

std::optional<RegValue> TRegistry::GetValue(std::string_view name) {
    std::lock_guard lock(StoreMutex());
    Store* store = CurrentStore();
    if (!store) throw ERegistryException("registry: the store cannot be used");
    Stmt s(*store, "SELECT name, type, data FROM vals WHERE key = ? AND uname = ?");
    s.Bind(1, CurrentId()).Bind(2, Upper(name));
    if (!s.Step()) return std::nullopt;
    RegValue v;
    v.name = Utf8ToAnsi(s.Text(0));
    v.type = static_cast<RegDataType>(s.Int(1));
    if (v.type == RegDataType::Integer) {
        v.integer = static_cast<int32_t>(s.Int(2));
        v.data = std::to_string(v.integer);
    } else if (v.type == RegDataType::String) {
        v.data = Utf8ToAnsi(s.Text(2));
    } else {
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

bool RegistryTransaction(const std::function<void()>& fn, std::string* error) {
    std::lock_guard lock(StoreMutex());
    try {
        RequireStore().Write(fn);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    } catch (...) {
        if (error) *error = "registry: the write failed";
        return false;
    }
}

bool RegistrySnapshot(const std::function<void()>& fn, std::string* error) {
    std::lock_guard lock(StoreMutex());
    try {
        RequireStore().Read(fn);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    } catch (...) {
        if (error) *error = "registry: the read failed";
        return false;
    }
}

std::string CheckRegistry() {
    std::lock_guard lock(StoreMutex());
    try {
        Store& store = RequireStore();
        std::string problems = store.QuickCheck();
        if (!problems.empty()) {
            ReportOnce(store.Path(), "damaged: " + problems);
            return "registry: the store is damaged: " + problems;
        }
        return {};
    } catch (const ERegistryException& e) {
        return e.what();
    }
}

void SetRegistryFaults(RegistryFaults* faults) {
    std::lock_guard lock(StoreMutex());
    gRegistryFaults = faults;
}

void CloseRegistry() {
    std::lock_guard lock(StoreMutex());
    Store* store = CachedStore();
    if (store && store->Pid() == getpid() && store->InTransaction()) return;
    DropCachedStore();
}

}  // namespace platform
