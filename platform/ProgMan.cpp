/*
 * Turns the text of an execute request into commands and carries them out as changes to folders
 * and menu files. TDdeClientConv passes text on only while its link is open, so SetLink and
 * OpenLink come before ExecuteMacro. ProgManExecute parses the whole text first, then runs the
 * commands in order and stops at the first failure. Group names go through LevelsOf, which checks
 * every component and works out the host folders before CreateGroup writes anything.
 */
#include "platform/ProgMan.h"

#include <cctype>

#include "platform/DesktopEntry.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Narrows a half-open range from both ends; for text of blanks alone the ends meet and the result
// is empty.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// Reads the registry on every call, so a changed folder takes effect at once. An empty result
// means that the key could not be opened or the registry threw.
std::string ProgramsFolder() {
    try {
        TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
        if (!reg.OpenKeyReadOnly(
                "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"))
            return {};
        return reg.ReadString("Programs");
    } catch (const ERegistryException&) {
        return {};
    }
}

}  // namespace

// A single pass in which i only moves forward. Any syntax error discards the commands already
// collected, so a caller never acts on half a request.
std::optional<std::vector<DdeCommand>> ParseDdeCommands(std::string_view text) {
    std::vector<DdeCommand> commands;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    while (true) {
        skipBlanks();
        // The text may end only here, between commands; running out inside one is an error.
        if (i == text.size()) break;
        if (text[i] != '[') return std::nullopt;
        ++i;
        skipBlanks();
        DdeCommand cmd;
        // The cast matters because the text may hold Windows-1252 bytes above 127, and passing a
        // negative char to isalnum is undefined.
        while (i < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            cmd.name += text[i++];
        if (cmd.name.empty()) return std::nullopt;
        skipBlanks();
        if (i < text.size() && text[i] == '(') {
            ++i;
            skipBlanks();
            // Empty parentheses give no arguments, the same as leaving them out, while ("") gives
            // one empty argument.
            if (i < text.size() && text[i] == ')') {
                ++i;
            } else {
                // Each round reads one argument and must then find a comma or the closing
                // parenthesis. After a comma another argument is always read, so (a,) gives "a"
                // and an empty one.
                while (true) {
                    skipBlanks();
                    std::string arg;
                    if (i < text.size() && text[i] == '"') {
                        const size_t close = text.find('"', i + 1);
                        if (close == std::string_view::npos) return std::nullopt;
                        arg = std::string(text.substr(i + 1, close - i - 1));
                        i = close + 1;
                        skipBlanks();
                    } else {
                        const size_t start = i;
                        while (i < text.size() && text[i] != ',' && text[i] != ')') {
                            // These characters need quotes: a(b) is refused, "a(b)" is accepted.
                            if (text[i] == '(' || text[i] == '[' || text[i] == ']' ||
                                text[i] == '"')
                                return std::nullopt;
                            ++i;
                        }
                        arg = Trim(text.substr(start, i - start));
                    }
                    cmd.args.push_back(std::move(arg));
                    if (i < text.size() && text[i] == ',') {
                        ++i;
                        continue;
                    }
                    if (i < text.size() && text[i] == ')') {
                        ++i;
                        break;
                    }
                    // Reached by text after a closing quote, as in ("x" y), and by a list that is
                    // never closed.
                    return std::nullopt;
                }
            }
        }
        skipBlanks();
        if (i == text.size() || text[i] != ']') return std::nullopt;
        ++i;
        commands.push_back(std::move(cmd));
    }
    // Blank text is malformed rather than an empty request that succeeds.
    if (commands.empty()) return std::nullopt;
    return commands;
}

namespace {

// The two vectors run in parallel from the outermost level inward. LevelsOf returns at least one
// level on success, so back() on hosts is valid.
struct GroupLevels {
    std::string group;                      // the name below the Programs folder
    std::vector<std::string> hosts, names;  // host folder and display name of each level
};

// The levels of a group name below the Programs folder; nullopt for a name that
// would reach outside it, or when the folder has no host path.
std::optional<GroupLevels> LevelsOf(std::string_view name, const std::string& programs) {
    GroupLevels levels;
    levels.group = std::string(name);
    std::string& group = levels.group;
    while (!group.empty() && group.back() == '\\') group.pop_back();
    // Trailing backslashes are gone by now, so "\" alone counts as empty. A slash is refused
    // because it separates folders on the host and would slip past the component check below.
    if (group.empty() || group.front() == '\\' || group.find(':') != std::string::npos ||
        group.find('/') != std::string::npos || programs.empty())
        return std::nullopt;
    std::string level = programs;
    size_t start = 0;
    // For "A\B" (size 3) start takes the values 0 and 2, then 4, which ends the loop.
    while (start <= group.size()) {
        size_t end = group.find('\\', start);
        if (end == std::string::npos) end = group.size();
        const std::string part = group.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        level += part;
        // Converted before the separator is added, so the host folder has no trailing one; the
        // next level then builds on the same string.
        const auto host = WindowsToHost(level);
        if (!host) return std::nullopt;
        levels.hosts.push_back(*host);
        levels.names.push_back(AnsiToUtf8(part));
        level += '\\';
        start = end + 1;
    }
    return levels;
}

}  // namespace

bool ProgManCreateGroup(std::string_view name) {
    const std::string programs = IncludeTrailingBackslash(ProgramsFolder());
    const auto levels = LevelsOf(name, programs);
    if (!levels) return false;
    // The folder comes first; if writing the menu then fails, it stays and the result is still
    // false.
    if (!ForceDirectories(programs + levels->group)) return false;
    return WriteGroupMenu(levels->hosts, levels->names).Ok();
}

std::optional<std::vector<std::string>> ProgManGroupFiles(std::string_view name) {
    const auto levels = LevelsOf(name, IncludeTrailingBackslash(ProgramsFolder()));
    if (!levels) return std::nullopt;
    // Writes nothing. For "Zemble\C" the list is the menu file of C, then the directory entries of
    // Zemble and of C.
    std::vector<std::string> files = {GroupMenuFile(levels->hosts.back())};
    for (const std::string& host : levels->hosts) files.push_back(GroupDirectoryFile(host));
    return files;
}

bool ProgManExecute(std::string_view text) {
    const auto commands = ParseDdeCommands(text);
    if (!commands) return false;
    for (const DdeCommand& cmd : *commands) {
        if (AnsiSameText(cmd.name, "CreateGroup")) {
            // A second argument is accepted and ignored; none, or more than two, fails the
            // request.
            if (cmd.args.empty() || cmd.args.size() > 2 || !ProgManCreateGroup(cmd.args[0]))
                return false;
        } else if (AnsiSameText(cmd.name, "ShowGroup")) {
            // Showing a group's window has no meaning for a menu; a group we
            // do not know is still an error.
            if (cmd.args.empty()) return false;
            const std::string programs = IncludeTrailingBackslash(ProgramsFolder());
            if (programs.empty() || !DirectoryExists(programs + cmd.args[0])) return false;
        } else {
            return false;
        }
    }
    return true;
}

void TDdeClientConv::SetLink(std::string_view service, std::string_view topic) {
    // A new service or topic needs a new OpenLink before anything can be executed.
    FOpen = false;
    FService = std::string(service);
    FTopic = std::string(topic);
}

bool TDdeClientConv::OpenLink() {
    // Assigned on either outcome, so a refused attempt also closes a link that was open.
    FOpen =
        AnsiSameText(FService, "ProgMan") && (FTopic.empty() || AnsiSameText(FTopic, "ProgMan"));
    return FOpen;
}

bool TDdeClientConv::ExecuteMacro(std::string_view command, bool /*wait*/) {
    if (!FOpen) return false;
    return ProgManExecute(command);
}

}  // namespace platform
