// Word-link lists: the words a result tab (TabWordLinks) or the synonym panel
// (SynonymWordLinks) shows with a synonym link, each with the TStrObj that holds
// the link.
//
// The list is kept sorted and compares without regard to case (Windows-1252 upper
// case, platform::AnsiCompareText), and it refuses duplicates: adding a word that
// is already present, in any case, leaves the list unchanged. The list owns its
// objects; Clear and destruction free them.
#pragma once

#include <cstdint>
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
    bool Contains(std::string_view word) const;
    // Index of the word, or -1.
    int IndexOf(std::string_view word) const;

    // Inserts the word in sorted place and takes the object. A duplicate is refused:
    // returns -1 and the object is freed. Otherwise returns the new index.
    int Add(std::string_view word, std::unique_ptr<TStrObj> object);
    int Add(std::string_view word, int32_t synonymLink) {
        return Add(word, std::make_unique<TStrObj>(TStrObj{synonymLink}));
    }

    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& Strings(int index) const { return FItems[static_cast<size_t>(index)].word; }
    TStrObj* Objects(int index) const { return FItems[static_cast<size_t>(index)].object.get(); }
    // The object of the word, or nullptr when the word is not in the list.
    TStrObj* ObjectOf(std::string_view word) const;

    void Delete(int index);
    // Frees every object and empties the list.
    void Clear() { FItems.clear(); }

  private:
    struct Item {
        std::string word;
        std::unique_ptr<TStrObj> object;
    };
    std::vector<Item> FItems;
};

}  // namespace engine
