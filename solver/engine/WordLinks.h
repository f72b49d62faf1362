// Word-link lists: the words a result tab (TabWordLinks) or the synonym panel
// (SynonymWordLinks) shows with a synonym link, each with the TStrObj that holds
// the link.
//
// The list is kept sorted and compares without regard to case (Windows-1252 upper
// case, platform::AnsiCompareText), and it refuses duplicates: adding a word that
// is already present, in any case, leaves the list unchanged. The list owns its
// objects; Clear and destruction free them.
//
// A search that lists every word of a dictionary adds tens of thousands of words
// and asks for each listed word whether it is already present, so neither may
// cost more than a lookup, nor much memory (every fresh page is a page fault):
// each word's upper-case key is computed once, when it is added, and kept with
// the word in a shared text store; presence is a hash lookup in an open table of
// entry numbers; the sorted order (needed only by the index-based calls) is
// restored on demand by sorting what was added since and merging it in. The list
// keeps its objects by value: Objects hands out pointers into the list.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The synonym link of one listed word: the offset of its synonym group's head
// entry, valid in both synonym files.
struct TStrObj {
    int32_t SynonymLink = 0;
};

class WordLinkList {
  public:
    WordLinkList() = default;
    WordLinkList(const WordLinkList&) = delete;
    WordLinkList& operator=(const WordLinkList&) = delete;
    WordLinkList(WordLinkList&&) noexcept = default;
    WordLinkList& operator=(WordLinkList&&) noexcept = default;

    // Binary search without regard to case. True when present; index receives the
    // word's place, or the place where it would be inserted.
    bool Find(std::string_view word, int& index) const;
    bool Contains(std::string_view word) const { return Lookup(word) != kNone; }
    // Index of the word, or -1.
    int IndexOf(std::string_view word) const;

    // Adds the word in sorted place and takes the object's link. A duplicate is
    // refused: returns -1. Otherwise returns the new index.
    int Add(std::string_view word, std::unique_ptr<TStrObj> object);
    int Add(std::string_view word, int32_t synonymLink) {
        return Add(word, std::make_unique<TStrObj>(TStrObj{synonymLink}));
    }
    // The same without reporting the index, which would need the sorted order: a
    // search adds this way. False for a duplicate.
    bool Insert(std::string_view word, int32_t synonymLink);

    int Count() const { return static_cast<int>(FItems.size()); }
    // Valid until the list is next changed.
    std::string_view Strings(int index) const { return Word(Item(index)); }
    TStrObj* Objects(int index) const { return &Item(index).object; }
    // The object of the word, or nullptr when the word is not in the list.
    TStrObj* ObjectOf(std::string_view word) const;

    void Delete(int index);
    // Frees every object and empties the list.
    void Clear();

  private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr size_t kTextBlock = 64 * 1024;
    // A synonym page's list holds a few hundred words: its first block is small.
    static constexpr size_t kFirstTextBlock = 4 * 1024;
    struct Entry {
        uint32_t text;  // FText block << 16 | offset: the key, then the word if it differs
        uint32_t length;
        bool ownWord;  // the word as added differs from its key
        mutable TStrObj object;
    };

    std::string_view Key(const Entry& e) const;
    std::string_view Word(const Entry& e) const;
    uint32_t Lookup(std::string_view word) const;  // entry number, or kNone
    // The same with the word's hash, which an insert computes once for both.
    uint32_t Lookup(std::string_view word, uint32_t hash) const;
    uint32_t Append(std::string_view word, int32_t synonymLink, uint32_t hash);
    void Place(uint32_t hash, uint32_t n);
    void Rehash(size_t capacity);
    const Entry& Item(int index) const;
    void Sort() const;

    // Entries in the order added; a deque keeps each in place, so Objects stays valid.
    std::deque<Entry> FItems;
    std::vector<std::unique_ptr<char[]>> FText;  // blocks of kTextBlock bytes
    size_t FTextUsed = 0;                        // bytes used in the last block
    size_t FTextCapacity = 0;                    // and its size
    // Open addressing, a power of two: hash << 32 | entry number + 1; 0 is empty.
    std::vector<uint64_t> FSlots;
    // One bit per hash value modulo the filter's bits, set for every word in the
    // list: 16 bits per slot of the table, up to 2^18 bits (32 kB, which stays in
    // the cache), so a small list clears and keeps a small filter.
    static constexpr size_t kFilterWords = 4096;
    std::vector<uint64_t> FFilter;
    // Entry numbers in key order; entries added since the last sort are missing.
    mutable std::vector<uint32_t> FOrder;
};

}  // namespace engine
