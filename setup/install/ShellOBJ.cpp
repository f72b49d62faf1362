#include "setup/install/ShellOBJ.h"

#include "platform/DesktopEntry.h"
#include "platform/ShellLink.h"

namespace setup {

namespace {
// The apartment is the user-interface thread's, and the setup has one thread.
bool gComStarted = false;
}  // namespace

int32_t CoInitialize() {
    if (gComStarted) return 1;  // S_FALSE: already initialised on this thread
    gComStarted = true;
    return platform::kSOk;
}

void CoUninitialize() { gComStarted = false; }

int32_t CreateShellLink(const std::string& target, const std::string& linkFile,
                        const std::string& description, const std::string& workingDir,
                        bool* entryWritten) {
    if (entryWritten) *entryWritten = false;
    if (!gComStarted) return kCoENotInitialized;
    platform::TShellLink link;
    link.SetPath(target);
    link.SetDescription(description);
    link.SetWorkingDirectory(workingDir);
    // IPersistFile::Save takes the file name in a 260-character wide buffer.
    if (linkFile.size() >= platform::kMaxPath) return platform::kEInvalidArg;
    const int32_t result = link.Save(linkFile, true);
    if (platform::Succeeded(result)) {
        const bool written =
            platform::WriteShortcutEntry(linkFile, target, description, workingDir).Ok();
        if (entryWritten) *entryWritten = written;
    }
    return result;
}

}  // namespace setup
