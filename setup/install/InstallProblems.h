// What the installation run could not do, told to the user at its end.
//
// Registry writes, shortcuts, the program group, the settings files and the
// uninstall log never stop the run; but an installation that lost its settings
// or its menu entries is not complete, and the completion page alone would say
// it is. The run collects one line per failed step, in the edition's language,
// and shows them in one message before the completion page.
#pragma once

#include <string>
#include <vector>

namespace setup {

enum class InstallProblem {
    Registry,          // detail: the store's reason
    UninstallLog,      // detail: the log's path
    UninstallRecords,  // detail: the records' path
    Shortcut,          // detail: the link's path
    MenuEntry,         // detail: the link's path
    ProgramGroup,      // detail: the program folder
    UninstallEntry,    // detail: the installation folder
    SettingsFile,      // detail: the settings file's path
};

class InstallProblems {
  public:
    explicit InstallProblems(int setupLanguage = 9) : FLanguage(setupLanguage) {}
    void SetLanguage(int setupLanguage) { FLanguage = setupLanguage; }

    // detail is Windows-1252 (a path) or the store's reason; a line that repeats
    // an earlier one is dropped.
    void Add(InstallProblem problem, const std::string& detail);
    bool Empty() const { return FLines.empty(); }
    // The lines (UTF-8), in the order they happened.
    const std::vector<std::string>& Lines() const { return FLines; }
    // The whole message (UTF-8): what could not be done, and what to do.
    std::string Message() const;
    std::string Caption() const;

  private:
    int FLanguage;
    std::vector<std::string> FLines;
};

// The registry's reason in the user's language: a store held by another program
// or a damaged store are named as such; any other reason stays as it is.
std::string RegistryReason(int language, const std::string& why);

}  // namespace setup
