/*
 * Carries out the installation run's requests by handing them to the shell link code and the
 * platform layer, reducing detailed results to the plain values the interface returns. The only
 * state is the conversation and the service name it was opened for.
 */
#include "setup/install/RealInstallServices.h"

#include "platform/DesktopEntry.h"
#include "platform/Fonts.h"
#include "platform/Text.h"
#include "setup/install/ShellOBJ.h"

namespace setup {

void RealInstallServices::InitializeCom() { CoInitialize(); }

int32_t RealInstallServices::CreateShellLink(const std::string& target, const std::string& linkFile,
                                             const std::string& description,
                                             const std::string& workingDir, bool& entryWritten) {
    // The qualification is needed: inside the class the bare name would find this method and not
    // the free function.
    return setup::CreateShellLink(target, linkFile, description, workingDir, &entryWritten);
}

bool RealInstallServices::WriteUninstallEntry(const std::string& groupDir,
                                              const std::string& nameUtf8,
                                              const std::string& installDir) {
    return platform::WriteUninstallEntry(groupDir, nameUtf8, installDir).Ok();
}

void RealInstallServices::AddFontResource(const std::string& fontFile) {
    platform::AddFontResource(fontFile);
}

bool RealInstallServices::DdeExecute(const std::string& service, const std::string& command) {
    // The link is opened once and left open, as the copying page's client does.
    if (!FConversation.IsOpen() || !platform::AnsiSameText(FService, service)) {
        // A service name that differs in more than case replaces the link. If opening fails, the
        // command is not sent.
        FService = service;
        FConversation.SetLink(service, "");
        if (!FConversation.OpenLink()) return false;
    }
    return FConversation.ExecuteMacro(command, false);
}

}  // namespace setup
