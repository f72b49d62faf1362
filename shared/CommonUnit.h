// Language codes, the program's own folder, the Windows version test and the
// launching of the compiled HTML help, shared by the solver and the setup.
#pragma once

#include <string>
#include <string_view>

#include "shared/Language.h"

namespace shared {

// Sets the three codes to 9, then reads "MainLanguage", "HelpLanguage" and
// "DictionaryLanguage" of Tarvix\Language in this order; the first value that
// cannot be read ends the reading.
void LoadLanguageCodes();
int GetMainLanguage();
int GetHelpLanguage();
int GetDictionaryLanguage();
void SetDictionaryLanguage(int code);
// Forgets the loaded codes (all back to -1), so the next getter reads again.
void ResetLanguageCodes();

// The help file of a language code: "Rizov.chm", "Riredez.chm", "Revodazo.chm",
// "Tarvix.chm" for any other code.
std::string HelpFileName(int languageCode);

// The running program's folder, with its trailing backslash (Windows form).
std::string GetProgramDir();

bool IsWin2000OrLater();

// The application's help-file name, which the main window sets at creation
// (program folder + help file of the main language). ShowHelp opens it.
void SetApplicationHelpFile(const std::string& path);
const std::string& ApplicationHelpFile();

// Opens the help: on Windows 2000 or later through RunChmCommand with the
// application's help file; before that through "start <viewer> "<program
// folder><help file>"" (the path quoted, as it may hold blanks), then the same
// line without "start", then RunChmCommand with the current folder's help file.
// Every line is started by WinExec: split into words, never given to a shell.
void ShowHelp();
// Starts the command registered for "chm.file", maximised. The registered line
// is split into words first and path replaces the first "%1" inside its word,
// so a path holding blanks, quotes or semicolons stays one argument. Nothing
// starts when no command is registered.
void RunChmCommand(std::string_view path);
// The first word of the command registered for ".chm" files; empty when any
// part is missing.
std::string FindChmViewer();
// The text after the first blank; empty when there is none.
std::string DropFirstWord(std::string_view text);
// The first word of a command line as FindChmViewer takes it.
std::string FirstWordOfCommand(std::string_view commandLine);

}  // namespace shared
