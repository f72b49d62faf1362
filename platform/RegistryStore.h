// The registry's store on SQLite, under the accessor: Registry.cpp builds
// Registry.h on top of it, and RegistryStore.cpp holds the store's own life
// cycle. The store knows only the shared types of RegistryTypes.h, never the
// accessor. Not for other callers: they use Registry.h.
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
// Durability: every write transaction is followed by a checkpoint that copies the
// WAL into registry.db, syncing the WAL before and registry.db after, and the
// connection is closed when the process ends. When a write returns, registry.db
// alone therefore holds every committed value: a copy of it is a whole registry,
// and a lost or damaged WAL loses nothing. The commit itself need not sync the WAL
// (synchronous = NORMAL): the checkpoint right after it does, which saves one sync
// of four per write. A checkpoint that a reader of another process holds up
// syncs the WAL itself, so the commit is on the disk all the same, and is retried
// by the next write and by the close.
//
// A run of many writes in a row (an installation) may put the checkpoints off
// until it ends (ScopedDeferredCheckpoint). Meanwhile a write that returns is
// committed: every program that opens the store reads it, and an end of this
// process loses none; the one checkpoint at the end of the run syncs them all
// into registry.db, which then alone holds every value again. Until then they
// are as safe from a power cut as the files the run copies (which nobody syncs
// either), and the run pays three syncs in all, not three per write.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/RegistryTypes.h"
#include "platform/Text.h"

namespace platform::store {

constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x5A524547;  // "ZREG"
// How long a write waits for another program that holds the store. Once a write
// has given up on a locked store, the next ones wait only briefly: a program that
// writes a dozen values must not freeze for two minutes behind a lock that
// stays. A write that gets through restores the full wait.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kBusyAfterLockMs = 300;
// Windows refuses longer key names; value names are far longer there, but a
// limit keeps a damaged caller from filling the store with one name.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// Names with control characters cannot be written to a REGEDIT4 file or typed
// back; nothing may create them.
inline bool HasControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

inline int64_t RootId(RootKey root) { return static_cast<int64_t>(root) + 1; }

// Held by every accessor call: one store, one thread at a time.
std::recursive_mutex& StoreMutex();

// The user hears about a broken store once per process, not once per value.
void ReportOnce(const std::string& path, const std::string& what);

// What a waiting write calls between its sleeps (SetRegistryWaitHandler).
std::function<void()>& WaitHandler();

// The faults a test asked for (ScopedRegistryFaults), or nullptr.
extern RegistryFaults* gRegistryFaults;

// True while a ScopedDeferredCheckpoint of this process is alive.
bool CheckpointsDeferred();
// A ScopedDeferredCheckpoint begins and ends; the end of the last one copies
// the run's writes into registry.db. Both under StoreMutex.
void DeferCheckpoints();
void ResumeCheckpoints();

inline constexpr const char* kLockedText = "database is locked";
inline constexpr const char* kMalformedText = "database disk image is malformed";

inline std::string Upper(std::string_view ansiName) { return AnsiToUtf8(AnsiUpperCase(ansiName)); }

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
        if ((rc & 0xFF) == SQLITE_BUSY) FLockMet = true;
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
            FLockMet = false;
            if (!CheckpointsDeferred()) Checkpoint();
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

    // Copies the WAL into the database file, both synced. A reader of another
    // process may hold it up: then the WAL is synced here, and the next write or
    // the close copies it.
    void Checkpoint() {
        if (!FDb) return;
        int logFrames = 0, copiedFrames = 0;
        const int rc = sqlite3_wal_checkpoint_v2(FDb, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 &logFrames, &copiedFrames);
        if (rc == SQLITE_OK && copiedFrames >= logFrames) return;
        sqlite3_file* wal = nullptr;
        if (sqlite3_file_control(FDb, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) == SQLITE_OK &&
            wal && wal->pMethods)
            wal->pMethods->xSync(wal, SQLITE_SYNC_NORMAL);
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

    // SQLite's busy handler: waits through the program's clock (tests advance it)
    // until the budget is spent; returns 0 to give up.
    static int BusyHandler(void* self, int count);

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
    bool FLockMet = false;     // the last write gave up on a locked store
    uint32_t FBusyWaited = 0;  // milliseconds waited by the current busy wait
    dev_t FDev = 0;
    ino_t FIno = 0;
    std::map<std::string, sqlite3_stmt*> FStatements;
};

// The store of the current prefix, opened (and created) on first use and kept;
// nullptr when it cannot be used, after telling the user.
Store* CurrentStore();
// The same, or ERegistryException.
Store& RequireStore();
// Closes the store kept for this process, unless a transaction is open.
void CloseCurrentStore();

}  // namespace platform::store
