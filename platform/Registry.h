// The registry: a typed key store in <prefix>/registry.db (SQLite).
//
// Roots: HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT. Key and value
// names compare case-insensitively (Windows-1252 upper case) and keep the case
// first written. Values keep their type: string (REG_SZ), 32-bit integer
// (REG_DWORD), anything else as bytes. The default (unnamed) value of a key has
// the empty name.
//
// TRegistry is an accessor in the manner of the form library's registry class:
// a root, a current key opened relative to the previous one, typed reads that
// fail on a missing value or the other type, and writes. Names and string values
// cross this interface as Windows-1252 and are stored as UTF-8.
//
// Two processes may use the store at once: WAL journal, a busy timeout, one
// transaction per write. Every write transaction is checkpointed into registry.db
// (at the latest when a ScopedDeferredCheckpoint ends) and the connection is
// closed at the end of the process, so registry.db alone holds every committed
// value. A corrupt or unreadable database makes reads fail
// (so callers take their defaults) and writes fail, with one line on standard
// error per process, never a crash. Tools that must not mistake a damaged store
// for an empty key use ListKeyNames, ListValues, RegistrySnapshot and
// CheckRegistry, which report the failure.
//
// Key and value names with control characters (bytes below 0x20, and 0x7F) are
// refused by every write: such a name could be neither exported nor typed.
//
// A new store is seeded with the machine values the programs read: ProgramFilesDir,
// the (empty) Fonts key below it, the Shell Folders "Programs" and "Fonts", the
// .htm and .chm associations (only when a viewer exists on this machine: xdg-open,
// xchm, found in PATH) and OLE EnableDCOM = "Y".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RegistryTypes.h"
#include "platform/Status.h"

namespace platform {

// "HKEY_LOCAL_MACHINE" / "HKLM" and so on, case-insensitive; nullopt otherwise.
std::optional<RootKey> ParseRootKey(std::string_view name);
const char* RootKeyName(RootKey root);

enum class RegAccess { Read, ReadWrite };

class TRegistry {
  public:
    explicit TRegistry(RootKey root = RootKey::CurrentUser,
                       RegAccess access = RegAccess::ReadWrite);
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    RootKey RootKey_() const { return FRoot; }
    // Changing the root closes the current key.
    void SetRootKey(RootKey root);
    RegAccess Access() const { return FAccess; }
    // The path of the current key below the root ("SOFTWARE\CrossWord Zemble"), in
    // the case the names were first written, or empty at the root.
    const std::string& CurrentPath() const { return FCurrentPath; }

    // Opens a key relative to the current one (a leading backslash: relative to the
    // root); empty parts of the path are skipped. With canCreate the missing keys
    // are created, in one transaction (needs ReadWrite access). False when the key
    // does not exist and may not be created, or on any error.
    bool OpenKey(std::string_view key, bool canCreate);
    bool OpenKeyReadOnly(std::string_view key);
    // Back to the root. With no key open, every operation works on the root
    // itself, as the form library's accessor does.
    void CloseKey();

    bool KeyExists(std::string_view key);
    bool ValueExists(std::string_view name);
    // Creates the key path (relative as in OpenKey) without opening it; true when
    // it exists afterwards.
    bool CreateKey(std::string_view key);
    // Deletes a key with its subkeys and values. False when it does not exist, is
    // a root, or the access is read-only.
    bool DeleteKey(std::string_view key);
    bool DeleteValue(std::string_view name);

    // RegDataType::None when the value is missing or the store cannot be read.
    RegDataType GetDataType(std::string_view name);
    // Subkeys sorted without regard to case; values in the order first written.
    std::vector<std::string> GetKeyNames();
    std::vector<std::string> GetValueNames();

