/*
 * Works out what the installation puts on the desktop and passes the effects to InstallServices.
 * The shortcut builders turn the chosen languages and folders into a ShellLinkRequest, which
 * CreateShortcut then carries out. Fonts follow a fixed order: find the folder, create it, copy,
 * load, register. The program group request is built as text first and is sent over DDE only when
 * that text is not empty. Folder strings are joined to file names directly, so they must arrive
 * with a trailing backslash.
 */
#include "setup/install/DesktopSteps.h"

#include <exception>

#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "shared/Language.h"

namespace setup {

namespace {

// No separator is added, so groupDir must end in a backslash: "C:\Menu\" and "Builder" give
// "C:\Menu\Builder.lnk".
std::string LinkFile(const std::string& groupDir, const std::string& name) {
    return groupDir + name + ".lnk";
}

// Reads a value of the user's Shell Folders key, opening each level without
// creating it. nullopt-like: found=false when a key or the value is missing;
// throws when the store fails.
std::string ReadShellFolder(const char* name, bool& found) {
    platform::TRegistry reg(platform::RootKey::CurrentUser, platform::RegAccess::Read);
    found = false;
    for (const char* level :
         {"Software", "Microsoft", "Windows", "CurrentVersion", "Explorer", "Shell Folders"})
        if (!reg.OpenKey(level, false)) return {};
    // Testing for the value first keeps a missing one apart from an empty one: an empty value
    // still returns with found set to true.
    if (!reg.ValueExists(name)) return {};
    found = true;
    return reg.ReadString(name);
}

}  // namespace

// The help shortcuts start in the common TargetDir, while the program shortcuts start in their own
// program's folder.
ShellLinkRequest BuilderHelpShortcut(const TSetupState& s, const InstallFolders& f,
                                     const std::string& groupDir) {
    const std::string name =
        AnsiByLanguage(s.BuilderLanguage, "Hjælp til Byggeren", "Hilfe für Generator",
                       "Ayuda para El Constructor", "Help for the Builder");
    return {f.BuilderDir + BuilderHelpFile(s.BuilderLanguage), LinkFile(groupDir, name), name,
            f.TargetDir};
}

ShellLinkRequest DrawerHelpShortcut(const TSetupState& s, const InstallFolders& f,
                                    const std::string& groupDir) {
    const std::string name =
        AnsiByLanguage(s.DrawerLanguage, "Hjælp til Tegneren", "Hilfe für Zeichner",
                       "Ayuda para El Diseñador", "Help for the Draftsman");
    // Danish alone has a description that differs from the name. Its literal does not pass through
    // AnsiByLanguage, so it is converted to ANSI here.
    const std::string description = LanguageChoice(s.DrawerLanguage) == shared::kLangDanish
                                        ? platform::Utf8ToAnsi("Hjælp til Tegner-programmet")
                                        : name;
    return {f.DrawerDir + DrawerHelpFile(s.DrawerLanguage), LinkFile(groupDir, name), description,
            f.TargetDir};
}

// Two languages meet here: the name follows SetupLanguage and the file follows SolverHelpLanguage.
// A Danish setup with German help gives a Danish title that opens the German help file.
ShellLinkRequest SolverHelpShortcut(const TSetupState& s, const InstallFolders& f,
                                    const std::string& groupDir) {
    // Kept in a local so that the pointer from c_str() stays valid while AnsiByLanguage reads it.
    const std::string spanish = std::string("Ayuda para ") + kSolverSpanishTitle;
    const std::string name = AnsiByLanguage(s.SetupLanguage, "Hjælp til Løseren", "Hilfe für Vader",
                                            spanish.c_str(), "Help for the Tarvix");
    return {f.SolverDir + shared::HelpFileName(s.SolverHelpLanguage), LinkFile(groupDir, name),
            name, f.TargetDir};
}

ShellLinkRequest SolverProgramShortcut(const TSetupState& s, const InstallFolders& f,
                                       const std::string& groupDir) {
    const std::string name =
        AnsiByLanguage(s.SetupLanguage, "Rizar", "Vader", kSolverSpanishTitle, "Tarvix");
    const std::string description = AnsiByLanguage(s.SetupLanguage, "Ord finder", "Wort finder",
                                                   "Buscar palabras", "Find words");
    // SolverTargetName gets the code after LanguageChoice, unlike the builders for the other two
    // programs, which pass their language code on as it is.
    return {f.SolverDir + SolverTargetName(LanguageChoice(s.SetupLanguage)),
            LinkFile(groupDir, name), description, f.SolverDir};
}

ShellLinkRequest BuilderProgramShortcut(const TSetupState& s, const InstallFolders& f,
                                        const std::string& groupDir) {
    const std::string name =
        AnsiByLanguage(s.BuilderLanguage, "Bygger", "Generator", "El Constructor", "Builder");
    // The description is the same in every language; only the name and the target vary.
    return {f.BuilderDir + BuilderExecutable(s.BuilderLanguage), LinkFile(groupDir, name),
            "Generator", f.BuilderDir};
}

ShellLinkRequest DrawerProgramShortcut(const TSetupState& s, const InstallFolders& f,
                                       const std::string& groupDir) {
    const std::string name =
        AnsiByLanguage(s.DrawerLanguage, "Tegner", "Zeichner", "El Diseñador", "Draftsman");
    return {f.DrawerDir + DrawerExecutable(s.DrawerLanguage), LinkFile(groupDir, name), "Designer",
            f.DrawerDir};
}

ShortcutMade CreateShortcut(InstallServices& services, const ShellLinkRequest& link) {
    ShortcutMade made;
    // A result of zero or more counts as success, as with an HRESULT, so a value such as 1 still
    // means that the link was made.
    made.link = services.CreateShellLink(link.target, link.linkFile, link.description,
                                         link.workingDir, made.entry) >= 0;
    // Drops an entry flag left set by a failed call, so entry can be true only when link is.
    made.entry = made.link && made.entry;
    return made;
}

// A missing key, a missing value, an empty value and a store that throws all end in the same
// default folder, so callers always get a non-empty path.
std::string GetFontsDir() {
    std::string dir;
    try {
        bool found = false;
        dir = ReadShellFolder("Fonts", found);
    } catch (const std::exception&) {
        dir.clear();
    }
    return dir.empty() ? "C:\\Windows\\Fonts" : dir;
}

void InstallFonts(InstallServices& services, TextLog& log, const std::string& sourceDir) {
    const std::string fontsDir = platform::IncludeTrailingBackslash(GetFontsDir());
    // Every Windows has its fonts folder; a fresh prefix may not have made it yet.
    ForceDirectoryPath(fontsDir);
    // Bare names, because each serves three times: under the medium's Fonts folder, under
    // fontsDir, and in the registration below.
    const char* const files[] = {"techncln.ttf", "techncli.ttf"};
    // An installed font stays as it is: fail-if-exists, and fonts are not the
    // uninstaller's to remove.
    for (const char* file : files)
        CopyOneFile(log, sourceDir + "Fonts\\" + file, fontsDir + file, true, false);
    // Loading does not depend on the copy results, so a font that was already installed, and was
    // therefore not copied, is loaded as well.
    for (const char* file : files) services.AddFontResource(fontsDir + file);
    // Both in one transaction: one wait for a locked store, one commit. A failure
    // is ignored, as every font step's is.
    (void)platform::RegistryTransaction([] {
        shared::RegisterFont("Technical (TrueType)", "techncln.ttf");
        shared::RegisterFont("Technical Italic (TrueType)", "techncli.ttf");
    });
}

std::string CreateGroupCommand(const std::string& programFolder) {
    // A double quote would end the quoted argument of CreateGroup early and change the command, so
    // such a name gives no command.
    if (programFolder.find('"') != std::string::npos) return {};
    std::string command = "[CreateGroup(\"" + programFolder + "\")]\r\n";
    // The fixed text, with its line end, takes 19 characters, so a folder name of up to 236
    // characters passes whole.
    if (command.size() > 255) command.resize(255);
    return command;
}

std::string ProgramGroupRequest(const TSetupState& s) {
    std::string current = GetStartMenuProgramsDir();
    if (current.size() > 255) current.resize(255);
    // The comparison below covers the whole string, so s.StartMenuProgramsDir must carry its
    // trailing backslash too. Upper-casing both sides lets paths that differ only in case match,
    // as they name the same folder on Windows.
    current = platform::IncludeTrailingBackslash(current);
    if (platform::AnsiUpperCase(current) != platform::AnsiUpperCase(s.StartMenuProgramsDir))
        return {};
    return CreateGroupCommand(s.ProgramFolder);
}

bool RequestProgramGroup(InstallServices& services, const TSetupState& s) {
    const std::string command = ProgramGroupRequest(s);
    // Having nothing to send counts as success: the empty command short-circuits the test and
    // DdeExecute is not called.
    return command.empty() || services.DdeExecute("ProgMan", command);
}

}  // namespace setup
