#include "tools/reg/RegTool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace regtool {

namespace {

using platform::RegDataType;
using platform::RegValue;
using platform::RootKey;
using platform::TRegistry;

constexpr const char* kDone = "The operation completed successfully.\n";
constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.\n";

// A failure with its message; RunReg prints it and exits with 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string SyntaxError(const std::string& verb, const std::string& why) {
    return "ERROR: Invalid syntax: " + why + ".\nType \"REG " + Upper(verb) + " /?\" for usage.";
}

// UTF-8 from the command line or a file to Windows-1252, refusing what the store
// cannot hold instead of storing '?'.
std::string ToAnsi(const std::string& utf8, const std::string& what) {
    bool ok = true;
    std::string ansi = platform::Utf8ToAnsi(utf8, &ok);
    if (!ok)
        throw UsageError("ERROR: " + what + " \"" + utf8 +
                         "\" holds characters the registry cannot store (Windows-1252 only).");
    return ansi;
}

std::string ToUtf8(std::string_view ansi) { return platform::AnsiToUtf8(ansi); }

struct KeyName {
    RootKey root = RootKey::LocalMachine;
    std::string path;  // Windows-1252, below the root, without leading backslash
    std::string Full() const {
        std::string full = platform::RootKeyName(root);
        if (!path.empty()) full += "\\" + path;
        return full;
    }
};

KeyName ParseKey(const std::string& text) {
    if (text.rfind("\\\\", 0) == 0)
        throw UsageError("ERROR: Remote registries are not supported; give a local key.");
    size_t slash = text.find('\\');
    std::string rootText = text.substr(0, slash);
    std::optional<RootKey> root = platform::ParseRootKey(rootText);
    if (!root)
        throw UsageError("ERROR: Invalid key name \"" + text +
                         "\": the key must start with HKLM, HKCU or HKCR (or their long names).");
    KeyName key;
    key.root = *root;
    if (slash != std::string::npos) {
        std::string rest = ToAnsi(text.substr(slash + 1), "The key name");
        // Doubled and trailing backslashes name the same key.
        std::string clean;
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == '\\' && (clean.empty() || clean.back() == '\\')) continue;
            clean += rest[i];
        }
        while (!clean.empty() && clean.back() == '\\') clean.pop_back();
        key.path = clean;
    }
    return key;
}

// Options of one command: which were given and the words they took.
struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> v, t, d;
    bool ve = false, va = false, s = false, f = false, y = false;
};

Options ParseOptions(const std::string& verb, const std::vector<std::string>& args,
                     const std::string& allowed) {
    Options o;
    auto allowedHas = [&](const std::string& name) {
        return (" " + allowed + " ").find(" " + name + " ") != std::string::npos;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.empty()) {
            o.positional.push_back(a);
            continue;
        }
        std::string name = a.size() >= 2 ? Upper(a.substr(1)) : std::string();
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Host paths start with '/' too: a word is an option only when it names one.
        const bool known =
            std::string(" v ve va s t d f y ").find(" " + lower + " ") != std::string::npos;
        if ((a.size() >= 2 && a[0] == '-') || (a[0] == '/' && known)) {
            if (!allowedHas(lower)) throw UsageError(SyntaxError(verb, "unknown option " + a));
            auto takeWord = [&](std::optional<std::string>& slot) {
                if (slot) throw UsageError(SyntaxError(verb, a + " given twice"));
                if (i + 1 >= args.size()) throw UsageError(SyntaxError(verb, a + " needs a value"));
                slot = args[++i];
            };
            auto takeFlag = [&](bool& flag) {
                if (flag) throw UsageError(SyntaxError(verb, a + " given twice"));
                flag = true;
            };
            if (name == "V")
                takeWord(o.v);
            else if (name == "T")
                takeWord(o.t);
            else if (name == "D")
                takeWord(o.d);
            else if (name == "VE")
                takeFlag(o.ve);
            else if (name == "VA")
                takeFlag(o.va);
            else if (name == "S")
                takeFlag(o.s);
            else if (name == "F")
                takeFlag(o.f);
            else if (name == "Y")
                takeFlag(o.y);
        } else {
            o.positional.push_back(a);
        }
    }
    if (o.v && o.ve) throw UsageError(SyntaxError(verb, "/v and /ve exclude each other"));
    if (o.va && (o.v || o.ve)) throw UsageError(SyntaxError(verb, "/va excludes /v and /ve"));
    return o;
}

