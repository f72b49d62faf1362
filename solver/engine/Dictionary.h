// The open dictionary: alphabet, word index and the three files (see DictFormat.h
// for the layout of the files).
//
// One Dictionary lives for the whole run of a program and is reloaded by every
// dictionary selection. Opening follows the two places a dictionary may lie: the
// program's own folder first, then the folder the setup recorded ("InstallDir"
// "Path"). The steps that belong to a window (cursor, clearing memos, the
// not-found box and its retry) are the caller's; Open reports the outcome.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/Files.h"
#include "solver/engine/LetterListUnit.h"

namespace engine {

constexpr int kMaxWordLength = 30;

// A load that ends with an error the user is told about ("Fejl i MyBlockRead 1",
// "MaxLetterList overflow.", a read error). The alphabet and the index entries
// read so far stay.
class EDictionaryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One word record: the word (Windows-1252, upper case), whether it has synonyms,
// and its link (the offset of its synonym group's head entry).
struct WordRecord {
    std::string word;
    bool hasSynonyms = false;
    int32_t link = 0;
};

class Dictionary {
public:
    enum class OpenResult { Ok, NotFound };

    // Closes the three files (errors ignored), opens them from programDir, else from
    // installPath (joined as they stand), and loads the alphabet (with the Danish
    // seeding when dictionaryLanguage is 6) and the index. NotFound when neither
    // place has all three. Throws EDictionaryError for a damaged header or index.
    // WordIndex is cleared first: an entry of 0 means "no run".
    OpenResult Open(const std::string& wordBase, const std::string& synonymBase1,
                    const std::string& synonymBase2, int dictionaryLanguage,
                    const std::string& programDir, const std::string& installPath);

    // Closes the word file, the first and the second synonym file in that order;
    // false at the first close that fails (the rest are then not closed).
    bool CloseFiles();

    bool IsOpen() const { return FWordFile.IsOpen(); }

    const TLetterList& Letters() const { return FLetters; }
    TLetterList& Letters() { return FLetters; }

    // WordIndex[length][position][letter index], all 1-based; 0 = no run.
    int32_t RunOffset(int length, int position, int letterIndex) const;
    void SetRunOffset(int length, int position, int letterIndex, int32_t offset);

    platform::BinaryFile& WordFile() { return FWordFile; }
    platform::BinaryFile& SynonymFile1() { return FSynonymFile1; }
    platform::BinaryFile& SynonymFile2() { return FSynonymFile2; }

private:
    TLetterList FLetters;
    int32_t FWordIndex[kMaxWordLength + 1][kMaxWordLength + 1][MaxLetterList + 1] = {};
    platform::BinaryFile FWordFile, FSynonymFile1, FSynonymFile2;
};

// Buffered sequential reading of word records from an offset of the word file: a
// run is read in blocks, never one system call per byte. Next returns false at the
// end of the file, and also for a record that is damaged (no zero byte within 30
// letters, a link cut off by the end of the file): the run ends there.
class WordRecordReader {
public:
    WordRecordReader(platform::BinaryFile& file, int64_t offset);
    bool Next(WordRecord& record);

private:
    platform::BinaryFile& FFile;
    int64_t FFilePos;
    unsigned char FBuffer[8192];
    size_t FBufLen = 0;
    size_t FBufPos = 0;
    bool FEof = false;
    bool Fill();
};

}  // namespace engine
