/*
 * Turns REGEDIT4 text into a list of import operations, and turns keys and values of the store
 * back into such text. The Parser constructor settles the encoding for the whole text and splits
 * it into lines; Parse then walks them, handing key lines to ParseKeyLine and value lines to
 * ParseValue, which moves the shared line index on when hex data is continued. The first bad line
 * throws, so a caller gets the complete list or nothing. The writer functions keep no state and
 * choose, value by value, a form that the parser reads back to the same bytes.
 */
#include "tools/reg/Regedit4.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/Text.h"
#include "tools/reg/RegCommon.h"

namespace regtool {

namespace {

using platform::RegDataType;
using platform::RegValue;
using platform::RootKey;

// Decides by the range of the lead byte and the 10xxxxxx form of the bytes after it. Plain ASCII
// and empty text count as UTF-8.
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
        // A sequence cut off at the end is refused before its bytes are read: for a final C3, n is
        // 1 and 0 bytes are left. Since i is below the size, the subtraction cannot wrap.
        if (n > s.size() - i - 1) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

class Parser {
  public:
    Parser(std::string file, std::string text) : FFile(std::move(file)) {
        // A byte order mark left in place would become part of the first line, which would then
        // not equal "REGEDIT4".
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
            text.erase(0, 3);
        } else if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0) {
            throw UsageError("ERROR: " + FFile +
                             " is UTF-16 text; save it as UTF-8 or Windows-1252 first.");
        }
        // One decision for the whole text: a single byte that breaks UTF-8 makes all lines count
        // as Windows-1252.
        FUtf8 = ValidUtf8(text);
        size_t start = 0;
        for (;;) {
            size_t end = text.find('\n', start);
            // Without a further line break the count is npos, which takes the rest of the text.
            // Even an empty text yields one empty line, and "a\n" yields "a" and "".
            std::string line = text.substr(start, end == std::string::npos ? end : end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            FLines.push_back(std::move(line));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }

    std::vector<ImportOp> Parse() {
        std::vector<ImportOp> ops;
        size_t i = 0;
        while (i < FLines.size() && Trim(FLines[i]).empty()) ++i;
        // Blank lines may come before the header, comments may not. The comparison is exact, so a
        // lower-case header is refused.
        if (i >= FLines.size() || Trim(FLines[i]) != "REGEDIT4")
            throw UsageError("ERROR: " + FFile +
                             " is not a REGEDIT4 file (it must begin with "
                             "the line \"REGEDIT4\").");
        bool inKey = false;
        for (++i; i < FLines.size(); ++i) {
            // i counts from 0, messages count from 1.
            FLineNo = i + 1;
            std::string line = Decode(FLines[i]);
            std::string t = Trim(line);
            if (t.empty() || t[0] == ';') continue;
            if (t[0] == '[') {
                ops.push_back(ParseKeyLine(t));
                // After a [-KEY] line there is no key to hold values, so a value line is refused
                // until the next key is opened.
                inKey = ops.back().kind == ImportOp::OpenKey;
                continue;
            }
            if (!inKey) Fail("a value line must follow a [key] line");
            // i goes in by reference. For continued hex data ParseValue leaves it on the last line
            // it used, and the loop then steps past that one.
            ops.push_back(ParseValue(line, i));
        }
        return ops;
    }

  private:
    // Being noreturn, it lets Quoted end in a call to Fail without a return value. The promise in
    // the message holds as long as callers write only after the parse has finished.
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

    ImportOp ParseKeyLine(const std::string& t) {
        if (t.back() != ']' || t.size() < 2) Fail("a key line must end with \"]\"");
        // Takes off just the outer brackets, so a key name may contain or end in "]" without
        // escaping: "[HKEY_CURRENT_USER\a]]" names the key "a]".
        std::string inner = t.substr(1, t.size() - 2);
        ImportOp op;
        op.kind = ImportOp::OpenKey;
        // The dash counts only right after the bracket. A subkey called "-dash" is not affected,
        // since the root name stands before it.
        if (!inner.empty() && inner[0] == '-') {
            op.kind = ImportOp::DeleteKey;
            inner.erase(0, 1);
        }
        // Without a backslash the count is npos: the whole text is taken as the root name and the
        // path stays empty.
        size_t slash = inner.find('\\');
        std::optional<RootKey> root = platform::ParseRootKey(inner.substr(0, slash));
        if (!root) Fail("unknown root key in [" + Printable(inner) + "]");
        op.root = *root;
        if (slash != std::string::npos) op.path = inner.substr(slash + 1);
        // A path made up of backslashes alone names the root just as an empty one does, so it is
        // refused too.
        if (op.kind == ImportOp::DeleteKey && op.path.find_first_not_of('\\') == std::string::npos)
            Fail("a root key cannot be deleted");
        // A damaged key may still be deleted by name; only new names are refused.
        if (op.kind == ImportOp::OpenKey && HasControlCharacter(op.path))
            Fail("the key name \"" + Printable(op.path) + "\" holds a control character");
        return op;
    }

    // A quoted, escaped text starting at s[pos] == '"'; pos ends after the quote.
    std::string Quoted(const std::string& s, size_t& pos) {
        // Starts on the opening quote and steps over it. Since s is one line, a quoted text cannot
        // run on to the next.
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
                // The escaped character is taken as it is, so \" adds a quote and does not end the
                // text. Written C:\\x gives C:\x, while a lone backslash as in C:\dir was refused
                // above.
                c = s[++pos];
            }
            value += c;
        }
        Fail("a quoted text has no closing quote");
    }

