#include "setup/install/InstallRecords.h"

#include <fcntl.h>
#include <unistd.h>

#include <exception>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "setup/install/Manifest.h"
#include "setup/wizard/SetupCommon.h"
#include "shared/ComRegUnit.h"

namespace setup {

namespace {

const char* ByLanguage(int code, const char* da, const char* de, const char* es, const char* en) {
    switch (LanguageChoice(code)) {
        case 6:
            return da;
        case 7:
            return de;
        case 10:
            return es;
        default:
            return en;
    }
}

std::string WithoutTrailingBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

void WriteInstallSource(const std::string& sourceDir) {
    shared::WriteProductString("CDROM", "Install", "Path", sourceDir);
    shared::WriteProductString("CDROM", "Install", "VersionDate", kVersionDate);
}

void WriteSolverValues(const TSetupState& s, const std::string& sourceDir) {
    shared::WriteProductString("Tarvix", "InstallDir", "Path", sourceDir);
    shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", s.SolverMainLanguage);
    shared::WriteProductInteger("Tarvix", "Language", "HelpLanguage", s.SolverHelpLanguage);
    shared::WriteProductInteger("Tarvix", "Language", "DictionaryLanguage",
                                s.SolverDictionaryLanguage);
    shared::WriteProductString("Tarvix", "Quickstart", "ShowQuickStart", "Yes");
    WriteDefaultDictionary();
}

void WriteUninstallInfo(const std::string& targetDir, const std::string& groupDir) {
    shared::WriteProductString("Tarvix", "UnInstallInfo", "InstalledTo", targetDir);
    shared::WriteProductString("Tarvix", "UnInstallInfo", "FolderLocation", groupDir);
}

BuilderPaths BuilderPathsFor(int lang, const std::string& targetDir) {
    BuilderPaths p;
    p.Skabelon = targetDir + ByLanguage(lang, "Bygger\\Model", "Builder\\Skabelon",
                                        "Construc\\Skabelon", "Builder\\Skabelon");
    p.ModelOgVej = targetDir + ByLanguage(lang, "Bygger\\Vej", "Builder\\Walk", "Construc\\Walk",
                                          "Builder\\Walk");
    p.Gemmested = targetDir + ByLanguage(lang, "Lager", "Lagern", "Magasin", "Store");
    return p;
}

void WriteBuilderClassKeys(const BuilderPaths& p, const std::string& dataRoot,
                           const std::string& sourceDir) {
    shared::WriteClassesDefault(BuilderProgId, "Dictionary", dataRoot + "Dic");
    shared::WriteClassesDefault(BuilderProgId, "Skabelon", p.Skabelon);
    shared::WriteClassesDefault(BuilderProgId, "ModelOgVej", p.ModelOgVej);
    shared::WriteClassesDefault(BuilderProgId, "Gemmested", p.Gemmested);
    shared::WriteClassesDefault(BuilderProgId, "CDRom", WithoutTrailingBackslash(sourceDir));
}

void WriteDrawerClassKey(const std::string& dataRoot) {
    shared::WriteClassesDefault(DrawerProgId, "Tegninger", dataRoot + "Bmps");
}

std::vector<std::string> BuilderSettingsLines(const BuilderPaths& p, const std::string& cdDrive,
                                              const std::string& targetDir) {
    return {
        "Gemmested=" + p.Gemmested,   "Skabelon=" + p.Skabelon,
        "CDRom=" + cdDrive,           "Dictionary=" + targetDir + "Dic",
        "ModelOgVej=" + p.ModelOgVej, "Parametre=" + p.ModelOgVej,
    };
}

std::vector<std::string> DrawerSettingsLines(const std::string& picturesDir) {
    return {"Pix=" + picturesDir};
}

void AppendSettingsBlock(const std::string& file, const std::vector<std::string>& lines) {
    const auto host = platform::WindowsToHost(file);
    if (!host) return;
    const int fd = open(host->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    std::string block = "\r\n";
    for (const auto& line : lines) block += line + "\r\n";
    // One write: the block arrives whole or, on a failing disk, as far as it went.
    const char* data = block.data();
    size_t left = block.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, left);
        if (n <= 0) break;
        data += n;
        left -= static_cast<size_t>(n);
    }
    close(fd);
}

std::string UninstallDisplayName(int setupLanguage) {
    return ByLanguage(setupLanguage, "Duzez ed Uride zozoriziva", "Vudididodozarivprogrammen",
                      "Programas de Crucigramas", "Crossword programs");
}

void WriteUninstallRegistration(int setupLanguage, const std::string& targetDir) {
    try {
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        for (const char* level : {"SOFTWARE", "Microsoft", "Windows", "CurrentVersion", "UnInstall",
                                  "CrossWord Zemble"})
            if (!reg.OpenKey(level, true)) return;
        reg.WriteString("DisplayName", UninstallDisplayName(setupLanguage));
        reg.WriteString("UninstallString", targetDir + "UnInst.exe");
    } catch (const std::exception&) {
        // The registration is a courtesy to the system; the installation stands without it.
    }
}

}  // namespace setup
