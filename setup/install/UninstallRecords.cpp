/*
 * Writes and reads back the records an uninstaller works from, and keeps the prefix's list of
 * installation folders. RecordsWriter must be opened first; its methods turn each item into
 * fields, RecordLine escapes and joins them, and Write appends the line. ParseRecords goes the
 * other way, splitting and unescaping each line and merging all blocks into one
 * InstallationRecords. The list functions share one file: adding appends a line, reading settles
 * repeated folders, and removing rewrites or deletes the file.
 */
#include "setup/install/UninstallRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Text.h"

namespace setup {

namespace {

// The limit of 1,048,576 bytes passed to ReadRegularFile for the installation list.
constexpr size_t kMaxListBytes = 1u << 20;

// The parameter is unsigned so that Windows-1252 letters above 0x7F pass unchanged; as negative
// signed chars they would test below 0x20. "%" is escaped too, otherwise a name that really
// contains "%09" would read back with a tab.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

// Leaves no raw tab, CR or LF in a field, which is what lets the reader split lines and fields
// without any quoting.
std::string Escape(std::string_view field) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(field.size());
    for (const char ch : field) {
        const auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            out += '%';
            // High half first, then low half: a tab (0x09) becomes "%09" and "%" (0x25) becomes
            // "%25".
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Gives 0 to 15, or -1 for any other character. Lower case is accepted although Escape writes
// capitals.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes Escape; a "%" without two hex digits stays as it is.
std::string Unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // Two characters must follow the "%", so in "50%" it is copied as it stands.
        if (field[i] == '%' && i + 2 < field.size()) {
            const int hi = HexDigit(field[i + 1]), lo = HexDigit(field[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // Steps over the two digits, and the loop over the "%". Decoded bytes are not
                // looked at again: "%2541" gives "%41", not "A".
                i += 2;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Splits at raw tabs first and unescapes each piece afterwards, so an escaped tab stays inside its
// field. Empty fields are kept, and the result has at least one field even for an empty line, so
// callers may use element 0.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(Unescape(line.substr(
            start, tab == std::string_view::npos ? std::string_view::npos : tab - start)));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Keeps the first spelling and position when an equal item comes again. The search is linear,
// comparing with each item in turn.
void AddOnce(std::vector<std::string>& list, std::string item, bool ignoreCase) {
    const auto same = [&](const std::string& x) {
        return ignoreCase ? platform::AnsiSameText(x, item) : x == item;
    };
    if (std::none_of(list.begin(), list.end(), same)) list.push_back(std::move(item));
}

// Other root names give nullopt, and ParseRecords then counts the line as unknown.
std::optional<platform::RootKey> RootOf(std::string_view name) {
    if (name == "HKLM") return platform::RootKey::LocalMachine;
    if (name == "HKCR") return platform::RootKey::ClassesRoot;
    return std::nullopt;
}

const char* RootName(platform::RootKey root) {
    return root == platform::RootKey::ClassesRoot ? "HKCR" : "HKLM";
}

// Accepts an optional minus and decimal digits, with no plus sign or blanks; number is left alone
// on failure.
bool ParseNumber(std::string_view text, int32_t& number) {
    // The longest int32_t, -2147483648, has 11 characters. The limit also keeps the sum below
    // within int64_t, since 11 digits reach at most 99999999999, so the range can be checked after
    // the loop.
    if (text.empty() || text.size() > 11) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    number = static_cast<int32_t>(value);
    return true;
}

// "C:\B" and "c:\b\" are the same folder here: both get a trailing backslash before the
// comparison, which ignores case.
bool SameFolder(const std::string& a, const std::string& b) {
    return platform::AnsiSameText(platform::IncludeTrailingBackslash(a),
                                  platform::IncludeTrailingBackslash(b));
}

// Replaces the whole list. With no folders left the file is deleted, and one that is already
// absent counts as success.
bool WriteList(const std::vector<std::string>& folders) {
    const std::string file = InstallationListFile();
    if (folders.empty()) return unlink(file.c_str()) == 0 || errno == ENOENT;
    std::string text;
    for (const auto& f : folders) text += f + "\r\n";
    return platform::WriteWholeFile(file, text).Ok();
}

}  // namespace

// The data takes no part, so that ParseRecords can find an earlier write of the same value and
// replace it.
bool ValueRecord::SameValue(const ValueRecord& other) const {
    return root == other.root && platform::AnsiSameText(key, other.key) &&
           platform::AnsiSameText(name, other.name);
}

// Tabs go between the fields only; an empty last field therefore still leaves its tab, and the
// reader gets the same number of fields back.
std::string RecordLine(const std::vector<std::string_view>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += '\t';
        line += Escape(fields[i]);
    }
    return line + "\r\n";
}

// Takes one line at a time and needs no state beyond the result, so records before the first Setup
// line are accepted too. The last line may lack its LF. Blank lines are skipped without being
// counted.
InstallationRecords ParseRecords(std::string_view text) {
    InstallationRecords r;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string> f = SplitFields(line);
        const std::string& kind = f[0];
        const size_t n = f.size();
        // The field counts are minimums: a known kind with too few fields falls through to the
        // unknown lines, while extra fields are ignored.
        if (kind == "Setup" && n >= 3) {
            ++r.blocks;
            int32_t edition = 0;
            // A bad edition does not cost the block; it is only recorded as 0.
            r.edition = ParseNumber(f[2], edition) ? edition : 0;
            // Declined files belong to the latest run alone, so a new block drops the earlier
            // ones. The other lists go on growing across blocks.
            r.declined.clear();
        } else if (kind == "Folder" && n >= 2) {
            r.folder = f[1];
        } else if (kind == "Group" && n >= 2) {
            AddOnce(r.groups, f[1], true);
        } else if (kind == "Link" && n >= 3) {
            // A link is a repeat only when its file matches without regard to case and its entry
            // matches exactly; the same file with another entry is kept as a second link.
            const bool known = std::any_of(r.links.begin(), r.links.end(), [&](const auto& l) {
                return platform::AnsiSameText(l.file, f[1]) && l.entry == f[2];
            });
            if (!known) r.links.push_back({f[1], f[2]});
        } else if (kind == "Entry" && n >= 2) {
            AddOnce(r.entries, f[1], false);
        } else if (kind == "Menu" && n >= 2) {
            AddOnce(r.menus, f[1], false);
        } else if (kind == "Directory" && n >= 2) {
            AddOnce(r.directories, f[1], false);
        } else if (kind == "Value" && n >= 6 && RootOf(f[1])) {
            // RootOf has succeeded in the condition above, so its result can be dereferenced here.
            ValueRecord v;
            v.root = *RootOf(f[1]);
            v.key = f[2];
            v.name = f[3];
            // For a number that does not parse or a type that is not known, the whole line is
            // skipped, so no half-filled value reaches the list.
            if (f[4] == "REG_DWORD") {
                v.integer = true;
                if (!ParseNumber(f[5], v.number)) {
                    ++r.unknownLines;
                    continue;
                }
            } else if (f[4] == "REG_SZ") {
                v.text = f[5];
            } else {
                ++r.unknownLines;
                continue;
            }
            // A later write takes the place of the earlier one. With MainLanguage written as 10,
            // then Path, then MainLanguage as 9, the list holds MainLanguage 9 followed by Path.
            const auto it = std::find_if(r.values.begin(), r.values.end(),
                                         [&](const ValueRecord& x) { return x.SameValue(v); });
            if (it == r.values.end())
                r.values.push_back(std::move(v));
            else
                *it = std::move(v);
        } else if (kind == "Declined" && n >= 2) {
            AddOnce(r.declined, f[1], true);
        } else {
            ++r.unknownLines;
        }
    }
    return r;
}