std::string TypeName(RegDataType type) {
    switch (type) {
        case RegDataType::String:
            return "REG_SZ";
        case RegDataType::Integer:
            return "REG_DWORD";
        default:
            return "REG_BINARY";
    }
}

std::string HexBytes(std::string_view bytes, bool upper, const char* separator) {
    static const char* lowerDigits = "0123456789abcdef";
    static const char* upperDigits = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lowerDigits;
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) s += separator;
        auto b = static_cast<unsigned char>(bytes[i]);
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::string ValueLine(const RegValue& v) {
    std::string data;
    if (v.type == RegDataType::String) {
        data = ToUtf8(v.data);
    } else if (v.type == RegDataType::Integer) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%x", static_cast<uint32_t>(v.integer));
        data = buf;
    } else {
        data = HexBytes(v.data, true, "");
    }
    std::string name = v.name.empty() ? "(Default)" : ToUtf8(v.name);
    return "    " + name + "    " + TypeName(v.type) + "    " + data + "\n";
}

// Opens a key of the store from its root; false when it does not exist.
bool OpenExisting(TRegistry& reg, const KeyName& key) {
    return reg.OpenKey("\\" + key.path, false);
}

int Query(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("query", args, "v ve s");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("query", "give one key"));
    KeyName key = ParseKey(o.positional[0]);
    TRegistry reg(key.root, platform::RegAccess::Read);
    if (!OpenExisting(reg, key)) {
        err << kNotFound;
        return 1;
    }
    const bool oneValue = o.v || o.ve;
    const std::string valueName = o.v ? ToAnsi(*o.v, "The value name") : std::string();

    if (!o.s) {
        out << "\n" << platform::RootKeyName(key.root);
        if (!reg.CurrentPath().empty()) out << "\\" << ToUtf8(reg.CurrentPath());
        out << "\n";
        if (oneValue) {
            std::optional<RegValue> v = reg.GetValue(valueName);
            if (!v) {
                err << kNotFound;
                return 1;
            }
            out << ValueLine(*v) << "\n";
            return 0;
        }
        std::vector<RegValue> values = reg.ReadValues();
        for (const RegValue& v : values) out << ValueLine(v);
        if (!values.empty()) out << "\n";
        for (const std::string& sub : reg.GetKeyNames()) {
            out << platform::RootKeyName(key.root) << "\\";
            if (!reg.CurrentPath().empty()) out << ToUtf8(reg.CurrentPath()) << "\\";
            out << ToUtf8(sub) << "\n";
        }
        return 0;
    }

    // /s: the key and every key below it, depth first in name order.
    size_t matches = 0;
    std::vector<std::string> stack{reg.CurrentPath()};
    bool first = true;
    while (!stack.empty()) {
        std::string path = stack.back();
        stack.pop_back();
        TRegistry sub(key.root, platform::RegAccess::Read);
        if (!sub.OpenKey("\\" + path, false)) continue;  // deleted meanwhile
        std::string full = platform::RootKeyName(key.root);
        if (!path.empty()) full += "\\" + path;
        if (oneValue) {
            if (std::optional<RegValue> v = sub.GetValue(valueName)) {
                out << "\n" << ToUtf8(full) << "\n" << ValueLine(*v);
                ++matches;
            }
        } else {
            if (!first) ++matches;
            out << "\n" << ToUtf8(full) << "\n";
            for (const RegValue& v : sub.ReadValues()) {
                out << ValueLine(v);
                ++matches;
            }
        }
        first = false;
        std::vector<std::string> children = sub.GetKeyNames();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(path.empty() ? *it : path + "\\" + *it);
    }
    out << "\nEnd of search: " << matches << " match(es) found.\n";
    return 0;
}

