// The registry tool: query, add, delete, export and import values of the store
// with the verbs and options of the Windows command of the same name.
//
//   reg query  KEY [/v NAME | /ve] [/s]
//   reg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]
//   reg delete KEY [/v NAME | /ve | /va] /f
//   reg export KEY FILE [/y]
//   reg import FILE
//
// KEY is ROOT\path with ROOT one of HKLM, HKCU, HKCR or their long names. Options
// are case-insensitive and may start with '/' or '-'. Command-line text is UTF-8;
// a character the store cannot hold (outside Windows-1252) is refused.
//
// Nothing asks questions, since the tool runs without a terminal: delete needs /f,
// add refuses to replace an existing value without /f, export refuses to replace
// an existing file without /y.
//
// Files are REGEDIT4 text, written as UTF-8 with "\n" line ends:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\CrossWord Zemble\Tarvix\Language]
//   "MainLanguage"=dword:00000009
//   "DictLanguage"="UK"
//   @="default value"
//   "Bytes"=hex:01,02,ff
//
// Strings escape "\" and '"' with a backslash; a string holding a line break or
// a NUL is written as hex(1): with its Windows-1252 bytes and a closing 00.
// Import also reads Windows-1252 files (any file that is not valid UTF-8), "\r\n"
// line ends, ';' comments, hex data continued over lines ending in "\", hex(N):
// data (hex(1) a string, hex(4) a little-endian dword, others bytes), "[-KEY]"
// to delete a key and "name"=- to delete a value. A file is checked whole before
// anything is written, and written in one transaction: all of it or nothing.
//
// Every error is one message on err and exit status 1.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace regtool {

// args are the words after the program name.
int RunReg(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace regtool