    // Typed reads: throw ERegistryException when the value is missing, has another
    // type, or the store cannot be read.
    std::string ReadString(std::string_view name);
    int32_t ReadInteger(std::string_view name);
    std::string ReadBinary(std::string_view name);
    // One value with its type; nullopt when missing; throws when the store cannot
    // be read.
    std::optional<RegValue> GetValue(std::string_view name);
    // Writes replace the value and its type; a new value keeps the name's case as
    // given, an existing one keeps its first case. Throw ERegistryException on
    // failure (read-only access, the key deleted meanwhile, database error).
    void WriteString(std::string_view name, std::string_view value);
    void WriteInteger(std::string_view name, int32_t value);
    void WriteBinary(std::string_view name, std::string_view bytes);

    // Every value of the current key with its type (for export); empty on error.
    std::vector<RegValue> ReadValues();

    // GetKeyNames and ReadValues for tools: they throw ERegistryException when the
    // store cannot be read or the key is gone, instead of answering "empty".
    std::vector<std::string> ListKeyNames();
    std::vector<RegValue> ListValues();

  private:
    int64_t CurrentId() const;
    bool Resolve(std::string_view key, bool create, int64_t& id, std::string& path);
    void Put(std::string_view name, RegDataType type, int32_t integer, std::string_view bytes);

    RootKey FRoot;
    RegAccess FAccess;
    std::string FCurrentPath;
    bool FKeyOpen = false;
    int64_t FKeyId = -1;
};

// Runs fn inside one write transaction of the store (for tools that must write a
// whole file or nothing); accessors used inside fn join it. Fails, with nothing
// of fn written, when the store cannot be used, fn throws, or the commit fails;
// the message is the reason. Nested calls become savepoints of the outer
// transaction.
Status RegistryTransaction(const std::function<void()>& fn);

// Runs fn inside one read transaction: everything fn reads is one consistent
// picture while other programs write. Fails with the reason when the store
// cannot be used or fn throws.
Status RegistrySnapshot(const std::function<void()>& fn);

// SQLite's quick check of the whole store: success when it is sound, else a
// failure with the message a tool shows (also reported once on standard error).
Status CheckRegistry();

// Fault injection for tests: RegistryFaults (RegistryTypes.h) says what fails.
// A ScopedRegistryFaults installs them for its lifetime, then puts back what was
// installed before (FileFaults.h shows how a test uses it).
class ScopedRegistryFaults {
  public:
    explicit ScopedRegistryFaults(RegistryFaults& faults);
    ~ScopedRegistryFaults() { Remove(); }
    ScopedRegistryFaults(const ScopedRegistryFaults&) = delete;
    ScopedRegistryFaults& operator=(const ScopedRegistryFaults&) = delete;
    // Ends the faults before the end of the scope; once is enough.
    void Remove();

  private:
    RegistryFaults* FPrevious = nullptr;
    bool FInstalled = false;
};

// For a run of many writes in a row (an installation): while one is alive, the
// checkpoint after each write waits. A write that returns is committed all the
// same (every program reads it, an end of the process loses nothing); when the
// last one ends, one checkpoint syncs the run's writes into registry.db, which
// then alone holds all again. Until then a power cut may take the run's values
// with the run's files, which are not synced either. Three syncs in all in place
// of three per write. Nests.
class ScopedDeferredCheckpoint {
  public:
    ScopedDeferredCheckpoint();
    ~ScopedDeferredCheckpoint();
    ScopedDeferredCheckpoint(const ScopedDeferredCheckpoint&) = delete;
    ScopedDeferredCheckpoint& operator=(const ScopedDeferredCheckpoint&) = delete;
};

// While a write waits for a store that another program holds (up to the busy
// timeout), handler is called every few milliseconds, so that a window can keep
// painting; nullptr removes it. It must not use the registry.
void SetRegistryWaitHandler(std::function<void()> handler);

// Closes this process's connection now (it is also closed at exit): the WAL is
// checkpointed into registry.db and removed when no other program uses it.
void CloseRegistry();

}  // namespace platform
