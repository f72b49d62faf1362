// Shell links: the ".lnk" files of the Start menu, in the published binary format
// of the Windows shell link, written and read by our own code.
//
// What we write, in file order (all integers little-endian):
//
//   ShellLinkHeader   76 bytes: header size 0x4C, the link class
//                     {00021401-0000-0000-C000-000000000046}, link flags, the
//                     target's attributes, creation/access/write FILETIMEs and
//                     size, icon index 0, show command SW_SHOWNORMAL, no hot key.
//   LinkInfo          the target as a local path: a 28-byte header, a VolumeID
//                     (a fixed drive, no label) and the local base path as a
//                     NUL-terminated ANSI string, then an empty common suffix.
//   StringData        NAME (description), WORKING_DIR, in that order, each a
//                     16-bit character count and ANSI characters (no IsUnicode
//                     flag: the strings are written as the ANSI interface does).
//   ExtraData         the 4-byte terminal block.
//
// The reader accepts what other writers produce as well: a target ID list (which
// it skips), Unicode strings, the Unicode local base path, arguments, relative
// path and icon location. It checks every offset and count against the file
// and reports damage as an error text, never by crashing.
//
// TShellLink keeps the shape of the shell's link object (set the path, the
// description and the working folder, then persist the object to a file) so the
// code that makes shortcuts reads as it did, without pretending to be COM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace platform {

// Result codes in the manner of COM: success when not negative.
using HResult = int32_t;
constexpr HResult kSOk = 0;
constexpr HResult kEFail = static_cast<int32_t>(0x80004005u);
constexpr HResult kEInvalidArg = static_cast<int32_t>(0x80070057u);
// HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND): the link file's folder cannot be reached.
constexpr HResult kEPathNotFound = static_cast<int32_t>(0x80070003u);
// HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED).
constexpr HResult kEAccessDenied = static_cast<int32_t>(0x80070005u);
inline bool Succeeded(HResult hr) { return hr >= 0; }

// The published identifiers, kept for readers of the code and for the header.
inline constexpr const char* kClsidShellLink = "{00021401-0000-0000-C000-000000000046}";
inline constexpr const char* kIidShellLinkA = "{000214EE-0000-0000-C000-000000000046}";
inline constexpr const char* kIidPersistFile = "{0000010B-0000-0000-C000-000000000046}";

// MAX_PATH: the shell's buffers hold 260 characters including the terminator.
constexpr size_t kMaxPath = 260;
// INFOTIPSIZE: the longest description the link object keeps.
constexpr size_t kMaxDescription = 1024;

// The content of one link. Strings are Windows-1252; paths are Windows paths.
struct ShellLinkData {
    std::string path;          // the target (LinkInfo's local base path + suffix)
    std::string description;   // NAME_STRING
    std::string workingDir;    // WORKING_DIR
    std::string arguments;     // COMMAND_LINE_ARGUMENTS
    std::string relativePath;  // RELATIVE_PATH
    std::string iconLocation;  // ICON_LOCATION
    uint32_t fileAttributes = 0;
    uint64_t creationTime = 0;  // FILETIMEs: 100 ns since 1601-01-01 UTC
    uint64_t accessTime = 0;
    uint64_t writeTime = 0;
    uint32_t fileSize = 0;
    int32_t iconIndex = 0;
    uint32_t showCommand = 1;  // SW_SHOWNORMAL
    uint16_t hotKey = 0;
};

// The bytes of a link holding data. Fails when a string does not fit its 16-bit
// count or holds NUL, or the path is empty.
StatusOr<std::string> EncodeShellLink(const ShellLinkData& data);

// Parses a link; fails with the reason when the bytes are not a link or are
// damaged.
StatusOr<ShellLinkData> DecodeShellLink(std::string_view bytes);

// Reads a link file (Windows path); fails when it cannot be read or parsed.
StatusOr<ShellLinkData> ReadShellLink(std::string_view linkFile);

// The link object.
class TShellLink {
  public:
    // SetPath takes the target as given and, when the target exists, its
    // attributes, times and size, as the shell does.
    HResult SetPath(std::string_view path);
    HResult SetDescription(std::string_view description);
    HResult SetWorkingDirectory(std::string_view dir);
    HResult SetArguments(std::string_view arguments);

    const ShellLinkData& Data() const { return FData; }

    // IPersistFile::Save: writes the link to linkFile (a Windows path), replacing
    // an existing file. The file appears whole or not at all. With remember, the
    // object takes linkFile as its current file.
    HResult Save(std::string_view linkFile, bool remember);
    // IPersistFile::Load.
    HResult Load(std::string_view linkFile);
    const std::string& CurrentFile() const { return FCurrentFile; }

  private:
    ShellLinkData FData;
    std::string FCurrentFile;
};

}  // namespace platform
