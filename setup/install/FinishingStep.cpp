/*
 * Decides which component installers are needed and starts them. FinishingCommands only builds
 * argument vectors, with the language folder between the medium's folder and the program name, so
 * the decision can be tested without running anything. StartFinishingCommands then launches them
 * in list order.
 */
#include "setup/install/FinishingStep.h"

#include "platform/Process.h"
#include "shared/Language.h"

namespace setup {

std::string ComponentLanguageFolder(int setupLanguage) {
    switch (shared::LanguageOf(setupLanguage)) {
        case shared::Language::Danish:
            return "da\\";
        case shared::Language::German:
            return "de\\";
        case shared::Language::Spanish:
            return "es\\";
        default:
            return "en\\";
    }
}

std::vector<std::vector<std::string>> FinishingCommands(const SystemComponents& system,
                                                        int setupLanguage,
                                                        const std::string& ieSetupDir,
                                                        const std::string& htmlHelpUpdateDir) {
    const std::string language = ComponentLanguageFolder(setupLanguage);
    const std::vector<std::string> browser = {ieSetupDir + language + "ie5setup.exe"};
    std::vector<std::vector<std::string>> commands;
    // Without a browser the decision ends here; the help and DCOM tests are not looked at.
    if (!system.HtmAssociated) {
        commands.push_back(browser);
        return commands;
    }
    bool browserStarted = false;
    if (!system.ChmAssociated) {
        if (system.IsWindows95) {
            commands.push_back(browser);
            browserStarted = true;
        } else {
            commands.push_back({htmlHelpUpdateDir + language + "hhupd.exe"});
        }
    }
    if (!system.DcomEnabled) {
        // On Windows 95 the browser installer also answers for missing DCOM. If missing help has
        // already queued it, the DCOM installer follows instead, which keeps the browser installer
        // from being listed twice.
        if (system.IsWindows95 && !browserStarted) {
            commands.push_back(browser);
        } else {
            commands.push_back({ieSetupDir + language + "Dcom95.exe", "/c"});
        }
    }
    return commands;
}

void StartFinishingCommands(const std::vector<std::vector<std::string>>& commands) {
    for (const auto& argv : commands) platform::WinExecArgv(argv, platform::ShowWindow::Normal);
}

}  // namespace setup
