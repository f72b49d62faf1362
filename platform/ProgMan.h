// The Program Manager conversation, answered inside our own process.
//
// The setup asks for its program group as Windows programs did: a DDE
// conversation with the service "ProgMan" and an execute request such as
// [CreateGroup("Crossword")]. Our stand-in parses the request (it never runs
// the text) and makes the group what the desktop understands: the folder below
// the user's Programs folder and a submenu (DesktopEntry.h) that gathers the
// desktop entries of the group's shortcuts.
//
// Request syntax: one or more commands, each "[" name "(" arguments ")" "]",
// blanks and line breaks between them ignored. Arguments are separated by
// commas; an argument in double quotes may hold commas, parentheses and
// brackets and ends at the next double quote (there is no escape).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DdeCommand {
    std::string name;
    std::vector<std::string> args;
};

// nullopt when the text is not a well-formed request.
std::optional<std::vector<DdeCommand>> ParseDdeCommands(std::string_view text);

// Program Manager's answer to an execute request (Windows-1252 text). Knows
// CreateGroup(name[, ignored]) and ShowGroup(name, show command). False when the
// request is malformed, names another command, or a command fails; commands
// before the failing one stay done, as with Program Manager.
bool ProgManExecute(std::string_view text);

// CreateGroup: the folder Programs\name and its submenu. The name is a path
// below the Programs folder; a drive, a leading backslash, and "." or ".."
// components are refused, so a request never reaches outside that folder.
bool ProgManCreateGroup(std::string_view name);
// The host paths of the files CreateGroup(name) writes for the submenu: the
// group's menu file, then the directory entry of each level from the outermost;
// nullopt for a name it refuses.
std::optional<std::vector<std::string>> ProgManGroupFiles(std::string_view name);

// The client side, in the manner of the form library's DDE client component.
class TDdeClientConv {
  public:
    // The service and topic of the next OpenLink; closes an open link.
    void SetLink(std::string_view service, std::string_view topic);
    // Only "ProgMan" answers (any case), with an empty topic or "ProgMan".
    bool OpenLink();
    void CloseLink() { FOpen = false; }
    bool IsOpen() const { return FOpen; }
    // Sends an execute request on the open link. Our server answers at once, so
    // waiting or not makes no difference. False when no link is open or the
    // server refused the request.
    bool ExecuteMacro(std::string_view command, bool wait);

  private:
    std::string FService, FTopic;
    bool FOpen = false;
};

}  // namespace platform
