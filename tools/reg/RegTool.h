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
// Files are REGEDIT4 text (format in Regedit4.h). A file is checked whole before
// anything is written, and written in one transaction: all of it or nothing.
// Names with control characters (line breaks, tabs, NUL) are refused on the way
// in; export writes every value the store holds and skips, with a warning, only
// names that an older store may hold with such characters. Export replaces a
// regular file atomically and writes straight into a device or a FIFO. Import
// reads only regular files, without blocking, of at most 64 MB.
//
// A damaged store (SQLite's quick check fails, or a read fails halfway) is an
// error: no verb answers from part of a store. Output that cannot be written
// (a full disk) is an error too.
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
