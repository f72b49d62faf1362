// The setup program's shared operations that are no pages: its message boxes, the
// Yes/No question, the folder of the running setup program, the solver's default
// dictionary entry, and the four tests of the system that decide whether optional
// system components are still needed.
//
// Every text follows SetupState.SetupLanguage: 6 Danish, 7 German, 10 Spanish, any
// other English. Message boxes go through platform::Dialogs (OK only, no icon).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace setup {

// A message box's caption and text (UTF-8), as the operations below show them.
struct MessageText {
    std::string caption;
    std::string text;
};

MessageText NoProgramChosenMessage(int language);
MessageText NotEnoughSpaceMessage(int language);
// The paths are Windows-1252, as the installation run holds them.
MessageText CopyErrorMessage(int language, std::string_view source, std::string_view target);

// A folder whose name cannot be chosen (setup::UsableFolderName); name is UTF-8,
// as on disk.
MessageText UnusableFolderNameMessage(int language, std::string_view name);

void ShowNoProgramChosen();
void ShowNotEnoughSpace();
void ShowUnusableFolderName(std::string_view name);
// Shows the message and stops nothing: the caller decides what follows.
void ShowCopyError(std::string_view source, std::string_view target);

// The Yes/No question: 6 for yes, 7 for no. The question is UTF-8 (paths from the
// logic go through platform::AnsiToUtf8 first). The Yes/No window installs itself
// as the asker when it is created; without one, the question goes to
// platform::Dialogs as a Yes/No message box.
using YesNoAsker = std::function<int(const std::string& question)>;
void SetYesNoAsker(YesNoAsker asker);
int AskYesNo(const std::string& question);

// The running program's folder, ending in a backslash ("D:\" for D:\Setup.exe).
std::string SetupSourceDir();
// The folder of a program path: everything up to its last backslash ("" if none).
std::string FolderOfProgram(std::string_view programPath);

// Writes the solver's dictionary number for the edition (Danish 3, German 1,
// Spanish 5, else 4) as Tarvix\Dictionary "DictionaryNo"; returns the number.
int WriteDefaultDictionary();

bool IsWindows95();
// HKLM\SOFTWARE\MICROSOFT\OLE "EnableDCOM" starts with y or Y after trimming.
bool DcomEnabled();
// ".htm" / ".chm" name a file type whose SHELL\OPEN\COMMAND default is not empty.
bool HtmAssociated();
bool ChmAssociated();

}  // namespace setup
