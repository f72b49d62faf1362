/*
 * Turns command line words into checked options, key names and text the registry can hold, and
 * turns stored data back into printable form. A verb first calls ParseOptions, then passes its key
 * word to ParseKey, which splits off the root and converts the rest with ToAnsi. Names are
 * Windows-1252 from there on and go through ToUtf8 or Printable before they are shown. Bad input
 * is thrown as UsageError with the finished message, so callers need no error returns. The
 * functions share no state.
 */
#include "tools/reg/RegCommon.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/Text.h"

namespace regtool {

// Changes only ASCII letters, whatever the locale; bytes of multi-byte UTF-8 characters pass
// through untouched.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string SyntaxError(const std::string& verb, const std::string& why) {
    return "ERROR: Invalid syntax: " + why + ".\nType \"REG " + Upper(verb) + " /?\" for usage.";
}

// The converter reports characters without a Windows-1252 form through ok. The message quotes the
// text in its original UTF-8, with what as its subject, such as "The data".
std::string ToAnsi(const std::string& utf8, const std::string& what) {
    bool ok = true;
    std::string ansi = platform::Utf8ToAnsi(utf8, &ok);
    if (!ok)
        throw UsageError("ERROR: " + what + " \"" + utf8 +
                         "\" holds characters the registry cannot store (Windows-1252 only).");
    return ansi;
}

std::string ToUtf8(std::string_view ansi) { return platform::AnsiToUtf8(ansi); }

bool HasControlCharacter(std::string_view ansi) {
    return std::any_of(ansi.begin(), ansi.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast, accented
        // letters would count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

std::string Printable(std::string_view ansi) {
    std::string clean;
    for (char c : ansi) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char buf[8];
            // A tab becomes the four characters \x09. With the closing NUL that takes five of the
            // eight bytes.
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            clean += buf;
        } else {
            clean += c;
        }
    }
    // Escaping comes before the conversion, while each character is still one byte; the escapes
    // are ASCII and come through unchanged.
    return ToUtf8(clean);
}

void RequireWritableName(std::string_view ansi, const std::string& what) {
    if (HasControlCharacter(ansi))
        throw UsageError("ERROR: The " + what + " \"" + Printable(ansi) +
                         "\" holds a control character (a line break, a tab, a NUL...), which "
                         "registry names may not hold.");
}

// The result is still Windows-1252, so callers convert it before printing. A root alone gets no
// trailing backslash.
std::string KeyName::Full() const {
    std::string full = platform::RootKeyName(root);
    if (!path.empty()) full += "\\" + path;
    return full;
}

// Splits at the first backslash: the part before it must name a root, the part after it becomes
// the path. A root alone gives an empty path.
KeyName ParseKey(const std::string& text) {
    if (text.rfind("\\\\", 0) == 0)
        throw UsageError("ERROR: Remote registries are not supported; give a local key.");
    size_t slash = text.find('\\');
    // Without a backslash slash is npos, and substr then takes the whole text.
    std::string rootText = text.substr(0, slash);
    std::optional<platform::RootKey> root = platform::ParseRootKey(rootText);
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

// Words that are not options are collected in order; each verb checks their number itself. An
// option that is repeated, not allowed for the verb or lacking its word throws UsageError.
Options ParseOptions(const std::string& verb, const std::vector<std::string>& args,
                     const std::string& allowed) {
    Options o;
    auto allowedHas = [&](const std::string& name) {
        // The blanks around both strings keep "v" from being found inside "ve".
        return (" " + allowed + " ").find(" " + name + " ") != std::string::npos;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty word is kept as a positional, so it counts towards the number the verb checks.
        // It also has no first character to test below.
        if (a.empty()) {
            o.positional.push_back(a);
            continue;
        }
        // A lone "/" or "-" gets an empty name, matches no option and ends up as a positional.
        std::string name = a.size() >= 2 ? Upper(a.substr(1)) : std::string();
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Host paths start with '/' too: a word is an option only when it names one.
        const bool known =
            std::string(" v ve va s t d f y ").find(" " + lower + " ") != std::string::npos;
        // A dash always introduces an option, so -x is an error. With a slash, /tmp is a
        // positional, while /s is an option even for a verb that does not take it and is then
        // refused.
        if ((a.size() >= 2 && a[0] == '-') || (a[0] == '/' && known)) {
            if (!allowedHas(lower)) throw UsageError(SyntaxError(verb, "unknown option " + a));
            auto takeWord = [&](std::optional<std::string>& slot) {
                if (slot) throw UsageError(SyntaxError(verb, a + " given twice"));
                if (i + 1 >= args.size()) throw UsageError(SyntaxError(verb, a + " needs a value"));
                // Moving i on keeps the loop from reading the word as an option itself: after /d,
                // the word /f is data.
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
    // Checked after the loop, so the order in which the options were given does not matter.
    if (o.v && o.ve) throw UsageError(SyntaxError(verb, "/v and /ve exclude each other"));
    if (o.va && (o.v || o.ve)) throw UsageError(SyntaxError(verb, "/va excludes /v and /ve"));
    return o;
}

std::string TypeName(platform::RegDataType type) {
    switch (type) {
        case platform::RegDataType::String:
            return "REG_SZ";
        case platform::RegDataType::Integer:
            return "REG_DWORD";
        default:
            return "REG_BINARY";
    }
}

// The separator stands only between bytes: 0A FF with "," and lower case gives "0a,ff", and empty
// input gives an empty string.
std::string HexBytes(std::string_view bytes, bool upper, const char* separator) {
    static const char* lowerDigits = "0123456789abcdef";
    static const char* upperDigits = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lowerDigits;
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) s += separator;
        // The cast keeps the shifted value within 0 to 15; a negative char would index outside the
        // digit table.
        auto b = static_cast<unsigned char>(bytes[i]);
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Returns -1 for anything that is not a hex digit, so callers must test the result before using it
// in arithmetic.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace regtool
