// The duplicates rule of a search whose word links nobody keeps (the command
// line): whether a word, without regard to case, was listed with synonyms
// before. It answers exactly as WordLinkList::Contains on a list that started
// empty and received every marked word, at a fraction of the memory.
//
// A search lists the words of a run in the order of the file, and the files lay
// every run out in the alphabet's order (letters by their place in the alphabet,
// anything else before them by its byte value). So for each word length the
// marked words usually arrive in increasing order: they are kept as a sorted
// array of their upper-case keys, a word above the last one needs no lookup at
// all, and any other is found by binary search. A length whose words arrive out
// of order (another alphabet, a damaged file) moves to a hash set for the rest of
// the search, so no input makes either call more than logarithmic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/Scratch.h"
#include "solver/engine/DictFormat.h"
#include "solver/engine/LetterListUnit.h"

namespace engine {

class ListedWords {
  public:
    explicit ListedWords(const TLetterList& alphabet);

    bool Contains(std::string_view word) const;
    // Adds a word that Contains said is not there.
    void Insert(std::string_view word);
    // The two as a search asks them: true when the word was there; otherwise adds
    // it when marked.
    bool Seen(std::string_view word, bool marked);

  private:
    static constexpr size_t kChunkBytes = 16 * 1024;
    // The keys of one length, fixed-size records in chunks that never move.
    struct Keys {
        size_t count = 0;
        const char* last = nullptr;  // the highest key, the last one added
        std::vector<platform::ScratchBuffer> chunks;
        bool sorted = true;
        std::unordered_set<std::string> set;  // once not sorted
    };

    // Each byte's upper case, as its place in the order of the upper-case bytes
    // (the alphabet's letters in its order, after every other byte): keys made of
    // these compare with memcmp, and are equal exactly when the upper cases are.
    std::array<unsigned char, 256> FKeyByte{};
    std::array<Keys, kMaxWordLength + 1> FKeys;
    std::unordered_set<std::string> FLonger;  // keys above 30 letters (damaged files)

    size_t KeyOf(std::string_view word, char* key) const;
    const char* At(const Keys& k, size_t n, size_t i) const;
    bool Find(const Keys& k, size_t n, const char* key) const;
    void Add(Keys& k, size_t n, const char* key);
};

}  // namespace engine
