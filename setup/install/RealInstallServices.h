// The installation run's services on this desktop: shell links with their
// desktop entries, fonts through fontconfig, and the Program Manager
// conversation answered by our stand-in (platform/ProgMan.h).
#pragma once

#include "platform/ProgMan.h"
#include "setup/install/InstallServices.h"

namespace setup {

class RealInstallServices : public InstallServices {
  public:
    void InitializeCom() override;
    int32_t CreateShellLink(const std::string& target, const std::string& linkFile,
                            const std::string& description, const std::string& workingDir,
                            bool& entryWritten) override;
    bool WriteUninstallEntry(const std::string& groupDir, const std::string& nameUtf8,
                             const std::string& installDir) override;
    void AddFontResource(const std::string& fontFile) override;
    bool DdeExecute(const std::string& service, const std::string& command) override;

  private:
    platform::TDdeClientConv FConversation;
    std::string FService;
};

}  // namespace setup
