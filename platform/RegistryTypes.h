// The registry's own types, shared by the accessor (Registry.h) and the store
// under it (RegistryStore.h), so that the store needs nothing of the accessor:
// Registry.h includes the store's header in its implementation only, and the
// store includes this one.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

enum class RootKey { LocalMachine, CurrentUser, ClassesRoot };

enum class RegDataType { None = 0, String = 1, Binary = 3, Integer = 4 };

struct RegValue {
    std::string name;  // Windows-1252, case as first written
    RegDataType type = RegDataType::None;
    std::string data;  // string values: Windows-1252 text; integers: decimal; binary: raw bytes
    int32_t integer = 0;
};

// Raised by the typed reads and by writes, as the form library's accessor does.
class ERegistryException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Fault injection for tests. locked: another program holds the store locked
// longer than the busy timeout, so every write fails at once with SQLite's
// "database is locked" (reads go on, as WAL readers do). corrupt: the store reads
// as "database disk image is malformed": readers take their defaults, writers
// fail, CheckRegistry reports it; the file itself is not touched. Registry.h's
// ScopedRegistryFaults installs them for a scope.
struct RegistryFaults {
    bool locked = false;
    bool corrupt = false;
};

}  // namespace platform
