// The completion page's finishing step as logic: which system-component
// installers of the medium to start, from the four tests of the system.
//
//   browser | HTML Help | DCOM | Windows 95 | started
//   no      | any       | any  | any        | browser installer
//   yes     | no        | yes  | no         | HTML Help update
//   yes     | no        | yes  | yes        | browser installer
//   yes     | no        | no   | no         | HTML Help update, then DCOM installer
//   yes     | no        | no   | yes        | browser installer, then DCOM installer
//   yes     | yes       | no   | no         | DCOM installer
//   yes     | yes       | no   | yes        | browser installer
//   yes     | yes       | yes  | any        | nothing
#pragma once

#include <string>
#include <vector>

namespace setup {

struct SystemComponents {
    bool HtmAssociated = true;  // a web browser opens .htm files
    bool ChmAssociated = true;  // compiled help opens .chm files
    bool DcomEnabled = true;
    bool IsWindows95 = false;
};

// "da\", "de\", "es\", or "en\" for any other code.
std::string ComponentLanguageFolder(int setupLanguage);

// The programs to start, in order, each as its argument vector (a Windows path
// and, for the DCOM installer, "/c"): at most two, the browser installer at
// most once.
std::vector<std::vector<std::string>> FinishingCommands(const SystemComponents& system,
                                                        int setupLanguage,
                                                        const std::string& ieSetupDir,
                                                        const std::string& htmlHelpUpdateDir);

// Starts them with a normally shown window, without waiting; failures are
// ignored. The argument vector keeps a medium path with blanks one word.
void StartFinishingCommands(const std::vector<std::vector<std::string>>& commands);

}  // namespace setup
