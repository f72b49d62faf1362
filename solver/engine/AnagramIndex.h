// The words of the open dictionary grouped by their letters, for anagram searches.
//
// A word's letters are its characters without the blanks of a word in several
// parts, counted per letter of the alphabet. Words with the same counts form one
// anagram class ("EVIL", "LIVE", "VILE"); a class is found from a set of letters by
// a hash lookup of the counts, and every class of a given number of letters lies in
// one list, so a search for the words that some of the letters make tests each
// class once, with a few vector compares.
//
// The index reads the word file the way a search for '*' does, every length's
// stretch in order, and keeps the words in that order: a word's rank is its place
// in that listing, and every anagram search lists in rank order. A word that the
// file holds twice is kept once, with synonyms when either record has them. Words
// holding a character that is neither a letter of the alphabet nor a blank can be
// no anagram of letters the user types, and are left out.
//
// The window builds the whole index once per dictionary (it lives with the loaded
// dictionary and is dropped with it); the command line, which answers one question
// per process, builds it with a filter that keeps only the words the question can
// use, which costs little more than reading the words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scratch.h"
#include "solver/engine/DictFormat.h"
#include "solver/engine/LetterListUnit.h"

namespace engine {

class Dictionary;

// Letter counts by alphabet index (index - 1), room for every letter an alphabet
// may hold, padded to whole 16-byte blocks.
constexpr int kLetterCountBytes = 48;
static_assert(kLetterCountBytes >= MaxLetterList && kLetterCountBytes % 16 == 0);

struct LetterCounts {
    alignas(16) std::array<uint8_t, kLetterCountBytes> n{};
    bool operator==(const LetterCounts&) const = default;
};

// The letters of a question: counts, wildcards ('?', any one letter) and their
// total.
struct AnagramLetters {
    LetterCounts counts;
    int wildcards = 0;
    int total = 0;  // letters and wildcards
};

// Reading typed letters: alphabet letters counted, '?' a wildcard, blanks and
// hyphens ignored. Anything else, no letter at all or more than 30 is refused.
enum class LettersStatus { Ok, NotALetter, Empty, TooMany };
struct ParsedLetters {
    LettersStatus status = LettersStatus::Ok;
    AnagramLetters letters;
    unsigned char offending = 0;  // NotALetter: the character
};
// text is Windows-1252, upper case.
ParsedLetters ParseAnagramLetters(std::string_view text, const TLetterList& alphabet);

// How many letters of `counts` (with `wildcards` for any letter) a class of
// `need` lacks: 0 when need fits in counts; need fits with wildcards when the
// result is at most wildcards.
int LettersLacking(const LetterCounts& need, const LetterCounts& have);
// have minus need, letter by letter, where need fits (no letter below 0).
LetterCounts TakeLetters(const LetterCounts& have, const LetterCounts& need);

class AnagramIndex {
  public:
    struct Word {
        uint32_t text;    // offset of the word in the text store
        uint8_t length;   // characters, blanks included
        uint8_t letters;  // characters without blanks
        bool hasSynonyms;
        int32_t link;
        uint32_t wordClass;
    };
    struct WordClass {
        uint32_t firstWord;  // into ClassWords
        uint32_t wordCount;
        int letters;
    };

    // Which words to keep: those whose letters fit `budget` (null: every word) and
    // number minLetters to maxLetters.
    struct Filter {
        const AnagramLetters* budget = nullptr;
        int minLetters = 1;
        int maxLetters = kMaxWordLength;
    };

    AnagramIndex() = default;
    // Reads every word of the open dictionary that the filter keeps. Read errors
    // throw EDictionaryError, as a search's do.
    static AnagramIndex Build(Dictionary& dictionary, const Filter& filter);
    static AnagramIndex Build(Dictionary& dictionary) { return Build(dictionary, Filter{}); }

    size_t WordCount() const { return FWords.size(); }
    size_t ClassCount() const { return FClasses.size(); }
    // By rank: the order a '*' search lists them in.
    const Word& WordAt(uint32_t rank) const { return FWords[rank]; }
    std::string_view Text(const Word& word) const {
        return std::string_view(FText.data() + word.text, word.length);
    }
    const WordClass& Class(uint32_t id) const { return FClasses[id]; }
    const LetterCounts& Counts(uint32_t classId) const { return FCounts[classId]; }
    // The ranks of a class's words, ascending.
    const uint32_t* ClassWords(const WordClass& c) const {
        return FClassWords.data() + c.firstWord;
    }
    // The class of exactly these letters, or -1.
    int64_t FindClass(const LetterCounts& counts) const;
    // The classes of words of `letters` letters, in the rank of their first word.
    const std::vector<uint32_t>& ClassesOfLength(int letters) const;
    // Bytes held, for the memory budget (about the word file's size at most).
    size_t MemoryBytes() const;

  private:
    uint32_t AddClass(const LetterCounts& counts, uint64_t hash, int letters);
    void GrowTable();

    // The window keeps the index of a whole dictionary, tens of megabytes.
    template <class T>
    using Array = std::vector<T, platform::LargeAllocator<T>>;
    Array<Word> FWords;
    Array<char> FText;
    Array<WordClass> FClasses;
    Array<LetterCounts> FCounts;
    Array<uint64_t> FHashes;      // by class
    Array<uint32_t> FClassWords;  // every class's ranks, class after class
    Array<uint32_t> FTable;       // open addressing: class id + 1, 0 = empty
    std::array<std::vector<uint32_t>, kMaxWordLength + 1> FByLength;
};

}  // namespace engine
