// The installation's steps on the desktop: which shortcuts it makes (names by
// language, targets, descriptions, working folders), the fonts and the program
// group request. Each step decides everything and hands InstallServices only the
// one effect; nothing here stops the run or reports a failure.
#pragma once

#include <string>

#include "setup/install/InstallServices.h"
#include "setup/install/Manifest.h"
#include "setup/install/ShellUtl.h"
#include "setup/wizard/SetupState.h"

namespace setup {

struct ShellLinkRequest {
    std::string target, linkFile, description, workingDir;
};

// The Solver's Spanish title: the name of its Spanish program shortcut and of
// its help shortcut after "Ayuda para ".
inline constexpr const char* kSolverSpanishTitle = "Revodazo";

ShellLinkRequest BuilderHelpShortcut(const TSetupState& s, const InstallFolders& f,
                                     const std::string& groupDir);
ShellLinkRequest DrawerHelpShortcut(const TSetupState& s, const InstallFolders& f,
                                    const std::string& groupDir);
ShellLinkRequest SolverHelpShortcut(const TSetupState& s, const InstallFolders& f,
                                    const std::string& groupDir);
ShellLinkRequest SolverProgramShortcut(const TSetupState& s, const InstallFolders& f,
                                       const std::string& groupDir);
ShellLinkRequest BuilderProgramShortcut(const TSetupState& s, const InstallFolders& f,
                                        const std::string& groupDir);
ShellLinkRequest DrawerProgramShortcut(const TSetupState& s, const InstallFolders& f,
                                       const std::string& groupDir);

// What became of a shortcut: the link file, and its desktop entry.
struct ShortcutMade {
    bool link = false;
    bool entry = false;
};
ShortcutMade CreateShortcut(InstallServices& services, const ShellLinkRequest& link);

// The fonts folder as the registry names it; "C:\Windows\Fonts" when it cannot be read.
std::string GetFontsDir();
// Copies the two fonts from SourceDir + "Fonts\" (never over an installed one,
// never logged), loads them and registers them.
void InstallFonts(InstallServices& services, TextLog& log, const std::string& sourceDir);

// The Program Manager command that creates the group, or empty when none is sent:
// a folder holding a double quote is not sent; the command holds at most 255
// characters.
std::string CreateGroupCommand(const std::string& programFolder);
// The request for the program group, or empty when none is sent: the Programs
// folder is no longer the one the program folder page saw, or the folder holds a
// double quote.
std::string ProgramGroupRequest(const TSetupState& s);
// Sends that request, when there is one. False when it was sent and failed.
bool RequestProgramGroup(InstallServices& services, const TSetupState& s);

}  // namespace setup