// Closes any records still open first, so one writer can serve several runs in turn.
bool RecordsWriter::Open(std::string_view winPath, int edition, const std::string& folder) {
    Close();
    // Reset here and not in Close, so Failed can still be asked after the records are closed.
    FFailed = false;
    const auto host = platform::WindowsToHost(winPath);
    if (!host || platform::FileFaultRefusesWrite(winPath)) {
        FFailed = true;
        return false;
    }
    // Never through a symbolic link planted under the name, never into a FIFO.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // An existing file is opened without O_CREAT, so only a missing one reaches the second open.
    // O_EXCL there makes a name that has appeared in between an error instead of opening it.
    int fd = open(host->c_str(), flags);
    if (fd < 0 && errno == ENOENT) fd = open(host->c_str(), flags | O_CREAT | O_EXCL, 0666);
    struct stat st {};
    // Checks the opened descriptor, not the path, so the answer concerns the very file that will
    // be written. F_SETFL then drops O_NONBLOCK and must name O_APPEND again to keep it.
    if (fd >= 0 &&
        (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, O_APPEND) != 0)) {
        close(fd);
        fd = -1;
    }
    if (fd < 0) {
        FFailed = true;
        return false;
    }
    FFd = fd;
    // Write takes views. The temporary string from to_string lives until the call returns, and by
    // then its bytes are in the line.
    Write({"Setup", "1", std::to_string(edition)});
    Write({"Folder", folder});
    return !FFailed;
}