    ImportOp ParseValue(const std::string& line, size_t& index) {
        ImportOp op;
        op.kind = ImportOp::SetValue;
        // Parse has already skipped blank lines, so there is a character to find here.
        size_t pos = line.find_first_not_of(" \t");
        // The name stays empty, which is how the default value is stored. A value really named "@"
        // comes in quotes and takes the other branch.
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
        auto rest = [&](size_t from) {
            return Trim(std::string_view(line).substr(std::min(from, line.size())));
        };

        // Deletion is handled before the check for control characters, so a value with a damaged
        // name can still be removed.
        if (line[pos] == '-') {
            if (!rest(pos + 1).empty()) Fail("nothing may follow \"-\"");
            op.kind = ImportOp::DeleteValue;
            return op;
        }
        if (HasControlCharacter(op.name))
            Fail("the value name \"" + Printable(op.name) + "\" holds a control character");
        if (line[pos] == '"') {
            op.type = RegDataType::String;
            op.data = Quoted(line, pos);
            if (!rest(pos).empty()) Fail("nothing may follow the closing quote");
            return op;
        }
        std::string tail = line.substr(pos);
        std::string lower = tail;
        // The copy serves to recognise keywords in any case. The cast is needed because tolower is
        // undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.rfind("dword:", 0) == 0) {
            std::string digits = Trim(std::string_view(tail).substr(6));
            // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow.
            if (digits.empty() || digits.size() > 8) Fail("dword: needs 1 to 8 hex digits");
            uint32_t n = 0;
            for (char c : digits) {
                int d = HexDigit(c);
                if (d < 0) Fail("dword: needs hex digits");
                n = n * 16 + static_cast<uint32_t>(d);
            }
            op.type = RegDataType::Integer;
            // Keeps the bit pattern: ffffef05 becomes -4347.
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
        // Hex data may go on over lines that end in a backslash; each line is
        // looked at once, so a long value costs its length, not its square.
        std::string list;
        // For "hex:01,02,\" followed by "  03,0a" the backslash is dropped and the trimmed pieces
        // join to "01,02,03,0a".
        std::string piece = Trim(std::string_view(tail).substr(colon + 1));
        while (!piece.empty() && piece.back() == '\\') {
            piece.pop_back();
            list += piece;
            if (index + 1 >= FLines.size()) Fail("the hex data ends with \"\\\" on the last line");
            // Both counters move together. The bytes are checked after joining, so a bad one is
            // reported at the last line read.
            FLineNo = ++index + 1;
            piece = Trim(Decode(FLines[index]));
        }
        list += piece;
        std::string bytes = HexList(list);
        if (hexType == 1) {
            // Drops one closing NUL if there is one. The bytes 78,00,00 therefore give an "x" and
            // a NUL that belongs to the string.
            if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
            op.type = RegDataType::String;
            op.data = bytes;
        } else if (hexType == 4) {
            if (bytes.size() != 4) Fail("hex(4): needs exactly four bytes");
            uint32_t n = 0;
            // Goes from the last byte to the first, because the lowest byte is written first:
            // 0a,00,00,00 gives 10.
            for (int k = 3; k >= 0; --k) n = n * 256 + static_cast<unsigned char>(bytes[k]);
            op.type = RegDataType::Integer;
            op.integer = static_cast<int32_t>(n);
        } else {
            // Takes plain hex: and the remaining type numbers. The number itself is not kept in
            // the operation.
            op.type = RegDataType::Binary;
            op.data = bytes;
        }
        return op;
    }

