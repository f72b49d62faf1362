/*
 * Turns saved shortcuts, an uninstaller and a program group into desktop entry, menu and directory
 * files, and finds or removes them again. File names and categories come from a hash of host
 * paths, so separate runs meet on the same files without a shared list. A shortcut passes from its
 * Windows paths through OpenCommandFor to an argument vector, then through WriteApplicationEntry,
 * which quotes, escapes and writes it. An entry appears in a group's submenu because both carry
 * the category hashed from the same folder. Link and folder paths are kept in keys of their own,
 * from which they are read back later.
 */
#include "platform/DesktopEntry.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace platform {

namespace {

// Marks the desktop files as ours. OurFiles, OurDesktopFile, LauncherFolderOf and RemoveGroupMenu
// all test for it, so files written under another prefix would no longer be found.
constexpr const char* kFilePrefix = "crossword-zemble-";
constexpr std::string_view kLinkKey = "X-CrosswordZemble-Link=";
constexpr std::string_view kUninstallerKey = "X-CrosswordZemble-Uninstaller=";

// Makes "/a/b//" and "/a/b" the same text, and so the same hash; a lone "/" stays.
std::string StripSlashes(std::string_view path) {
    std::string p(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// FNV-1a, 64 bits, as 16 hex digits: stable across runs and programs, so the
// setup and the uninstaller derive the same names.
std::string IdOf(std::string_view hostPath) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : StripSlashes(hostPath)) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    // Room for 16 digits and the closing zero. Small values are padded with zeros, since
    // OurDesktopFile expects exactly 16 digits.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Takes the number of following bytes from the lead byte, then checks that each of them has the
// form 10xxxxxx. A stray following byte, or a lead byte outside the accepted ranges, fails.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // Must come before the bytes are indexed: a lone 0xC3 at the end has extra 1, and 0 + 1 >=
        // 1 refuses it.
        if (i + extra >= s.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// The bytes are compared as unsigned, so the parts of multi-byte UTF-8 characters, 0x80 and above,
// do not count as control characters.
bool HasControl(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// Undoes EscapeStringValue in a single pass, so an escaped backslash followed by "n" gives a
// backslash and an "n", not a line break. An unknown escape and a lone backslash at the end are
// kept as they stand.
std::string UnescapeStringValue(std::string_view v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const char n = v[++i];
        switch (n) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += n;
        }
    }
    return out;
}

std::string ApplicationsDir() { return XdgDataHome() + "/applications"; }
std::string LaunchersDir() { return XdgDataHome() + "/crossword-zemble/launchers"; }
std::string DirectoriesDir() { return XdgDataHome() + "/desktop-directories"; }
std::string MergedMenusDir() { return XdgConfigHome() + "/menus/applications-merged"; }

// Lists files by prefix and suffix alone, without opening them, in the order the folder yields
// them. A folder that cannot be opened counts as empty.
std::vector<std::string> OurFiles(const std::string& dir, std::string_view suffix) {
    std::vector<std::string> files;
    DIR* d = opendir(dir.c_str());
    if (!d) return files;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind(kFilePrefix, 0) == 0 && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(dir + "/" + name);
    }
    closedir(d);
    return files;
}

// The value of one of our keys ("X-...=") in an entry of ours; nullopt when none.
std::optional<std::string> EntryKey(const std::string& entryHostPath, std::string_view key) {
    const auto text = ReadHostFileLimited(entryHostPath, 1 << 16);
    if (!text) return std::nullopt;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        // The last line may lack its line break.
        if (end == std::string::npos) end = text->size();
        const std::string_view line(text->data() + pos, end - pos);
        // The key includes its "=", so a longer key with the same beginning does not match. The
        // first matching line wins.
        if (line.rfind(key, 0) == 0) return UnescapeStringValue(line.substr(key.size()));
        pos = end + 1;
    }
    return std::nullopt;
}

// The default value of a HKEY_CLASSES_ROOT key; empty when anything is missing.
std::string ClassesDefault(const std::string& key) {
    try {
        TRegistry reg(RootKey::ClassesRoot, RegAccess::Read);
        if (!reg.OpenKeyReadOnly(key)) return {};
        return reg.ReadString("");
    } catch (const ERegistryException&) {
        return {};
    }
}

}  // namespace