// REG_DWORD data: decimal or 0x hexadecimal, 0 to 4294967295.
std::optional<uint32_t> ParseDword(const std::string& text) {
    std::string digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    }
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("add", args, "v ve t d f");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("add", "give one key"));
    KeyName key = ParseKey(o.positional[0]);

    const bool writesValue = o.v || o.ve || o.t || o.d;
    const std::string name = o.v ? ToAnsi(*o.v, "The value name") : std::string();
    RegDataType type = RegDataType::String;
    if (o.t) {
        std::string t = Upper(*o.t);
        if (t == "REG_SZ")
            type = RegDataType::String;
        else if (t == "REG_DWORD")
            type = RegDataType::Integer;
        else if (t == "REG_BINARY")
            type = RegDataType::Binary;
        else
            throw UsageError("ERROR: Invalid type \"" + *o.t +
                             "\"; this registry stores REG_SZ, REG_DWORD and REG_BINARY.");
    }
    std::string data;
    int32_t integer = 0;
    if (type == RegDataType::String) {
        data = o.d ? ToAnsi(*o.d, "The data") : std::string();
    } else if (type == RegDataType::Integer) {
        if (o.d) {
            std::optional<uint32_t> n = ParseDword(*o.d);
            if (!n)
                throw UsageError("ERROR: Invalid REG_DWORD data \"" + *o.d +
                                 "\": give a number from 0 to 4294967295 (decimal or 0x hex).");
            integer = static_cast<int32_t>(*n);
        }
    } else if (o.d) {
        const std::string& hex = *o.d;
        if (hex.size() % 2 != 0)
            throw UsageError("ERROR: Invalid REG_BINARY data: give an even number of hex digits.");
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                throw UsageError("ERROR: Invalid REG_BINARY data: only hex digits are allowed.");
            data += static_cast<char>(hi * 16 + lo);
        }
    }

    bool exists = false;
    bool ok = platform::RegistryTransaction([&] {
        TRegistry reg(key.root);
        if (!reg.OpenKey("\\" + key.path, true))
            throw platform::ERegistryException("the key cannot be created");
        if (!writesValue) return;
        if (reg.ValueExists(name) && !o.f) {
            exists = true;
            throw platform::ERegistryException("exists");
        }
        if (type == RegDataType::String)
            reg.WriteString(name, data);
        else if (type == RegDataType::Integer)
            reg.WriteInteger(name, integer);
        else
            reg.WriteBinary(name, data);
    });
    if (exists) {
        err << "ERROR: The value " << (name.empty() ? "(Default)" : "\"" + ToUtf8(name) + "\"")
            << " of " << ToUtf8(key.Full()) << " exists already; pass /f to overwrite it.\n";
        return 1;
    }
    if (!ok) {
        err << "ERROR: The registry could not be written; nothing was changed.\n";
        return 1;
    }
    out << kDone;
    return 0;
}

int Delete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("delete", args, "v ve va f");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("delete", "give one key"));
    KeyName key = ParseKey(o.positional[0]);
    const std::string name = o.v ? ToAnsi(*o.v, "The value name") : std::string();
    if (!o.f) {
        err << "ERROR: reg delete would ask for confirmation, which cannot be given here; pass /f "
               "to delete.\n";
        return 1;
    }
    if (!o.v && !o.ve && !o.va && key.path.empty()) {
        err << "ERROR: A root key cannot be deleted.\n";
        return 1;
    }
    bool missing = false;
    bool ok = platform::RegistryTransaction([&] {
        TRegistry reg(key.root);
        if (!OpenExisting(reg, key)) {
            missing = true;
            throw platform::ERegistryException("missing");
        }
        if (o.v || o.ve) {
            if (!reg.DeleteValue(name)) {
                missing = !reg.ValueExists(name);
                throw platform::ERegistryException("cannot delete");
            }
        } else if (o.va) {
            for (const std::string& value : reg.GetValueNames())
                if (!reg.DeleteValue(value)) throw platform::ERegistryException("cannot delete");
        } else {
            reg.CloseKey();
            if (!reg.DeleteKey("\\" + key.path))
                throw platform::ERegistryException("cannot delete");
        }
    });
    if (missing) {
        err << kNotFound;
        return 1;
    }
    if (!ok) {
        err << "ERROR: The registry could not be written; nothing was changed.\n";
        return 1;
    }
    out << kDone;
    return 0;
}

