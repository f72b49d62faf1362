// The installation's own records for its uninstaller: "UnInst.rec" beside the
// uninstall log. The log names the files the run copied; the records name
// everything else the run made (shell links with their desktop entries, the
// uninstaller's entry, the program group's menu files, every registry value it
// wrote) and the files the user chose to keep, so that the uninstaller removes
// exactly what the installation made and keeps what another installation of the
// prefix still uses.
//
// Format: text lines ending in CR LF; fields separated by a tab; in each field the
// bytes below 0x20, 0x7F and "%" are written as "%" and two hex digits. Windows
// paths and registry names are Windows-1252, as in the log; desktop file names are
// our own ASCII names (no folder).
//
//   Setup      1  <edition language>        a new block: one run of the setup
//   Folder     <installation folder>        with its trailing backslash
//   Group      <program group folder>       with its trailing backslash
//   Link       <link file>  <desktop entry file name>
//   Entry      <desktop entry file name>    an entry without a link (the uninstaller's)
//   Menu       <menu file name>
//   Directory  <directory entry file name>
//   Value      <root>  <key>  <name>  <type>  <data>
//                                           a registry value: root HKLM or HKCR, type
//                                           REG_SZ or REG_DWORD (data in decimal)
//   Declined   <file>                       a file the user kept at this run
//
// Each record is written with one write before the thing it names is made, so a
// run that ends abruptly leaves a record of everything it made (and perhaps of
// one thing it did not get to). A second run into the same folder appends a new
// block. A reader skips lines it does not know.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace setup {

inline constexpr const char* kUninstallRecordsName = "UnInst.rec";

struct ValueRecord {
    platform::RootKey root = platform::RootKey::LocalMachine;
    std::string key;   // below the root, no leading backslash
    std::string name;  // empty: the key's default value
    bool integer = false;
    std::string text;  // a string value
    int32_t number = 0;

    // The same value (root, key and name, without regard to case).
    bool SameValue(const ValueRecord& other) const;
    bool SameData(const ValueRecord& other) const {
        return integer == other.integer && (integer ? number == other.number : text == other.text);
    }
};

// What the records of one installation folder say, all blocks read.
struct InstallationRecords {
    struct Link {
        std::string file;   // the .lnk, a Windows path
        std::string entry;  // its desktop entry's file name
    };
    int blocks = 0;
    int edition = 0;                                       // of the last block; 0 when unknown
    std::string folder;                                    // of the last block
    std::vector<std::string> groups;                       // every block's, each once
    std::vector<Link> links;                               // every block's
    std::vector<std::string> entries, menus, directories;  // every block's, each once
    // Every value written, the last write of each value (in any block) in the place
    // of its first.
    std::vector<ValueRecord> values;
    // The files the last block kept for the user.
    std::vector<std::string> declined;
    // Lines that were not records (damage); they are skipped.
    size_t unknownLines = 0;
};

// Reads the records' text. Never fails: what it does not understand is counted.
InstallationRecords ParseRecords(std::string_view text);

// The fields of a record line as they are written (for the writer and tests).
std::string RecordLine(const std::vector<std::string_view>& fields);

// Writes the records of one run, each line with one write. Opened as the log is
// (never through a symbolic link, never anything but a regular file). Writes to
// records that are not open are dropped, and so are writes after a failed one;
// Failed tells whether anything was lost.
class RecordsWriter {
  public:
    RecordsWriter() = default;
    ~RecordsWriter() { Close(); }
    RecordsWriter(const RecordsWriter&) = delete;
    RecordsWriter& operator=(const RecordsWriter&) = delete;

    // Opens (creating) the records for appending and starts a block.
    bool Open(std::string_view winPath, int edition, const std::string& folder);
    bool IsOpen() const { return FFd >= 0; }
    bool Failed() const { return FFailed; }
    void Close();

    void Group(const std::string& groupDir);
    void Link(const std::string& linkFile, const std::string& entryName);
    void Entry(const std::string& entryName);
    void Menu(const std::string& menuName);
    void Directory(const std::string& directoryName);
    void Value(const ValueRecord& value);
    void Declined(const std::string& file);

  private:
    void Write(const std::vector<std::string_view>& fields);
    int FFd = -1;
    bool FFailed = false;
};

// The installations of this prefix, in the order they were made (a folder
// installed again moves to the end): "<prefix>/installations", one installation
// folder per line (Windows-1252, CR LF). The uninstaller finds the other
// installations here, to keep what they still use.
std::string InstallationListFile();
// The folders listed; nullopt when the list exists but cannot be read.
std::optional<std::vector<std::string>> ReadInstallationList();
// Puts the folder at the end of the list (a line appended: a reader keeps the
// last line that names a folder).
bool AddToInstallationList(const std::string& folder);
// Takes the folder, and the folders in gone (installations that are no longer
// there), off the list; the list goes when it is empty.
bool RemoveFromInstallationList(const std::string& folder,
                                const std::vector<std::string>& gone = {});

}  // namespace setup
