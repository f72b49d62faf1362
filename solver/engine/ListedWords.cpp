/*
 * Remembers words by a key that ignores case, and answers whether a word was stored before. The
 * constructor builds a byte table, KeyOf translates a word through it, and the key's length picks
 * the store that Find and Add work on. A store begins as a sorted array that grows only at its end
 * and turns into a hash set, for good, at the first key that does not rise. Words above
 * kMaxWordLength go to a set of their own, and empty words are never stored.
 */
#include "solver/engine/ListedWords.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

namespace engine {

namespace {

// memcmp's order for keys of at most thirty bytes, eight at a time: the library's
// call costs more than the compare of two words.
int CompareKeys(const char* a, const char* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            // On a little-endian machine the first byte of the key is loaded as the lowest one.
            // The swap makes it the highest, so that comparing the integers gives memcmp's order;
            // equality needs no swap.
            x = __builtin_bswap64(x);
            y = __builtin_bswap64(y);
            return x < y ? -1 : 1;
        }
    }
    for (; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    return 0;
}

}  // namespace

ListedWords::ListedWords(const TLetterList& alphabet) {
    // The order of the files: letters by their place in the alphabet, every other
    // byte before them by its value.
    std::array<int, 256> rank{};
    for (int b = 0; b < 256; ++b) {
        const int index = alphabet.LetterIndex(static_cast<unsigned char>(b));
        // The 256 lifts every letter above all plain byte values. With the letters A, B, C at
        // indexes 1 to 3, the ranks are 257 to 259; after sorting, the blank has place 32 and A,
        // B, C have 253 to 255.
        rank[static_cast<size_t>(b)] = index > 0 ? 256 + index : b;
    }
    std::array<unsigned char, 256> order{};
    for (int b = 0; b < 256; ++b) order[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
    std::sort(order.begin(), order.end(),
              [&rank](unsigned char a, unsigned char b) { return rank[a] < rank[b]; });
    std::array<unsigned char, 256> place{};
    for (int i = 0; i < 256; ++i)
        place[order[static_cast<size_t>(i)]] = static_cast<unsigned char>(i);
    for (int b = 0; b < 256; ++b)
        FKeyByte[static_cast<size_t>(b)] =
            place[platform::AnsiUpper(static_cast<unsigned char>(b))];
}

size_t ListedWords::KeyOf(std::string_view word, char* key) const {
    for (size_t i = 0; i < word.size(); ++i)
        key[i] = static_cast<char>(FKeyByte[static_cast<unsigned char>(word[i])]);
    return word.size();
}

// Needs n above 0 and i below k.count. For n = 3 a chunk holds 5461 keys, so key 6000 is record
// 539 of the second chunk, at byte 1617.
const char* ListedWords::At(const Keys& k, size_t n, size_t i) const {
    const size_t perChunk = kChunkBytes / n;
    return k.chunks[i / perChunk].Chars() + (i % perChunk) * n;
}

bool ListedWords::Find(const Keys& k, size_t n, const char* key) const {
    if (!k.sorted) return k.set.count(std::string(key, n)) > 0;
    if (k.count == 0) return false;
    // Most words come after the last one: no search.
    if (CompareKeys(key, k.last, n) > 0) return false;
    size_t low = 0, high = k.count;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const int c = CompareKeys(At(k, n, mid), key, n);
        if (c == 0) return true;
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return false;
}

bool ListedWords::Contains(std::string_view word) const {
    if (word.empty()) return false;
    // This test keeps longer words out of both the fixed key buffer and the FKeys index below.
    if (word.size() > static_cast<size_t>(kMaxWordLength)) {
        std::string key(word.size(), '\0');
        KeyOf(word, key.data());
        return FLonger.count(key) > 0;
    }
    char key[kMaxWordLength];
    const size_t n = KeyOf(word, key);
    return Find(FKeys[n], n, key);
}

void ListedWords::Insert(std::string_view word) {
    if (word.empty()) return;
    if (word.size() > static_cast<size_t>(kMaxWordLength)) {
        std::string key(word.size(), '\0');
        KeyOf(word, key.data());
        FLonger.insert(std::move(key));
        return;
    }
    char key[kMaxWordLength];
    const size_t n = KeyOf(word, key);
    Add(FKeys[n], n, key);
}

// Builds the key once for both the lookup and the adding. An empty word gives false and leaves
// nothing behind, even when marked.
bool ListedWords::Seen(std::string_view word, bool marked) {
    if (word.empty() || word.size() > static_cast<size_t>(kMaxWordLength)) {
        if (Contains(word)) return true;
        if (marked) Insert(word);
        return false;
    }
    char key[kMaxWordLength];
    const size_t n = KeyOf(word, key);
    Keys& k = FKeys[n];
    if (Find(k, n, key)) return true;
    if (marked) Add(k, n, key);
    return false;
}

void ListedWords::Add(Keys& k, size_t n, const char* key) {
    // An equal key counts as out of order too, which keeps the array strictly rising for the
    // binary search.
    if (k.sorted && k.count > 0 && CompareKeys(key, k.last, n) <= 0) {
        // Out of order: the sorted array can no longer take it at its end.
        k.set.reserve(k.count * 2);
        // The keys must be copied before the chunks are cleared, since At reads from them and
        // k.last points into them.
        for (size_t i = 0; i < k.count; ++i) k.set.emplace(At(k, n, i), n);
        k.chunks.clear();
        k.count = 0;
        k.last = nullptr;
        k.sorted = false;
    }
    if (!k.sorted) {
        k.set.emplace(key, n);
        return;
    }
    const size_t perChunk = kChunkBytes / n;
    // True for the first key as well as after each full chunk. Add and At must use the same
    // perChunk, or keys would be read from the wrong place.
    if (k.count % perChunk == 0) k.chunks.emplace_back(perChunk * n);
    char* at = k.chunks.back().Chars() + (k.count % perChunk) * n;
    std::memcpy(at, key, n);
    k.last = at;
    ++k.count;
}

}  // namespace engine