// ---- REGEDIT4 files -------------------------------------------------------

std::string Escape(std::string_view ansi) {
    std::string s;
    for (char c : ansi) {
        if (c == '\\' || c == '"') s += '\\';
        s += c;
    }
    return ToUtf8(s);
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// hex: data in lines of at most about 80 characters, as the Windows editor writes.
std::string HexData(const std::string& prefix, std::string_view bytes) {
    std::string s = prefix;
    size_t lineLength = s.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string byte = HexBytes(bytes.substr(i, 1), false, "");
        if (i > 0) {
            s += ',';
            ++lineLength;
            if (lineLength + 3 > 78) {
                s += "\\\n  ";
                lineLength = 2;
            }
        }
        s += byte;
        lineLength += 2;
    }
    return s;
}

std::string ExportValue(const RegValue& v) {
    if (HasLineBreakOrNul(v.name))
        throw UsageError("ERROR: A value name holds a line break and cannot be exported.");
    std::string line = v.name.empty() ? "@=" : "\"" + Escape(v.name) + "\"=";
    if (v.type == RegDataType::Integer) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<uint32_t>(v.integer));
        line += buf;
    } else if (v.type == RegDataType::String) {
        if (HasLineBreakOrNul(v.data))
            line = HexData(line + "hex(1):", v.data + std::string(1, '\0'));
        else
            line += "\"" + Escape(v.data) + "\"";
    } else {
        line = HexData(line + "hex:", v.data);
    }
    return line + "\n";
}

// Writes a file whole or not at all: a temporary file beside it, then a rename.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& why) {
    std::string temp = path + ".tmp-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    fchmod(fd, 0644);
    if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("export", args, "y");
    if (o.positional.size() != 2) throw UsageError(SyntaxError("export", "give a key and a file"));
    KeyName key = ParseKey(o.positional[0]);
    const std::string& file = o.positional[1];
    struct stat st {};
    if (!o.y && lstat(file.c_str(), &st) == 0) {
        err << "ERROR: The file " << file << " exists; pass /y to overwrite it.\n";
        return 1;
    }

    std::string text = "REGEDIT4\n";
    bool missing = false;
    std::optional<UsageError> failure;
    // One transaction gives a consistent picture while another program writes.
    bool ok = platform::RegistryTransaction([&] {
        TRegistry top(key.root, platform::RegAccess::Read);
        if (!OpenExisting(top, key)) {
            missing = true;
            throw platform::ERegistryException("missing");
        }
        std::vector<std::string> stack{top.CurrentPath()};
        while (!stack.empty()) {
            std::string path = stack.back();
            stack.pop_back();
            TRegistry reg(key.root, platform::RegAccess::Read);
            if (!reg.OpenKey("\\" + path, false)) throw platform::ERegistryException("vanished");
            if (HasLineBreakOrNul(path)) {
                failure =
                    UsageError("ERROR: A key name holds a line break and cannot be exported.");
                throw platform::ERegistryException("name");
            }
            std::string full = platform::RootKeyName(key.root);
            if (!path.empty()) full += "\\" + path;
            text += "\n[" + ToUtf8(full) + "]\n";
            try {
                for (const RegValue& v : reg.ReadValues()) text += ExportValue(v);
            } catch (const UsageError& e) {
                failure = e;
                throw platform::ERegistryException("name");
            }
            std::vector<std::string> children = reg.GetKeyNames();
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(path.empty() ? *it : path + "\\" + *it);
        }
    });
    if (missing) {
        err << kNotFound;
        return 1;
    }
    if (failure) throw *failure;
    if (!ok) {
        err << "ERROR: The registry could not be read.\n";
        return 1;
    }
    text += "\n";
    std::string why;
    if (!WriteFileAtomically(file, text, why)) {
        err << "ERROR: Cannot write " << file << ": " << why << "\n";
        return 1;
    }
    out << kDone;
    return 0;
}

bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        if (n > s.size() - i - 1) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// One change an import makes.
struct ImportOp {
    enum Kind { OpenKey, DeleteKey, SetValue, DeleteValue } kind = OpenKey;
    RootKey root = RootKey::LocalMachine;
    std::string path;  // for the two key operations
    std::string name;  // for the two value operations
    RegDataType type = RegDataType::String;
    std::string data;
    int32_t integer = 0;
};

class ImportParser {
  public:
    ImportParser(std::string file, std::string text) : FFile(std::move(file)) {
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
            text.erase(0, 3);
        } else if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
            throw UsageError("ERROR: " + FFile +
                             " is UTF-16 text; save it as UTF-8 or Windows-1252 first.");
        }
        FUtf8 = ValidUtf8(text);
        std::string line;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                FLines.push_back(line);
                line.clear();
            } else {
                line += text[i];
            }
        }
    }

    std::vector<ImportOp> Parse() {
        std::vector<ImportOp> ops;
        size_t i = 0;
        while (i < FLines.size() && Trim(FLines[i]).empty()) ++i;
        if (i >= FLines.size() || Trim(FLines[i]) != "REGEDIT4")
            throw UsageError("ERROR: " + FFile +
                             " is not a REGEDIT4 file (it must begin with "
                             "the line \"REGEDIT4\").");
        bool inKey = false;
        for (++i; i < FLines.size(); ++i) {
            FLineNo = i + 1;
            std::string line = Decode(FLines[i]);
            std::string t = Trim(line);
            if (t.empty() || t[0] == ';') continue;
            if (t[0] == '[') {
                if (t.back() != ']') Fail("a key line must end with \"]\"");
                std::string inner = t.substr(1, t.size() - 2);
                ImportOp op;
                op.kind = ImportOp::OpenKey;
                if (!inner.empty() && inner[0] == '-') {
                    op.kind = ImportOp::DeleteKey;
                    inner.erase(0, 1);
                }
                size_t slash = inner.find('\\');
                std::optional<RootKey> root = platform::ParseRootKey(inner.substr(0, slash));
                if (!root) Fail("unknown root key in [" + platform::AnsiToUtf8(inner) + "]");
                op.root = *root;
                if (slash != std::string::npos) op.path = inner.substr(slash + 1);
                if (op.kind == ImportOp::DeleteKey &&
                    op.path.find_first_not_of('\\') == std::string::npos)
                    Fail("a root key cannot be deleted");
                inKey = op.kind == ImportOp::OpenKey;
                ops.push_back(std::move(op));
                continue;
            }
            if (!inKey) Fail("a value line must follow a [key] line");
            ops.push_back(ParseValue(line, i));
        }
        return ops;
    }

  private:
    static std::string Trim(const std::string& s) {
        size_t a = s.find_first_not_of(" \t");
        if (a == std::string::npos) return {};
        size_t b = s.find_last_not_of(" \t");
        return s.substr(a, b - a + 1);
    }

    [[noreturn]] void Fail(const std::string& why) {
        throw UsageError("ERROR: " + FFile + ", line " + std::to_string(FLineNo) + ": " + why +
                         ". Nothing was imported.");
    }

    // A line of the file as Windows-1252 text.
    std::string Decode(const std::string& raw) {
        if (!FUtf8) return raw;
        bool ok = true;
        std::string ansi = platform::Utf8ToAnsi(raw, &ok);
        if (!ok) Fail("a character the registry cannot store (Windows-1252 only)");
        return ansi;
    }

    // A quoted, escaped text starting at s[pos] == '"'; pos ends after the quote.
    std::string Quoted(const std::string& s, size_t& pos) {
        std::string value;
        for (++pos; pos < s.size(); ++pos) {
            char c = s[pos];
            if (c == '"') {
                ++pos;
                return value;
            }
            if (c == '\\') {
                if (pos + 1 >= s.size() || (s[pos + 1] != '\\' && s[pos + 1] != '"'))
                    Fail("a backslash inside quotes must be written \\\\ (or \\\" for a quote)");
                c = s[++pos];
            }
            value += c;
        }
        Fail("a quoted text has no closing quote");
    }

    ImportOp ParseValue(std::string line, size_t& index) {
        ImportOp op;
        op.kind = ImportOp::SetValue;
        size_t pos = line.find_first_not_of(" \t");
        if (line[pos] == '@') {
            ++pos;
        } else if (line[pos] == '"') {
            op.name = Quoted(line, pos);
        } else {
            Fail("a value line must start with \"name\" or @");
        }
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos || line[pos] != '=') Fail("\"=\" expected after the name");
        pos = line.find_first_not_of(" \t", pos + 1);
        if (pos == std::string::npos) Fail("data expected after \"=\"");
        auto rest = [&](size_t from) { return Trim(line.substr(std::min(from, line.size()))); };

        if (line[pos] == '-') {
            if (!rest(pos + 1).empty()) Fail("nothing may follow \"-\"");
            op.kind = ImportOp::DeleteValue;
            return op;
        }
        if (line[pos] == '"') {
            op.type = RegDataType::String;
            op.data = Quoted(line, pos);
            if (!rest(pos).empty()) Fail("nothing may follow the closing quote");
            return op;
        }
        std::string tail = line.substr(pos);
        std::string lower = tail;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.rfind("dword:", 0) == 0) {
            std::string digits = Trim(tail.substr(6));
            if (digits.empty() || digits.size() > 8) Fail("dword: needs 1 to 8 hex digits");
            uint32_t n = 0;
            for (char c : digits) {
                int d = HexDigit(c);
                if (d < 0) Fail("dword: needs hex digits");
                n = n * 16 + static_cast<uint32_t>(d);
            }
            op.type = RegDataType::Integer;
            op.integer = static_cast<int32_t>(n);
            return op;
        }
        if (lower.rfind("hex", 0) != 0) Fail("unknown data; expected \"text\", dword: or hex:");
        int hexType = 3;
        size_t colon;
        if (lower.rfind("hex:", 0) == 0) {
            colon = 3;
        } else if (lower.rfind("hex(", 0) == 0) {
            size_t close = lower.find(')');
            if (close == std::string::npos || close == 4 || close > 12 ||
                close + 1 >= lower.size() || lower[close + 1] != ':')
                Fail("hex(N): expected");
            hexType = 0;
            for (size_t k = 4; k < close; ++k) {
                int d = HexDigit(lower[k]);
                if (d < 0) Fail("hex(N): needs a hex number");
                hexType = hexType * 16 + d;
            }
            colon = close + 1;
        } else {
            Fail("unknown data; expected \"text\", dword: or hex:");
        }
        // Hex data may go on over lines that end in a backslash.
        std::string list = tail.substr(colon + 1);
        while (!Trim(list).empty() && Trim(list).back() == '\\') {
            list = Trim(list);
            list.pop_back();
            if (index + 1 >= FLines.size()) Fail("the hex data ends with \"\\\" on the last line");
            FLineNo = ++index + 1;
            list += Decode(FLines[index]);
        }
        std::string bytes;
        std::stringstream ss(list);
        std::string token;
        std::vector<std::string> tokens;
        while (std::getline(ss, token, ',')) tokens.push_back(Trim(token));
        if (!tokens.empty() && tokens.back().empty()) tokens.pop_back();  // a closing comma
        for (const std::string& tk : tokens) {
            if (tk.empty() || tk.size() > 2 || HexDigit(tk[0]) < 0 ||
                (tk.size() == 2 && HexDigit(tk[1]) < 0))
                Fail("hex data must be bytes like 0a,ff separated by commas");
            int b = tk.size() == 1 ? HexDigit(tk[0]) : HexDigit(tk[0]) * 16 + HexDigit(tk[1]);
            bytes += static_cast<char>(b);
        }
        if (hexType == 1) {
            if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
            op.type = RegDataType::String;
            op.data = bytes;
        } else if (hexType == 4) {
            if (bytes.size() != 4) Fail("hex(4): needs exactly four bytes");
            uint32_t n = 0;
            for (int k = 3; k >= 0; --k) n = n * 256 + static_cast<unsigned char>(bytes[k]);
            op.type = RegDataType::Integer;
            op.integer = static_cast<int32_t>(n);
        } else {
            op.type = RegDataType::Binary;
            op.data = bytes;
        }
        return op;
    }

    std::string FFile;
    std::vector<std::string> FLines;
    bool FUtf8 = true;
    size_t FLineNo = 1;
};

