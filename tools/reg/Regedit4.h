// REGEDIT4 text: the reader behind reg import and the writer behind reg export.
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\CrossWord Zemble\Tarvix\Language]
//   "MainLanguage"=dword:00000009
//   "DictLanguage"="UK"
//   @="default value"
//   "Bytes"=hex:01,02,ff
//
// Files are written as UTF-8 with "\n" line ends. Strings escape "\" and '"' with
// a backslash; a string holding a line break or a NUL is written as hex(1): with
// its Windows-1252 bytes and a closing 00. Binary data goes over lines of about 80
// characters, continued with a closing "\".
//
// The reader also takes Windows-1252 files (any file that is not valid UTF-8),
// "\r\n" line ends, ';' comments, hex(N): data (hex(1) a string, hex(4) a
// little-endian dword, others bytes), "[-KEY]" to delete a key and "name"=- to
// delete a value. It only parses: the whole file is checked before the caller
// writes anything. Names that hold control characters are refused for every key
// and value the file would create, as the store refuses them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace regtool {

// One change an import makes.
struct ImportOp {
    enum Kind { OpenKey, DeleteKey, SetValue, DeleteValue } kind = OpenKey;
    platform::RootKey root = platform::RootKey::LocalMachine;
    std::string path;  // for the two key operations; Windows-1252
    std::string name;  // for the two value operations; Windows-1252
    platform::RegDataType type = platform::RegDataType::String;
    std::string data;
    int32_t integer = 0;
};

// Parses a whole file. fileLabel names the file in messages. Throws UsageError
// naming the line for anything it cannot take.
std::vector<ImportOp> ParseRegedit4(const std::string& fileLabel, std::string text);

// The writer's pieces. Names must hold no control character (see
// HasControlCharacter): a REGEDIT4 line cannot carry a line break.
inline constexpr const char* kRegedit4Header = "REGEDIT4\n";
// "\n[HKEY_...\path]\n" for a key; fullPath in Windows-1252.
std::string Regedit4KeyLine(std::string_view fullPath);
// The line (or continued lines) of one value, ending in "\n".
std::string Regedit4ValueLine(const platform::RegValue& value);

}  // namespace regtool
