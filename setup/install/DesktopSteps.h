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

void CreateShortcut(InstallServices& services, const ShellLinkRequest& link);

// The fonts folder as the registry names it; "C:\Windows\Fonts" when it cannot be read.
std::string GetFontsDir();
// Copies the two fonts from SourceDir + "Fonts\" (never over an installed one,
// never logged), loads them and registers them.
void InstallFonts(InstallServices& services, TextLog& log, const std::string& sourceDir);

// The Program Manager command that creates the group, or empty when none is sent:
// a folder holding a double quote is not sent; the command holds at most 255
// characters.
std::string CreateGroupCommand(const std::string& programFolder);
// Sends the CreateGroup request when the Programs folder is still the one the
// program folder page saw.
void RequestProgramGroup(InstallServices& services, const TSetupState& s);

}  // namespace setup
