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
// cost more than a lookup: each word's upper-case key is computed once, when it
// is added; presence is a hash lookup; the sorted order (needed only by the
// index-based calls) is restored on demand by sorting what was added since and
// merging it in.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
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
    bool Contains(std::string_view word) const;
    // Index of the word, or -1.
    int IndexOf(std::string_view word) const;

    // Adds the word in sorted place and takes the object. A duplicate is refused:
    // returns -1 and the object is freed. Otherwise returns the new index.
    int Add(std::string_view word, std::unique_ptr<TStrObj> object);
    int Add(std::string_view word, int32_t synonymLink) {
        return Add(word, std::make_unique<TStrObj>(TStrObj{synonymLink}));
    }
    // The same without reporting the index, which would need the sorted order: a
    // search adds this way. False for a duplicate.
    bool Insert(std::string_view word, int32_t synonymLink);

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int index) const { return Item(index).word; }
    TStrObj* Objects(int index) const { return Item(index).object.get(); }
    // The object of the word, or nullptr when the word is not in the list.
    TStrObj* ObjectOf(std::string_view word) const;

    void Delete(int index);
    // Frees every object and empties the list.
    void Clear();

  private:
    struct Entry {
        std::string word;
        std::string key;  // AnsiUpperCase(word)
        std::unique_ptr<TStrObj> object;
    };
    // Hash and equality without regard to case, so that a stored key and a word as
    // listed meet without building a key for the word.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    const Entry& Item(int index) const;
    void Sort() const;

    // In the order added; a deque keeps every entry (and the key the set views) in
    // place as it grows.
    std::deque<Entry> FItems;
    std::unordered_set<std::string_view, KeyHash, KeyEqual> FKeys;
    // FItems indices in key order; entries added since the last sort are missing.
    mutable std::vector<uint32_t> FOrder;
};

}  // namespace engine
