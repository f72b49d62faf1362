// What the installation run asks of the desktop: shell links, loading a font, and
// the Program Manager conversation. The run decides what to make and in which
// order; these services only carry one request each out. The copying page hands
// the run the real services; tests hand it a recorder.
//
// Paths are Windows paths in Windows-1252, as everywhere in the run.
#pragma once

#include <cstdint>
#include <string>

namespace setup {

class InstallServices {
  public:
    virtual ~InstallServices() = default;

    // COM start of the run's step 8 (apartment model, once; the result is ignored).
    virtual void InitializeCom() = 0;

    // Writes a shell link at linkFile (a ".lnk" path) pointing at target, with the
    // description and working folder given; also makes the link visible in the
    // desktop's menu (its desktop entry), and says in entryWritten whether that
    // worked. Returns a COM result code: success when not negative.
    virtual int32_t CreateShellLink(const std::string& target, const std::string& linkFile,
                                    const std::string& description, const std::string& workingDir,
                                    bool& entryWritten) = 0;

    // The desktop entry that starts the installation's "UnInst.exe", in the
    // program group's submenu (name in UTF-8). False when it cannot be written.
    virtual bool WriteUninstallEntry(const std::string& groupDir, const std::string& nameUtf8,
                                     const std::string& installDir) = 0;

    // AddFontResource with the font file's full path; the result is ignored.
    virtual void AddFontResource(const std::string& fontFile) = 0;

    // Opens the conversation with the service (an empty topic) when it is not
    // open yet and executes the command without waiting for its completion. The
    // conversation stays open. False when the link could not be opened or the
    // server refused the command.
    virtual bool DdeExecute(const std::string& service, const std::string& command) = 0;
};

}  // namespace setup