int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("import", args, "");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("import", "give one file"));
    const std::string& file = o.positional[0];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "ERROR: Cannot read " << file << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        err << "ERROR: Cannot read " << file << "\n";
        return 1;
    }
    std::vector<ImportOp> ops = ImportParser(file, content.str()).Parse();

    std::string failedAt;
    bool ok = platform::RegistryTransaction([&] {
        TRegistry reg;
        for (const ImportOp& op : ops) {
            switch (op.kind) {
                case ImportOp::OpenKey:
                    reg.SetRootKey(op.root);
                    if (!reg.OpenKey("\\" + op.path, true)) {
                        failedAt = std::string(platform::RootKeyName(op.root)) + "\\" + op.path;
                        throw platform::ERegistryException("open");
                    }
                    break;
                case ImportOp::DeleteKey: {
                    TRegistry del(op.root);
                    del.DeleteKey("\\" + op.path);  // a key that is not there is deleted
                    break;
                }
                case ImportOp::SetValue:
                    if (op.type == RegDataType::String)
                        reg.WriteString(op.name, op.data);
                    else if (op.type == RegDataType::Integer)
                        reg.WriteInteger(op.name, op.integer);
                    else
                        reg.WriteBinary(op.name, op.data);
                    break;
                case ImportOp::DeleteValue:
                    reg.DeleteValue(op.name);
                    break;
            }
        }
    });
    if (!ok) {
        err << "ERROR: The registry could not be written";
        if (!failedAt.empty()) err << " (key " << ToUtf8(failedAt) << ")";
        err << "; nothing was imported.\n";
        return 1;
    }
    out << kDone;
    return 0;
}

