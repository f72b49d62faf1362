// What the reg verbs share: the messages, the failure type, text conversion at
// the command line, key names and the option parser.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace regtool {

inline constexpr const char* kDone = "The operation completed successfully.\n";
inline constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.\n";

// A failure with its message; RunReg prints it and exits with 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Upper(std::string s);
std::string SyntaxError(const std::string& verb, const std::string& why);

// UTF-8 from the command line or a file to Windows-1252, refusing what the store
// cannot hold instead of storing '?'.
std::string ToAnsi(const std::string& utf8, const std::string& what);
std::string ToUtf8(std::string_view ansi);

// Bytes below 0x20 and 0x7F: no name may hold them (the store refuses them too).
bool HasControlCharacter(std::string_view ansi);
// A name for messages and comments: UTF-8, control characters as \xNN.
std::string Printable(std::string_view ansi);
// Throws UsageError when a key or value name that is about to be written holds a
// control character; what is "key name" or "value name".
void RequireWritableName(std::string_view ansi, const std::string& what);

struct KeyName {
    platform::RootKey root = platform::RootKey::LocalMachine;
    std::string path;  // Windows-1252, below the root, without leading backslash
    std::string Full() const;
};
KeyName ParseKey(const std::string& text);

// Options of one command: which were given and the words they took.
struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> v, t, d;
    bool ve = false, va = false, s = false, f = false, y = false;
};
// args[0] is the verb; allowed lists the option names the verb takes ("v ve s").
Options ParseOptions(const std::string& verb, const std::vector<std::string>& args,
                     const std::string& allowed);

std::string TypeName(platform::RegDataType type);
std::string HexBytes(std::string_view bytes, bool upper, const char* separator);
int HexDigit(char c);

// Throws UsageError when the store cannot be used or fails SQLite's check: a
// damaged store is reported, never read as a smaller one or written further.
void RequireSoundStore();

// The verbs; each returns the exit status and throws UsageError for bad input.
int Query(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Delete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace regtool
