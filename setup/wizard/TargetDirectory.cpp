#include "setup/wizard/TargetDirectory.h"

#include <exception>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "setup/wizard/SetupState.h"
#include "shared/Language.h"

namespace setup {

namespace {

// A string value of a key, empty when the key or value is missing, fallback
// when reading fails: the value has another type, or the store cannot be read
// (which the accessor's OpenKey and ValueExists would take for "missing").
std::string ReadFolderValue(platform::RootKey root, const char* key, const char* name,
                            const char* fallback) {
    try {
        platform::TRegistry reg(root, platform::RegAccess::Read);
        if (!reg.OpenKey(key, false)) {
            reg.ListKeyNames();  // throws when the store cannot be read
            return std::string();
        }
        if (!reg.GetValue(name)) return std::string();
        return reg.ReadString(name);
    } catch (const std::exception&) {
        return fallback;
    }
}

}  // namespace

std::string GetProgramFilesDir() {
    return ReadFolderValue(platform::RootKey::LocalMachine,
                           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                           "C:\\Program Files");
}

std::string GetStartMenuProgramsDir() {
    return ReadFolderValue(platform::RootKey::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                           "Programs", "C:\\Windows\\Start Menu\\Programs");
}

std::string DefaultTargetFolder(int language) {
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return "Kryds Zemble";
        case shared::Language::German:
            return "R\xE4tsel Zemble";
        case shared::Language::Spanish:
            return "Crucigrama Zemble";
        default:
            return "Crossword Zemble";
    }
}

std::string DefaultProgramFolder(int language) {
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return "Deriz iz Iviza";
        case shared::Language::German:
            return "R\xE4tsel";
        case shared::Language::Spanish:
            return "Crucigrama";
        default:
            return "Crossword";
    }
}

void SetTargetDirectory(std::string_view baseIn, std::string_view folder) {
    // An empty base is the current folder, where the directory list starts too:
    // the installation directory is never a relative path, which would land in
    // whatever folder the installation run happens to work in.
    const std::string current = platform::GetCurrentDirectory();
    const std::string_view base = baseIn.empty() ? std::string_view(current) : baseIn;
    const std::string drive = platform::ExtractFileDrive(base);
    SetupState.TargetDrive = drive.empty() ? 'c' : drive[0];
    std::string baseDir = platform::ExpandFullPath(base, current);
    std::string name(folder);
    if (!name.empty() && name.front() == '\\') name.erase(0, 1);
    if (!name.empty() && name.back() == '\\') name.pop_back();
    if (!baseDir.empty() && baseDir.back() != '\\') baseDir += '\\';
    SetupState.TargetBaseDir = baseDir;
    SetupState.TargetFolder = name;
}

std::string ShortenedTargetPath(size_t limit) {
    const std::string& base = SetupState.TargetBaseDir;
    const std::string full = base + SetupState.TargetFolder;
    if (full.size() <= limit) return full;
    std::string result;
    for (size_t i = 0; i < base.size(); ++i) {
        if (i + 1 > 3 && base[i] == '\\') return result + "\\...\\" + SetupState.TargetFolder;
        result += base[i];
    }
    return result;
}

}  // namespace setup
