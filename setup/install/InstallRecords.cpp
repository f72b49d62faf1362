/*
 * Builds the registry values and settings-file lines an installation leaves behind, and writes
 * them. The builder functions only fill lists and store nothing, so a caller can note a list for
 * the uninstaller before handing the same list to WriteRegistryValues. That function stores one
 * list in one transaction, while AppendSettingsBlock adds lines to a companion's text file. Paths
 * are made by plain concatenation, so the folders passed in need their trailing backslash. No
 * state is kept between calls.
 */
#include "setup/install/InstallRecords.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "platform/HostFiles.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "setup/install/Manifest.h"
#include "setup/wizard/SetupCommon.h"
#include "shared/ComRegUnit.h"
#include "shared/DictionaryCatalogue.h"

namespace setup {

namespace {

// Drops one backslash at most: "D:\setup\" becomes "D:\setup" and "D:\" becomes "D:". The empty
// test must come first, because back() on an empty string is undefined.
std::string WithoutTrailingBackslash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// The root is left at ValueRecord's default; only the key below it is composed here, as product
// key, product and section joined by backslashes.
ValueRecord ProductString(const char* product, const char* section, const char* name,
                          std::string value) {
    ValueRecord v;
    v.key = std::string(shared::kProductKey) + "\\" + product + "\\" + section;
    v.name = name;
    v.text = std::move(value);
    return v;
}

// Reuses ProductString for the key and name with an empty text. The integer flag decides which of
// the two fields WriteRegistryValues stores, so it must be set together with number.
ValueRecord ProductInteger(const char* product, const char* section, const char* name,
                           int32_t value) {
    ValueRecord v = ProductString(product, section, name, {});
    v.integer = true;
    v.number = value;
    return v;
}

// No name is set, which makes this the default value of the key progId\subkey. Unlike the product
// values it lives below the classes root.
ValueRecord ClassesDefault(const char* progId, const char* subkey, std::string value) {
    ValueRecord v;
    v.root = platform::RootKey::ClassesRoot;
    v.key = std::string(progId) + "\\" + subkey;
    v.text = std::move(value);
    return v;
}

}  // namespace

RegistryValues InstallSourceValues(const std::string& sourceDir) {
    return {ProductString("CDROM", "Install", "Path", sourceDir),
            ProductString("CDROM", "Install", "VersionDate", kVersionDate)};
}

RegistryValues SolverValues(const TSetupState& s, const std::string& sourceDir) {
    // WriteDefaultDictionary's number: the edition's own dictionary.
    const int dictionary = shared::EditionDictionary(s.SetupLanguage);
    return {ProductString("Tarvix", "InstallDir", "Path", sourceDir),
            ProductInteger("Tarvix", "Language", "MainLanguage", s.SolverMainLanguage),
            ProductInteger("Tarvix", "Language", "HelpLanguage", s.SolverHelpLanguage),
            ProductInteger("Tarvix", "Language", "DictionaryLanguage", s.SolverDictionaryLanguage),
            ProductString("Tarvix", "Quickstart", "ShowQuickStart", "Yes"),
            ProductInteger("Tarvix", "Dictionary", "DictionaryNo", dictionary)};
}

RegistryValues UninstallInfoValues(const std::string& targetDir, const std::string& groupDir) {
    return {ProductString("Tarvix", "UnInstallInfo", "InstalledTo", targetDir),
            ProductString("Tarvix", "UnInstallInfo", "FolderLocation", groupDir)};
}

// The exception thrown for a key that cannot be opened leaves the lambda and abandons the
// transaction, so values written earlier in the loop are dropped with it. The caller gets the
// reason through why, which is overwritten on success too.
bool WriteRegistryValues(const RegistryValues& values, std::string& why) {
    const platform::Status status = platform::RegistryTransaction([&] {
        for (const ValueRecord& v : values) {
            // Each record names its own root, so every value gets a fresh TRegistry; one list may
            // therefore mix product values and class keys.
            platform::TRegistry reg(v.root);
            if (!reg.OpenKey("\\" + v.key, true))
                throw platform::ERegistryException("registry: the key " + v.key +
                                                   " cannot be created");
            if (v.integer)
                reg.WriteInteger(v.name, v.number);
            else
                reg.WriteString(v.name, v.text);
        }
    });
    why = status.Message();
    return status.Ok();
}

// The four texts stand in the order Danish, German, Spanish, English. With targetDir "C:\CW\" and
// German, ModelOgVej becomes "C:\CW\Builder\Walk" and Gemmested "C:\CW\Lagern". The class keys and
// the settings lines both take their folders from here, which keeps the two in step.
BuilderPaths BuilderPathsFor(int lang, const std::string& targetDir) {
    BuilderPaths p;
    p.Skabelon = targetDir + TextByLanguage(lang, "Bygger\\Model", "Builder\\Skabelon",
                                            "Construc\\Skabelon", "Builder\\Skabelon");
    p.ModelOgVej = targetDir + TextByLanguage(lang, "Bygger\\Vej", "Builder\\Walk",
                                              "Construc\\Walk", "Builder\\Walk");
    p.Gemmested = targetDir + TextByLanguage(lang, "Lager", "Lagern", "Magasin", "Store");
    return p;
}

// dataRoot is the medium for a compact Builder and the installation folder otherwise. CDRom holds
// the whole source folder without its last backslash, whereas the settings file gets only the
// drive: "D:\setup\" gives "D:\setup" here and "D:" there.
RegistryValues BuilderClassKeyValues(const BuilderPaths& p, const std::string& dataRoot,
                                     const std::string& sourceDir) {
    return {ClassesDefault(BuilderProgId, "Dictionary", dataRoot + "Dic"),
            ClassesDefault(BuilderProgId, "Skabelon", p.Skabelon),
            ClassesDefault(BuilderProgId, "ModelOgVej", p.ModelOgVej),
            ClassesDefault(BuilderProgId, "Gemmested", p.Gemmested),
            ClassesDefault(BuilderProgId, "CDRom", WithoutTrailingBackslash(sourceDir))};
}

RegistryValues DrawerClassKeyValues(const std::string& dataRoot) {
    return {ClassesDefault(DrawerProgId, "Tegninger", dataRoot + "Bmps")};
}

// Parametre deliberately repeats the ModelOgVej folder, so a change to that path has to reach both
// lines.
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

// Success means that the whole block was written and the descriptor closed without error. Nothing
// is undone after a partial write, so calling again after a failure could leave the lines in the
// file twice.
bool AppendSettingsBlock(const std::string& file, const std::vector<std::string>& lines) {
    const auto host = platform::WindowsToHost(file);
    if (!host) return false;
    // The settings file was installed a moment ago: a regular file, never a link.
    const int fd =
        open(host->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    // The type is checked on the open descriptor, not on the path, so the answer holds for the
    // very file that is written. O_NONBLOCK above keeps the open itself from hanging on a pipe
    // before this check is reached.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    // The leading line break also ends a last line that has none of its own; otherwise the first
    // setting would be glued to it. For one line the block is CR LF, "Pix=C:\CW\Bmps", CR LF.
    std::string block = "\r\n";
    for (const auto& line : lines) block += line + "\r\n";
    // One write: the block arrives whole or, on a failing disk, as far as it went.
    bool ok = platform::WriteAllToDescriptor(fd, block).Ok();
    // close stands on the left of && so that it runs even after a failed write; the other way
    // round the descriptor would leak. An error that only close reports counts as a failure.
    ok = close(fd) == 0 && ok;
    return ok;
}

std::string UninstallDisplayName(int setupLanguage) {
    return TextByLanguage(setupLanguage, "Duzez ed Uride zozoriziva", "Vudididodozarivprogrammen",
                          "Programas de Crucigramas", "Crossword programs");
}

RegistryValues UninstallRegistrationValues(int setupLanguage, const std::string& targetDir) {
    ValueRecord name;
    name.key = kUninstallKey;
    name.name = "DisplayName";
    name.text = UninstallDisplayName(setupLanguage);
    // Copied from name to share its key; only the value's name and text are then replaced.
    ValueRecord command = name;
    command.name = "UninstallString";
    command.text = targetDir + "UnInst.exe";
    return {name, command};
}

}  // namespace setup
