#include "setup/wizard/TargetDirectory.h"

#include <exception>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "setup/wizard/SetupState.h"

namespace setup {

namespace {

// A string value of a key, empty when the key or value is missing, fallback
// when reading fails.
std::string ReadFolderValue(platform::RootKey root, const char* key, const char* name,
                            const char* fallback) {
    try {
        platform::TRegistry reg(root, platform::RegAccess::Read);
        if (!reg.OpenKey(key, false) || !reg.ValueExists(name)) return std::string();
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
    switch (language) {
        case 6:
            return "Kryds Zemble";
        case 7:
            return "R\xE4tsel Zemble";
        case 10:
            return "Crucigrama Zemble";
        default:
            return "Crossword Zemble";
    }
}

std::string DefaultProgramFolder(int language) {
    switch (language) {
        case 6:
            return "Deriz iz Iviza";
        case 7:
            return "R\xE4tsel";
        case 10:
            return "Crucigrama";
        default:
            return "Crossword";
    }
}

void SetTargetDirectory(std::string_view base, std::string_view folder) {
    const std::string drive = platform::ExtractFileDrive(base);
    SetupState.TargetDrive = drive.empty() ? 'c' : drive[0];
    std::string baseDir = base.empty()
                              ? std::string()
                              : platform::ExpandFullPath(base, platform::GetCurrentDirectory());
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