    // "0a,ff": bytes separated by commas; a closing comma is allowed.
    std::string HexList(const std::string& list) {
        std::string bytes;
        size_t start = 0;
        // The "<=" gives a list that is empty or ends in a comma one last empty token, which ends
        // the loop below. An empty token in the middle, as in "01,,02", is an error.
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            const bool last = comma == std::string::npos;
            const std::string token = Trim(
                std::string_view(list).substr(start, last ? std::string::npos : comma - start));
            if (last && token.empty()) break;  // an empty list, or a closing comma
            if (token.empty() || token.size() > 2 || HexDigit(token[0]) < 0 ||
                (token.size() == 2 && HexDigit(token[1]) < 0))
                Fail("hex data must be bytes like 0a,ff separated by commas");
            bytes +=
                static_cast<char>(token.size() == 1 ? HexDigit(token[0])
                                                    : HexDigit(token[0]) * 16 + HexDigit(token[1]));
            if (last) break;
            start = comma + 1;
        }
        return bytes;
    }

    std::string FFile;
    // Raw lines without their line ends; Decode converts them when they are used.
    std::vector<std::string> FLines;
    bool FUtf8 = true;
    size_t FLineNo = 1;
};

// The inverse of Quoted and Decode together: a"b is written as a\"b.
std::string Escape(std::string_view ansi) {
    std::string s;
    for (char c : ansi) {
        if (c == '\\' || c == '"') s += '\\';
        s += c;
    }
    return ToUtf8(s);
}

// The length is given because the set contains a NUL, which would otherwise end it after two
// characters. A tab does not count and stays in the quoted form.
bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// hex: data in lines of at most about 80 characters, as the Windows editor writes.
std::string HexData(const std::string& prefix, std::string_view bytes) {
    std::string s = prefix;
    size_t lineLength = s.size();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            s += ',';
            ++lineLength;
            // Room is kept for two digits and a comma. The break follows a comma, so the line ends
            // in ",\" as the parser expects. The prefix is not split, so a long name makes a
            // longer first line.
            if (lineLength + 3 > 78) {
                s += "\\\n  ";
                lineLength = 2;
            }
        }
        s += HexBytes(bytes.substr(i, 1), false, "");
        lineLength += 2;
    }
    return s;
}

}  // namespace

std::vector<ImportOp> ParseRegedit4(const std::string& fileLabel, std::string text) {
    return Parser(fileLabel, std::move(text)).Parse();
}

std::string Regedit4KeyLine(std::string_view fullPath) { return "\n[" + ToUtf8(fullPath) + "]\n"; }

std::string Regedit4ValueLine(const RegValue& v) {
    // An empty name is written as @ without quotes, which keeps it apart from a value named "@".
    std::string line = v.name.empty() ? "@=" : "\"" + Escape(v.name) + "\"=";
    if (v.type == RegDataType::Integer) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<uint32_t>(v.integer));
        line += buf;
    } else if (v.type == RegDataType::String) {
        // Quoted text ends with its line, so such a string goes out as bytes. The NUL added here
        // is the one the parser removes again.
        if (HasLineBreakOrNul(v.data))
            line = HexData(line + "hex(1):", v.data + std::string(1, '\0'));
        else
            line += "\"" + Escape(v.data) + "\"";
    } else {
        line = HexData(line + "hex:", v.data);
    }
    return line + "\n";
}

}  // namespace regtool
