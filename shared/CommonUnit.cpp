#include "shared/CommonUnit.h"

#include <exception>

#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Version.h"

namespace shared {

namespace {

using platform::RegAccess;
using platform::RootKey;
using platform::TRegistry;

// -1 until read; the getters read them on first use.
int gMainLanguage = -1;
int gHelpLanguage = -1;
int gDictionaryLanguage = -1;

std::string& HelpFileSlot() {
    static std::string helpFile;
    return helpFile;
}

// The default value of a key below HKEY_CLASSES_ROOT, opened one key at a time
// without creating; empty when anything is missing.
std::string ReadClassesDefault(std::initializer_list<std::string_view> keys) {
    try {
        TRegistry reg(RootKey::ClassesRoot, RegAccess::Read);
        for (std::string_view key : keys)
            if (!reg.OpenKey(key, false)) return {};
        return reg.ReadString("");
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

void LoadLanguageCodes() {
    gMainLanguage = kLangEnglish;
    gHelpLanguage = kLangEnglish;
    gDictionaryLanguage = kLangEnglish;
    try {
        TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
        for (std::string_view key : {"SOFTWARE", "CrossWord Zemble", "Tarvix", "Language"})
            if (!reg.OpenKey(key, false)) return;
        // The first value that cannot be read ends the reading: it and the later
        // codes keep 9.
        gMainLanguage = reg.ReadInteger("MainLanguage");
        gHelpLanguage = reg.ReadInteger("HelpLanguage");
        gDictionaryLanguage = reg.ReadInteger("DictionaryLanguage");
    } catch (const std::exception&) {
    }
}

int GetMainLanguage() {
    if (gMainLanguage < 0) LoadLanguageCodes();
    return gMainLanguage;
}

int GetHelpLanguage() {
    if (gHelpLanguage < 0) LoadLanguageCodes();
    return gHelpLanguage;
}

int GetDictionaryLanguage() {
    if (gDictionaryLanguage < 0) LoadLanguageCodes();
    return gDictionaryLanguage;
}

void SetDictionaryLanguage(int code) { gDictionaryLanguage = code; }

void ResetLanguageCodes() {
    gMainLanguage = -1;
    gHelpLanguage = -1;
    gDictionaryLanguage = -1;
}

std::string HelpFileName(int languageCode) {
    return ForLanguage(languageCode, "Rizov.chm", "Riredez.chm", "Revodazo.chm", "Tarvix.chm");
}

std::string GetProgramDir() {
    std::string exe = platform::GetModuleFileName();
    size_t slash = exe.rfind('\\');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

bool IsWin2000OrLater() {
    platform::OsVersion version;
    if (!platform::GetVersionEx(version)) return false;
    return (version.platformId == platform::kPlatformWin32NT && version.major >= 5) ||
           version.platformId > platform::kPlatformWin32NT;
}

void SetApplicationHelpFile(const std::string& path) { HelpFileSlot() = path; }

const std::string& ApplicationHelpFile() { return HelpFileSlot(); }

// The registered command is split first and the path replaces "%1" inside its
// one argument: a help path with blanks, quotes or semicolons cannot add
// arguments or commands, and no shell ever sees the line.
void RunChmCommand(std::string_view path) {
    try {
        std::string command = ReadClassesDefault({"chm.file", "shell", "open", "command"});
        if (command.empty()) return;
        std::vector<std::string> argv = platform::SubstituteFirstPercentOne(command, path);
        if (argv.empty()) return;
        platform::WinExecArgv(argv, platform::ShowWindow::Maximized);
    } catch (const std::exception&) {
    }
}

std::string FirstWordOfCommand(std::string_view commandLine) {
    std::string word;
    for (char c : commandLine) {
        if (c == ' ' || c == '"') {
            if (!word.empty()) return word;
            continue;
        }
        word += c;
    }
    // A line that ends inside its first word has no viewer.
    return {};
}

std::string FindChmViewer() {
    std::string className = ReadClassesDefault({".chm"});
    if (className.empty()) return {};
    std::string command = ReadClassesDefault({className, "SHELL", "OPEN", "COMMAND"});
    return FirstWordOfCommand(command);
}

std::string DropFirstWord(std::string_view text) {
    size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string() : std::string(text.substr(blank + 1));
}

void ShowHelp() {
    if (IsWin2000OrLater()) {
        RunChmCommand(ApplicationHelpFile());
        return;
    }
    const std::string helpFile = HelpFileName(GetMainLanguage());
    std::string viewer = FindChmViewer();
    if (!viewer.empty()) {
        try {
            // The path is quoted: the default installation folder holds a blank,
            // and unquoted it would reach the viewer as two arguments.
            std::string commandLine = "start " + viewer + " \"" + GetProgramDir() + helpFile + "\"";
            if (platform::WinExec(commandLine, platform::ShowWindow::Hide) >= 32) return;
            if (platform::WinExec(DropFirstWord(commandLine), platform::ShowWindow::Hide) >= 32)
                return;
        } catch (const std::exception&) {
        }
    }
    try {
        RunChmCommand(platform::IncludeTrailingBackslash(platform::GetCurrentDirectory()) +
                      helpFile);
    } catch (const std::exception&) {
    }
}

}  // namespace shared