// Only a blank at the very start is escaped, because readers of the format drop blanks after the
// "="; " a b" becomes "\sa b".
std::string EscapeStringValue(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::string QuoteExecArgument(std::string_view utf8) {
    static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument needs the quotes too, or it would vanish from the line.
    const bool quote = utf8.empty() || utf8.find_first_of(kReserved) != std::string_view::npos;
    std::string out;
    if (quote) out += '"';
    for (char c : utf8) {
        // A single "%" would start a field code such as "%f". It needs no quotes by itself: "50%"
        // becomes 50%%, while "50% $x" becomes "50%% \$x" with its quotes.
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        out += c;
    }
    if (quote) out += '"';
    return out;
}

// Applies two layers in a fixed order: quoting for each argument, then string escaping for the
// whole line. The argument a\b is first quoted as "a\\b" and then stands in the file as "a\\\\b";
// a reader takes the layers off in reverse.
std::optional<std::string> ExecValue(const std::vector<std::string>& hostArgv) {
    if (hostArgv.empty() || hostArgv[0].empty()) return std::nullopt;
    std::string line;
    for (const std::string& arg : hostArgv) {
        if (HasControl(arg) || !IsValidUtf8(arg)) return std::nullopt;
        if (!line.empty()) line += ' ';
        line += QuoteExecArgument(arg);
    }
    return EscapeStringValue(line);
}

std::optional<std::vector<std::string>> OpenCommandFor(std::string_view targetWin) {
    const auto targetHost = WindowsToHost(targetWin);
    if (!targetHost) return std::nullopt;
    // Only the file name is searched for a dot, so a dot in a folder's name is not taken for an
    // extension.
    const std::string name = ExtractFileName(targetWin);
    const size_t dot = name.find_last_of('.');
    const std::string ext =
        dot == std::string::npos ? std::string() : AnsiLowerCase(name.substr(dot));
    if (ext.empty() || ext == ".exe" || ext == ".com") return std::vector<std::string>{*targetHost};

    std::string command;
    // Two lookups: the extension's default value names a type, and the open command is read under
    // that type. Either one being empty leads to xdg-open.
    if (const std::string type = ClassesDefault(ext); !type.empty())
        command = ClassesDefault(type + "\\shell\\open\\command");
    if (command.empty()) return std::vector<std::string>{"xdg-open", *targetHost};

    // The registered line is split first and the path put in place of "%1" inside
    // its one word, so the path stays one argument whatever it holds.
    std::vector<std::string> argv = SubstituteFirstPercentOne(command, targetWin);
    // A command without "%1" gets the path as its last argument. The path is still a Windows path
    // here; HostArgv converts the vector as a whole afterwards.
    if (command.find("%1") == std::string::npos) argv.emplace_back(targetWin);
    auto host = HostArgv(argv);
    if (!host) return std::nullopt;
    return host;
}

// The same link gives the same file name each time, so saving a shortcut again replaces its entry
// instead of adding a second one.
std::string ShortcutEntryFile(std::string_view linkHostPath) {
    return ApplicationsDir() + "/" + kFilePrefix + IdOf(linkHostPath) + ".desktop";
}
std::string UninstallEntryFile(std::string_view installFolderHostPath) {
    return ApplicationsDir() + "/" + kFilePrefix +
           IdOf(std::string(installFolderHostPath) + "/UnInst.exe") + ".desktop";
}
// WriteApplicationEntry puts this into an entry and WriteGroupMenu into the menu's Include. Both
// must hash the same folder, or the submenu stays without its entries.
std::string GroupCategory(std::string_view folderHostPath) {
    return "X-CrosswordZemble-" + IdOf(folderHostPath);
}
std::string GroupMenuFile(std::string_view folderHostPath) {
    return MergedMenusDir() + "/" + kFilePrefix + IdOf(folderHostPath) + ".menu";
}
std::string GroupDirectoryFile(std::string_view folderHostPath) {
    return DirectoriesDir() + "/" + kFilePrefix + IdOf(folderHostPath) + ".directory";
}

std::optional<std::string> OurDesktopFile(std::string_view fileName) {
    const std::string_view prefix = kFilePrefix;
    // The length is tested first, because the loop below indexes 16 characters after the prefix.
    if (fileName.rfind(prefix, 0) != 0 || fileName.size() < prefix.size() + 16) return std::nullopt;
    for (size_t i = prefix.size(); i < prefix.size() + 16; ++i) {
        const char c = fileName[i];
        // Lower case only, as IdOf prints the digits. With the exact suffix test below, no slash
        // can pass, so the result lies directly in one of the three folders.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    const std::string_view suffix = fileName.substr(prefix.size() + 16);
    const std::string name(fileName);
    if (suffix == ".desktop") return ApplicationsDir() + "/" + name;
    if (suffix == ".menu") return MergedMenusDir() + "/" + name;
    if (suffix == ".directory") return DirectoriesDir() + "/" + name;
    return std::nullopt;
}

std::optional<std::string> LauncherFolderOf(std::string_view entryHostPath) {
    // With no slash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so a bare file
    // name is taken whole.
    std::string name(entryHostPath.substr(entryHostPath.find_last_of('/') + 1));
    const std::string_view suffix = ".desktop";
    if (name.rfind(kFilePrefix, 0) != 0 || name.size() <= suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        name.find('%') != std::string::npos)
        return std::nullopt;
    name.resize(name.size() - suffix.size());
    return LaunchersDir() + "/" + name;
}

namespace {

// GLib looks for an entry's program before it turns "%%" into "%", so a program
// whose path holds "%" would never start from the menu. Such a program is started
// through a symbolic link of the same name in a folder of ours, whose path holds
// no "%"; the program still finds its own folder (/proc/self/exe is resolved).
// Returns the program path to write, or nullopt when no launcher can be made.
std::optional<std::string> ProgramPathForExec(const std::string& program,
                                              const std::string& entryFile) {
    const auto ours = LauncherFolderOf(entryFile);
    if (program.find('%') == std::string::npos) {
        // A launcher of an earlier entry under this name is no longer needed.
        if (ours) RemoveLauncher(*ours);
        return program;
    }
    // A data folder whose own path holds "%" would bring the same problem back, so no launcher can
    // help there.
    if (!ours || ours->find('%') != std::string::npos) return std::nullopt;
    const std::string& folder = *ours;
    // Only the last part of the path is kept, and a "%" in it becomes "_": a program
    // "/opt/x/50%.exe" is linked as "50_.exe".
    std::string name = program.substr(program.find_last_of('/') + 1);
    for (char& c : name)
        if (c == '%') c = '_';
    if (name.empty()) return std::nullopt;
    std::error_code ec;
    // The error code is not looked at here; if the folder is missing, symlink fails below and the
    // result is nullopt.
    std::filesystem::create_directories(folder, ec);
    const std::string launcher = folder + "/" + name;
    // Replaced whole: a new link under a temporary name, renamed over the old one.
    const std::string temp = folder + "/.zemble-link-" + std::to_string(getpid());
    // symlink does not replace an existing name, so a leftover from an earlier process with the
    // same number has to go first.
    unlink(temp.c_str());
    if (symlink(program.c_str(), temp.c_str()) != 0) return std::nullopt;
    if (rename(temp.c_str(), launcher.c_str()) != 0) {
        unlink(temp.c_str());
        return std::nullopt;
    }
    return launcher;
}

// An application entry of ours: Name, Comment, Exec (the program through a
// launcher when it must), Path, the group's category and our own keys.
Status WriteApplicationEntry(const std::string& entryFile, const std::string& nameUtf8,
                             const std::string& descriptionUtf8, std::vector<std::string> argv,
                             std::string_view workingDirWin, const std::string& folderHost,
                             const std::string& ownKeys) {
    // These texts each fill one line of the entry, so control characters are refused rather than
    // escaped. argv must hold at least one element, since argv[0] is read before ExecValue tests
    // for an empty vector.
    if (nameUtf8.empty() || HasControl(nameUtf8) || HasControl(descriptionUtf8))
        return Status::Failure("an empty name, or a control character in the name or comment");
    // xdg-open is a bare name looked up in the search path, so it takes no launcher.
    const bool viaXdgOpen = argv[0] == "xdg-open";
    if (!viaXdgOpen) {
        const auto program = ProgramPathForExec(argv[0], entryFile);
        if (!program) return Status::Failure("no launcher for the program " + argv[0]);
        argv[0] = *program;
    }
    // Built only after argv[0] may have been changed to the launcher's path.
    const auto exec = ExecValue(argv);
    if (!exec) return Status::Failure("a command line no desktop entry can hold");

    std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    entry += "Name=" + EscapeStringValue(nameUtf8) + "\n";
    if (!descriptionUtf8.empty() && descriptionUtf8 != nameUtf8)
        entry += "Comment=" + EscapeStringValue(descriptionUtf8) + "\n";
    entry += "Exec=" + *exec + "\n";
    if (!workingDirWin.empty()) {
        const auto dirHost = WindowsToHost(workingDirWin);
        // The working folder is optional: one that has no host path, or that an entry cannot hold,
        // leaves out the Path line and the entry is still written.
        if (dirHost && !HasControl(*dirHost) && IsValidUtf8(*dirHost))
            entry += "Path=" + EscapeStringValue(StripSlashes(*dirHost)) + "\n";
    }
    // Lets the desktop hide the entry where xdg-open is not installed.
    if (viaXdgOpen) entry += "TryExec=xdg-open\n";
    entry += "Terminal=false\n";
    entry += "Categories=" + GroupCategory(folderHost) + ";\n";
    entry += ownKeys;
    return WriteHostFileAtomic(entryFile, entry);
}

}  // namespace

// Reads all names before removing any, so the folder does not change while it is being listed. A
// missing folder is no error.
void RemoveLauncher(const std::string& launcherFolder) {
    DIR* d = opendir(launcherFolder.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = readdir(d))
        if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
            names.emplace_back(e->d_name);
    closedir(d);
    // Only symbolic links of ours live here; anything else stays, and so does the folder.
    for (const std::string& name : names) {
        const std::string path = launcherFolder + "/" + name;
        struct stat st {};
        // lstat looks at the link itself; stat would follow it to the program and the link would
        // never count as one.
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(path.c_str());
    }
    // Fails on a folder that still holds something, which is how other files keep it in place.
    rmdir(launcherFolder.c_str());
}

Status WriteShortcutEntry(std::string_view linkFileWin, std::string_view targetWin,
                          std::string_view description, std::string_view workingDirWin) {
    const auto linkHost = WindowsToHost(linkFileWin);
    if (!linkHost) return Status::Failure("the link has no host path");
    const auto argv = OpenCommandFor(targetWin);
    if (!argv) return Status::Failure("nothing opens the target");

    std::string name = ExtractFileName(linkFileWin);
    // The suffix goes only when a name is left over: "Play.lnk" has 8 characters and becomes
    // "Play", while a bare ".lnk" stays. Case does not matter.
    if (name.size() > 4 && AnsiSameText(name.substr(name.size() - 4), ".lnk"))
        name.resize(name.size() - 4);
    if (HasControl(*linkHost)) return Status::Failure("a control character in the link's path");
    // This folder decides the category, so a group's menu must be written for the same folder to
    // show the shortcut.
    const std::string folderHost = linkHost->substr(0, linkHost->find_last_of('/'));
    return WriteApplicationEntry(ShortcutEntryFile(*linkHost), AnsiToUtf8(name),
                                 AnsiToUtf8(description), *argv, workingDirWin, folderHost,
                                 std::string(kLinkKey) + EscapeStringValue(*linkHost) + "\n");
}

Status WriteUninstallEntry(std::string_view groupFolderWin, std::string_view nameUtf8,
                           std::string_view installFolderWin) {
    const auto groupHost = WindowsToHost(groupFolderWin);
    // Adding the backslash first lets "UnInst.exe" be appended directly, whether or not the
    // caller's folder ended in one.
    const std::string folderWin = IncludeTrailingBackslash(installFolderWin);
    const auto folderHost = WindowsToHost(folderWin);
    const auto program = WindowsToHost(folderWin + "UnInst.exe");
    if (!groupHost || !folderHost || !program)
        return Status::Failure("the group or the installation folder has no host path");
    if (HasControl(*folderHost) || !IsValidUtf8(*folderHost))
        return Status::Failure("the installation folder's path is no text an entry can hold");
    // The stripped form is used both for the file name and for the recorded key, so the two agree.
    const std::string folder = StripSlashes(*folderHost);
    // The program is passed directly, without OpenCommandFor, so no registered command plays a
    // part. The category comes from the group's folder, not from the installation folder.
    return WriteApplicationEntry(UninstallEntryFile(folder), std::string(nameUtf8),
                                 AnsiToUtf8(folderWin), {*program}, folderWin,
                                 StripSlashes(*groupHost),
                                 std::string(kUninstallerKey) + EscapeStringValue(folder) + "\n");
}

std::optional<std::string> InstallFolderOfUninstallEntry(const std::string& entryHostPath) {
    return EntryKey(entryHostPath, kUninstallerKey);
}

std::optional<std::string> LinkOfShortcutEntry(const std::string& entryHostPath) {
    return EntryKey(entryHostPath, kLinkKey);
}

std::vector<std::string> OurMenuFiles() { return OurFiles(MergedMenusDir(), ".menu"); }

// Reads each entry's recorded link and compares the part before its last slash. For "/m/G" the
// link "/m/G/a.lnk" counts and "/m/G/Sub/a.lnk" does not. An uninstaller's entry records no link
// and is passed over.
std::vector<std::string> ShortcutEntriesInFolder(std::string_view folderHostPath) {
    const std::string folder = StripSlashes(folderHostPath);
    std::vector<std::string> found;
    for (const std::string& entry : OurFiles(ApplicationsDir(), ".desktop")) {
        const auto link = LinkOfShortcutEntry(entry);
        if (!link) continue;
        const size_t slash = link->find_last_of('/');
        if (slash != std::string::npos && link->substr(0, slash) == folder) found.push_back(entry);
    }
    return found;
}

// Writes the directory entries first and the menu last, so the menu appears only once the entries
// it names exist. Both vectors run from the outermost level inwards, with matching indexes. A
// failure part of the way returns at once and leaves the directory entries already written.
Status WriteGroupMenu(const std::vector<std::string>& levelHostFolders,
                      const std::vector<std::string>& levelNames) {
    if (levelHostFolders.empty() || levelHostFolders.size() != levelNames.size())
        return Status::Failure("no group levels, or a name missing for one");
    for (size_t i = 0; i < levelNames.size(); ++i) {
        if (levelNames[i].empty() || HasControl(levelNames[i]) || !IsValidUtf8(levelNames[i]))
            return Status::Failure("a group level's name is empty or no text a menu can hold");
        const std::string directory = "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" +
                                      EscapeStringValue(levelNames[i]) + "\n";
        if (Status written =
                WriteHostFileAtomic(GroupDirectoryFile(levelHostFolders[i]), directory);
            !written.Ok())
            return written;
    }
    std::string menu =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<Menu>\n  <Name>Applications</Name>\n";
    std::string indent = "  ";
    // Opens one nested menu per level and leaves them open, with two more blanks each time; the
    // loop further down closes them.
    for (size_t i = 0; i < levelHostFolders.size(); ++i) {
        const std::string file = GroupDirectoryFile(levelHostFolders[i]);
        menu += indent + "<Menu>\n";
        indent += "  ";
        menu += indent + "<Name>" + XmlEscape(levelNames[i]) + "</Name>\n";
        menu += indent + "<Directory>" + XmlEscape(file.substr(file.find_last_of('/') + 1)) +
                "</Directory>\n";
    }
    // Only the innermost level includes the category, so the outer levels serve as folders around
    // it.
    menu += indent + "<Include>\n" + indent + "  <Category>" +
            GroupCategory(levelHostFolders.back()) + "</Category>\n" + indent + "</Include>\n";
    // Takes back the indent level by level. With two levels the Include stands at 6 blanks and the
    // closing tags at 4 and 2.
    for (size_t i = levelHostFolders.size(); i > 0; --i) {
        indent.resize(indent.size() - 2);
        menu += indent + "</Menu>\n";
    }
    menu += "</Menu>\n";
    return WriteHostFileAtomic(GroupMenuFile(levelHostFolders.back()), menu);
}

std::vector<std::string> RemoveGroupMenu(std::string_view groupHostFolder) {
    std::vector<std::string> removed;
    const std::string menuFile = GroupMenuFile(groupHostFolder);
    // Read before it is deleted, because its text is the only list of the directory entries to
    // look at.
    const auto menu = ReadHostFileLimited(menuFile, 1 << 16);
    if (!menu) return removed;
    if (unlink(menuFile.c_str()) == 0) removed.push_back(menuFile);

    // Outer levels may be shared with another group of ours: keep a directory
    // entry while any remaining menu file still names it.
    std::string others;
    // Gathered after the deletion, so the group's own menu does not count as another user. If the
    // deletion failed, the file is still listed and its directory entries are kept.
    for (const std::string& file : OurFiles(MergedMenusDir(), ".menu"))
        if (auto text = ReadHostFileLimited(file, 1 << 16)) others += *text;
    size_t pos = 0;
    while ((pos = menu->find("<Directory>", pos)) != std::string::npos) {
        // 11 is the length of "<Directory>".
        pos += 11;
        const size_t end = menu->find("</Directory>", pos);
        if (end == std::string::npos) break;
        const std::string name = menu->substr(pos, end - pos);
        // A name without our prefix, or with a slash in it, is skipped, so deletion stays inside
        // the directories folder even if the menu file was edited.
        if (name.rfind(kFilePrefix, 0) != 0 || name.find('/') != std::string::npos) continue;
        // The search includes both tags, so only a whole name matches. Names made by
        // GroupDirectoryFile hold just letters, digits, hyphens and a dot, which XML escaping
        // leaves alone.
        if (others.find("<Directory>" + name + "</Directory>") != std::string::npos) continue;
        const std::string file = DirectoriesDir() + "/" + name;
        if (unlink(file.c_str()) == 0) removed.push_back(file);
    }
    return removed;
}

}  // namespace platform
