#include "solver/engine/WordLinks.h"

#include <algorithm>
#include <array>

#include "platform/Text.h"

namespace engine {

namespace {

const std::array<unsigned char, 256>& UpperTable() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) t[c] = platform::AnsiUpper(static_cast<unsigned char>(c));
        return t;
    }();
    return table;
}

// The key's bytes compare as AnsiCompareText compares the words: unsigned, the
// shorter first on a common start.
bool KeyLess(std::string_view a, std::string_view b) { return a < b; }

// <0, 0, >0 of the word's key against a stored key, without building the word's key.
int CompareWithKey(std::string_view key, std::string_view word) {
    const auto& upper = UpperTable();
    const size_t n = std::min(key.size(), word.size());
    for (size_t i = 0; i < n; ++i) {
        const int a = static_cast<unsigned char>(key[i]);
        const int b = upper[static_cast<unsigned char>(word[i])];
        if (a != b) return a - b;
    }
    if (key.size() == word.size()) return 0;
    return key.size() < word.size() ? -1 : 1;
}

}  // namespace

size_t WordLinkList::KeyHash::operator()(std::string_view s) const {
    // FNV-1a over the upper-case bytes.
    const auto& upper = UpperTable();
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= upper[c];
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

bool WordLinkList::KeyEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    const auto& upper = UpperTable();
    for (size_t i = 0; i < a.size(); ++i)
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

void WordLinkList::Sort() const {
    const size_t sorted = FOrder.size();
    if (sorted == FItems.size()) return;
    for (size_t i = sorted; i < FItems.size(); ++i) FOrder.push_back(static_cast<uint32_t>(i));
    auto less = [this](uint32_t a, uint32_t b) { return KeyLess(FItems[a].key, FItems[b].key); };
    std::sort(FOrder.begin() + static_cast<long>(sorted), FOrder.end(), less);
    std::inplace_merge(FOrder.begin(), FOrder.begin() + static_cast<long>(sorted), FOrder.end(),
                       less);
}

const WordLinkList::Entry& WordLinkList::Item(int index) const {
    Sort();
    return FItems[FOrder.at(static_cast<size_t>(index))];
}

bool WordLinkList::Find(std::string_view word, int& index) const {
    Sort();
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int cmp = CompareWithKey(FItems[FOrder[static_cast<size_t>(mid)]].key, word);
        if (cmp < 0) {
            low = mid + 1;
        } else if (cmp > 0) {
            high = mid - 1;
        } else {
            index = mid;
            return true;
        }
    }
    index = low;
    return false;
}

bool WordLinkList::Contains(std::string_view word) const { return FKeys.find(word) != FKeys.end(); }

int WordLinkList::IndexOf(std::string_view word) const {
    int index;
    return Find(word, index) ? index : -1;
}

bool WordLinkList::Insert(std::string_view word, int32_t synonymLink) {
    if (Contains(word)) return false;
    Entry& entry = FItems.emplace_back();
    entry.word = word;
    entry.key = platform::AnsiUpperCase(word);
    entry.object = std::make_unique<TStrObj>(TStrObj{synonymLink});
    FKeys.insert(entry.key);
    return true;
}

int WordLinkList::Add(std::string_view word, std::unique_ptr<TStrObj> object) {
    if (Contains(word)) return -1;
    Entry& entry = FItems.emplace_back();
    entry.word = word;
    entry.key = platform::AnsiUpperCase(word);
    entry.object = std::move(object);
    FKeys.insert(entry.key);
    int index;
    Find(word, index);
    return index;
}

TStrObj* WordLinkList::ObjectOf(std::string_view word) const {
    int index;
    return Find(word, index) ? Objects(index) : nullptr;
}

void WordLinkList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    Sort();
    const uint32_t removed = FOrder[static_cast<size_t>(index)];
    // Erasing from the middle of the deque moves entries, so the set's views and the
    // order's indices are rebuilt: deleting is rare, adding and finding are not.
    FItems.erase(FItems.begin() + removed);
    FOrder.erase(FOrder.begin() + index);
    for (uint32_t& i : FOrder)
        if (i > removed) --i;
    FKeys.clear();
    for (const Entry& entry : FItems) FKeys.insert(entry.key);
}

void WordLinkList::Clear() {
    FKeys.clear();
    FOrder.clear();
    FItems.clear();
}

}  // namespace engine
