#include "solver/engine/WordLinks.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// Tabulation hashing over the upper-case bytes: one table per place (modulo 16),
// each holding a random value for every byte's upper case, so that a word and its
// key hash alike and no byte waits for the one before it.
struct HashTables {
    uint32_t t[16][256];
    HashTables() {
        const auto& upper = UpperTable();
        for (uint32_t i = 0; i < 16; ++i)
            for (uint32_t c = 0; c < 256; ++c) {
                // splitmix64 of (place, upper case): fixed, the same every run
                uint64_t z = (i * 256u + upper[c] + 1) * 0x9E3779B97F4A7C15ull;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
                t[i][c] = static_cast<uint32_t>(z ^ (z >> 31));
            }
    }
};

uint32_t HashUpper(std::string_view s) {
    static const HashTables tables;
    uint32_t h = static_cast<uint32_t>(s.size()) * 0x9E3779B9u;
    for (size_t i = 0; i < s.size(); ++i) h ^= tables.t[i & 15][static_cast<unsigned char>(s[i])];
    return h;
}

bool SameUpper(std::string_view key, std::string_view word) {
    if (key.size() != word.size()) return false;
    const auto& upper = UpperTable();
    for (size_t i = 0; i < key.size(); ++i)
        if (static_cast<unsigned char>(key[i]) != upper[static_cast<unsigned char>(word[i])])
            return false;
    return true;
}

// <0, 0, >0 of a stored key against a word's key, without building the word's
// key: the order of AnsiCompareText (unsigned bytes, the shorter first on a
// common start).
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

std::string_view WordLinkList::Key(const Entry& e) const {
    return {FText[e.text >> 16].get() + (e.text & 0xFFFF), e.length};
}

std::string_view WordLinkList::Word(const Entry& e) const {
    const std::string_view key = Key(e);
    return e.ownWord ? std::string_view(key.data() + key.size(), key.size()) : key;
}

uint32_t WordLinkList::Lookup(std::string_view word) const {
    return FSlots.empty() ? kNone : Lookup(word, HashUpper(word));
}

uint32_t WordLinkList::Lookup(std::string_view word, uint32_t hash) const {
    if (FSlots.empty()) return kNone;
    // Most words looked up are not there: the small filter, which stays in the
    // cache, says so without a probe of the table, which does not.
    if (!(FFilter[(hash >> 6) & (FFilter.size() - 1)] >> (hash & 63) & 1)) return kNone;
    const size_t mask = FSlots.size() - 1;
    // The slot holds the hash beside the entry number: a probe reads an entry only
    // when the hashes agree, so a word that is not there costs no entry reads.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint64_t slot = FSlots[i];
        if (slot == 0) return kNone;
        if (static_cast<uint32_t>(slot >> 32) == hash) {
            const uint32_t n = static_cast<uint32_t>(slot) - 1;
            if (SameUpper(Key(FItems[n]), word)) return n;
        }
    }
}

void WordLinkList::Place(uint32_t hash, uint32_t n) {
    FFilter[(hash >> 6) & (FFilter.size() - 1)] |= uint64_t{1} << (hash & 63);
    const size_t mask = FSlots.size() - 1;
    size_t i = hash & mask;
    while (FSlots[i] != 0) i = (i + 1) & mask;
    FSlots[i] = static_cast<uint64_t>(hash) << 32 | (n + 1);
}

void WordLinkList::Rehash(size_t capacity) {
    std::vector<uint64_t> old(capacity, 0);
    old.swap(FSlots);
    // Both are powers of two: the filter's place is the hash masked.
    FFilter.assign(std::min(kFilterWords, capacity / 4), 0);
    for (const uint64_t slot : old)
        if (slot != 0) Place(static_cast<uint32_t>(slot >> 32), static_cast<uint32_t>(slot) - 1);
}

uint32_t WordLinkList::Append(std::string_view word, int32_t synonymLink, uint32_t hash) {
    const auto& upper = UpperTable();
    const bool ownWord = !SameUpper(word, word);  // not in upper case already
    const size_t need = word.size() * (ownWord ? 2 : 1);
    // An offset must fit its 16 bits, also for an empty word after a full block.
    if (FText.empty() || FTextUsed + need > FTextCapacity || FTextUsed > 0xFFFF) {
        // A text longer than a block (only a damaged synonym file has one) gets a
        // block of its own.
        FTextCapacity = std::max(need, FText.empty() ? kFirstTextBlock : kTextBlock);
        FText.emplace_back(new char[FTextCapacity]);  // not cleared: written as used
        FTextUsed = 0;
    }
    char* p = FText.back().get() + FTextUsed;
    for (size_t i = 0; i < word.size(); ++i)
        p[i] = static_cast<char>(upper[static_cast<unsigned char>(word[i])]);
    if (ownWord) std::memcpy(p + word.size(), word.data(), word.size());
    const uint32_t n = static_cast<uint32_t>(FItems.size());
    FItems.push_back({static_cast<uint32_t>((FText.size() - 1) << 16 | FTextUsed),
                      static_cast<uint32_t>(word.size()), ownWord, TStrObj{synonymLink}});
    FTextUsed = std::min(FTextUsed + need, FTextCapacity);
    // At most three quarters full: probes stay short, and the table small.
    if (FItems.size() * 4 > FSlots.size() * 3) Rehash(std::max<size_t>(64, FSlots.size() * 2));
    Place(hash, n);
    return n;
}

void WordLinkList::Sort() const {
    const size_t sorted = FOrder.size();
    if (sorted == FItems.size()) return;
    for (size_t i = sorted; i < FItems.size(); ++i) FOrder.push_back(static_cast<uint32_t>(i));
    auto less = [this](uint32_t a, uint32_t b) { return Key(FItems[a]) < Key(FItems[b]); };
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
        const int cmp = CompareWithKey(Key(FItems[FOrder[static_cast<size_t>(mid)]]), word);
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

int WordLinkList::IndexOf(std::string_view word) const {
    int index;
    return Find(word, index) ? index : -1;
}

bool WordLinkList::Insert(std::string_view word, int32_t synonymLink) {
    const uint32_t hash = HashUpper(word);
    if (Lookup(word, hash) != kNone) return false;
    Append(word, synonymLink, hash);
    return true;
}

int WordLinkList::Add(std::string_view word, std::unique_ptr<TStrObj> object) {
    if (!Insert(word, object ? object->SynonymLink : 0)) return -1;
    int index;
    Find(word, index);
    return index;
}

TStrObj* WordLinkList::ObjectOf(std::string_view word) const {
    const uint32_t n = Lookup(word);
    return n == kNone ? nullptr : &FItems[n].object;
}

void WordLinkList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    Sort();
    const uint32_t removed = FOrder[static_cast<size_t>(index)];
    // Deleting is rare, adding and finding are not: the entries behind the deleted
    // one move up, and the order and the table are rebuilt.
    FItems.erase(FItems.begin() + removed);
    FOrder.erase(FOrder.begin() + index);
    for (uint32_t& i : FOrder)
        if (i > removed) --i;
    std::fill(FSlots.begin(), FSlots.end(), 0);
    std::fill(FFilter.begin(), FFilter.end(), 0);
    for (uint32_t n = 0; n < FItems.size(); ++n) Place(HashUpper(Key(FItems[n])), n);
}

void WordLinkList::Clear() {
    FItems.clear();
    FText.clear();
    FTextUsed = 0;
    FSlots.clear();
    FFilter.clear();
    FOrder.clear();
}

}  // namespace engine