void RecordsWriter::Close() {
    if (FFd < 0) return;
    close(FFd);
    FFd = -1;
}

// Once a write fails, later records are dropped: a line cut short would otherwise run together
// with the next one. A write while closed also counts as a loss.
void RecordsWriter::Write(const std::vector<std::string_view>& fields) {
    if (FFd < 0 || FFailed) {
        FFailed = true;
        return;
    }
    const std::string line = RecordLine(fields);
    if (!platform::WriteAllToDescriptor(FFd, line).Ok()) FFailed = true;
}

void RecordsWriter::Group(const std::string& groupDir) { Write({"Group", groupDir}); }
void RecordsWriter::Link(const std::string& linkFile, const std::string& entryName) {
    Write({"Link", linkFile, entryName});
}
void RecordsWriter::Entry(const std::string& entryName) { Write({"Entry", entryName}); }
void RecordsWriter::Menu(const std::string& menuName) { Write({"Menu", menuName}); }
void RecordsWriter::Directory(const std::string& name) { Write({"Directory", name}); }
void RecordsWriter::Declined(const std::string& file) { Write({"Declined", file}); }

void RecordsWriter::Value(const ValueRecord& v) {
    // Kept in a named string because the field list below holds only a view of it.
    const std::string data = v.integer ? std::to_string(v.number) : v.text;
    Write({"Value", RootName(v.root), v.key, v.name, v.integer ? "REG_DWORD" : "REG_SZ", data});
}

std::string InstallationListFile() { return platform::PrefixDir() + "/installations"; }

// Tells a list that is absent, which is simply empty, from one that cannot be read;
// RemoveFromInstallationList depends on the difference.
std::optional<std::vector<std::string>> ReadInstallationList() {
    const std::string file = InstallationListFile();
    const auto read = platform::ReadRegularFile(file, kMaxListBytes);
    if (!read.Ok()) {
        struct stat st {};
        // lstat looks at the name itself, so a symbolic link with no target counts as existing and
        // gives nullopt, not an empty list.
        if (lstat(file.c_str(), &st) != 0 && errno == ENOENT) return std::vector<std::string>{};
        return std::nullopt;
    }
    const std::string& text = *read;
    std::vector<std::string> folders;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // A folder named again was installed again: it moves to its last place.
        line = platform::IncludeTrailingBackslash(line);
        // The lines "C:\A\", "C:\B\", "c:\a\" give "C:\B\", "c:\a\": the last spelling wins as
        // well as the last place.
        folders.erase(std::remove_if(folders.begin(), folders.end(),
                                     [&](const std::string& f) { return SameFolder(f, line); }),
                      folders.end());
        folders.push_back(std::move(line));
    }
    return folders;
}

bool AddToInstallationList(const std::string& folder) {
    const auto folders = ReadInstallationList();
    // A folder installed several times in a row adds no further lines.
    if (folders && !folders->empty() && SameFolder(folders->back(), folder)) return true;
    // One line appended with one write, as the log's lines are: the reader puts a
    // folder named twice at its last place.
    const std::string file = InstallationListFile();
    // One open is enough here: O_NOFOLLOW refuses a link in the last component, and the S_ISREG
    // check below refuses what is not a regular file.
    const int fd = open(file.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat st {};
    const std::string line = platform::IncludeTrailingBackslash(folder) + "\r\n";
    bool ok =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && platform::WriteAllToDescriptor(fd, line).Ok();
    // close comes first in the expression so that it runs even when the write has failed; its own
    // error also makes the result false.
    ok = close(fd) == 0 && ok;
    return ok;
}

// A list that cannot be read is left as it is, since rewriting it would lose folders nobody asked
// to remove.
bool RemoveFromInstallationList(const std::string& folder, const std::vector<std::string>& gone) {
    const auto list = ReadInstallationList();
    if (!list) return false;
    std::vector<std::string> folders = *list;
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [&](const std::string& f) {
                                     if (SameFolder(f, folder)) return true;
                                     return std::any_of(
                                         gone.begin(), gone.end(),
                                         [&](const std::string& g) { return SameFolder(f, g); });
                                 }),
                  folders.end());
    // Nothing matched, so the file is not rewritten; this is also the result when there is no list
    // at all.
    if (folders.size() == list->size()) return true;
    return WriteList(folders);
}

}  // namespace setup
