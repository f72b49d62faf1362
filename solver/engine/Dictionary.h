// The open dictionary: alphabet, word index and the three files (see DictFormat.h
// for the layout of the files).
//
// One Dictionary lives for the whole run of a program and is reloaded by every
// dictionary selection. Opening follows the places a dictionary may lie: the
// program's own folder first, then the folder the setup recorded ("InstallDir"
// "Path"), then the folders that installed packages fill
// (InstalledDictionaryDirs). The steps that belong to a window (cursor, clearing
// memos, the not-found box and its retry) are the caller's; Open reports the
// outcome.
//
// Reading runs: WordRecordReader reads the records of a run in blocks. An index
// entry of 0 is "no run"; a reader made for offset 0 (or a negative offset, or one
// at or past the end of the file) returns no record at all. Every run ends at the
// first record that fails the run's own test, at an empty record (the word is
// empty), at the end of the file or at a damaged record; Next returns false for
// the last two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Scratch.h"
#include "solver/engine/DictFormat.h"
#include "solver/engine/LetterListUnit.h"
#include "solver/engine/ScrambledStream.h"

namespace engine {

inline constexpr char kShortIndexText[] = "Fejl i MyBlockRead 1";
// A file larger than the 32-bit offsets of the format can address.
inline constexpr char kFileTooLargeText[] = "The dictionary file is larger than 2 GB";
inline constexpr int64_t kMaxFileSize = int64_t{1} << 31;
// The longest alphabet header read: 40 letters, each as often as damage repeats
// it, are never this long in a file mkdict wrote.
inline constexpr size_t kMaxHeaderBytes = 64 * 1024;

// One word record: the word (Windows-1252, upper case), whether it has synonyms,
// and its link (the offset of its synonym group's head entry).
struct WordRecord {
    std::string word;
    bool hasSynonyms = false;
    int32_t link = 0;
};

// One word record at the file's position, byte by byte through ReadScrambled. The
// record is first set to an empty word, no synonyms and link 0; at the end of the
// file it stays so. A damaged record (no zero byte within 30 letters, a link cut
// off by the end of the file) also gives the empty record: the run ends there.
void ReadWordRecord(platform::BinaryFile& file, std::string& word, bool& hasSynonyms,
                    int32_t& link);
void ReadWordRecord(platform::BinaryFile& file, WordRecord& record);

// The host folders of installed dictionaries, each with its trailing slash:
// "crossword-zemble/" in every data folder of the system (platform::XdgDataDirs,
// /usr/local/share and /usr/share by default), in that order. A dictionary
// package puts its files there; the setup's installation never does.
std::vector<std::string> InstalledDictionaryDirs();

class Dictionary {
  public:
    enum class OpenResult { Ok, NotFound };

    // Closes the three files (errors ignored), opens them from programDir, else from
    // installPath (joined as they stand), else from the first folder of
    // InstalledDictionaryDirs that holds all three, and loads the alphabet (with the
    // Danish seeding when dictionaryLanguage is 6) and the index. NotFound when no
    // place has all three. Throws EDictionaryError for a damaged header or index,
    // and for a file of the three that exists but is not a regular file (a FIFO or
    // a device, whose reads would block or never end).
    // WordIndex is cleared first: an entry of 0 means "no run".
    OpenResult Open(const std::string& wordBase, const std::string& synonymBase1,
                    const std::string& synonymBase2, int dictionaryLanguage,
                    const std::string& programDir, const std::string& installPath);

    // The same load from three host paths (tools and tests): no search of folders.
    // False when a file cannot be opened. Throws as Open does, and for a file that
    // is not a regular file (a FIFO, a device).
    bool OpenHostFiles(const std::string& wordPath, const std::string& synonymPath1,
                       const std::string& synonymPath2, int dictionaryLanguage);

    // Closes the word file, the first and the second synonym file in that order;
    // false at the first close that fails (the rest are then not closed).
    bool CloseFiles();

    bool IsOpen() const { return FWordFile.IsOpen(); }

    const TLetterList& Letters() const { return FLetters; }
    TLetterList& Letters() { return FLetters; }

    // WordIndex[length][position][letter index], all 1-based; 0 = no run. Out of
    // range arguments read 0 (and are ignored by SetRunOffset).
    int32_t RunOffset(int length, int position, int letterIndex) const;
    void SetRunOffset(int length, int position, int letterIndex, int32_t offset);
    // The run of (length, position, letter byte): 0 when the letter is not in the
    // alphabet or there is no run.
    int32_t RunOffsetOf(int length, int position, unsigned char letter) const;

    // The buffer a search reads its runs into, kept with the dictionary: a
    // dictionary is searched many times, and fresh memory for each search costs
    // more than a short search. It takes blocks of up to largestBlock bytes (1 MB
    // where memory is cheap, the scratch; 64 kB otherwise) and kScanSlack
    // more. Returns nullptr while another search holds it (a search started from
    // inside one); ReleaseScanBuffer gives it back.
    unsigned char* TakeScanBuffer(size_t& largestBlock);
    void ReleaseScanBuffer() { FScanBufferTaken = false; }

    platform::BinaryFile& WordFile() { return FWordFile; }
    platform::BinaryFile& SynonymFile1() { return FSynonymFile1; }
    platform::BinaryFile& SynonymFile2() { return FSynonymFile2; }

  private:
    void CloseQuietly();
    // prefix is a Windows folder, or a host folder when host is true.
    bool TryOpen(const std::string& prefix, const std::string& wordBase,
                 const std::string& synonymBase1, const std::string& synonymBase2,
                 bool host = false);
    void Load(int dictionaryLanguage);
    void ClearIndex();
    int32_t* Slot(int length, int position, int letterIndex);

    TLetterList FLetters;
    // WordIndex, stored by (length, position) rows of FStride entries, each row made
    // when the first offset is stored in it: a dictionary names about 465 of the
    // 900 pairs, for the letters it has, and every page of memory that a short
    // search touches costs more than the search itself. FRows holds a row's number
    // + 1, 0 for none.
    uint16_t FRows[kMaxWordLength + 1][kMaxWordLength + 1] = {};
    std::vector<int32_t, platform::ScratchAllocator<int32_t>> FPool;
    int FStride = 0;
    unsigned char* FScanBuffer = nullptr;  // in the scratch, or FScanHeap's
    platform::ScratchBuffer FScanHeap;
    size_t FScanBlock = 0;
    bool FScanBufferTaken = false;
    platform::BinaryFile FWordFile, FSynonymFile1, FSynonymFile2;
};

// Buffered sequential reading of word records from an offset of the word file: a
// run is read in blocks, never one system call per byte. Next gives the same
// records as ReadWordRecord from the same offset. It returns false at the end of
// the file and for a damaged record (the record is then empty, link 0), and for an
// offset of 0 or less (no run) or at or past the end of the file. The closing
// empty record of a run is returned (true) with an empty word.
class WordRecordReader {
  public:
    WordRecordReader(platform::BinaryFile& file, int64_t offset);
    bool Next(WordRecord& record);

  private:
    ScrambledStream FStream;
};

}  // namespace engine