void Usage(std::ostream& out) {
    out << "REG Operation [Parameter List]\n"
           "\n"
           "  REG QUERY  KEY [/v NAME | /ve] [/s]\n"
           "  REG ADD    KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]\n"
           "  REG DELETE KEY [/v NAME | /ve | /va] /f\n"
           "  REG EXPORT KEY FILE [/y]\n"
           "  REG IMPORT FILE\n"
           "\n"
           "KEY is ROOT\\SubKey, ROOT one of HKLM, HKCU, HKCR (or HKEY_LOCAL_MACHINE,\n"
           "HKEY_CURRENT_USER, HKEY_CLASSES_ROOT). FILE is a REGEDIT4 text file.\n"
           "Return code: 0 on success, 1 on failure.\n";
}

}  // namespace

int RunReg(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) {
            err << "ERROR: Invalid syntax.\n";
            Usage(err);
            return 1;
        }
        std::string verb = Upper(args[0]);
        if (verb == "/?" || verb == "-?" || verb == "/H" || verb == "--HELP") {
            Usage(out);
            return 0;
        }
        if (args.size() == 2 && (args[1] == "/?" || args[1] == "-?")) {
            Usage(out);
            return 0;
        }
        if (verb == "QUERY") return Query(args, out, err);
        if (verb == "ADD") return Add(args, out, err);
        if (verb == "DELETE") return Delete(args, out, err);
        if (verb == "EXPORT") return Export(args, out, err);
        if (verb == "IMPORT") return Import(args, out, err);
        err << "ERROR: Invalid operation \"" << args[0]
            << "\"; use QUERY, ADD, DELETE, EXPORT or IMPORT.\n";
        return 1;
    } catch (const UsageError& e) {
        err << e.what() << "\n";
        return 1;
    } catch (const platform::ERegistryException& e) {
        err << "ERROR: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace regtool
