/*
 * Groups the words of a dictionary by the letters they hold, so that the anagrams of a set of
 * letters are found with one hash lookup. Build reads the word file by length, counts the letters
 * of each word, drops what the filter excludes and gives words with equal counts one class. A
 * class number indexes FClasses, FCounts and FHashes alike; FTable stores it plus one, as 0 marks
 * a free slot. LettersLacking and TakeLetters compare and subtract such counts.
 */
#include "solver/engine/AnagramIndex.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "solver/engine/Dictionary.h"
#include "solver/engine/RunScanner.h"

namespace engine {

ParsedLetters ParseAnagramLetters(std::string_view text, const TLetterList& alphabet) {
    ParsedLetters parsed;
    for (const char ch : text) {
        // Letters above 127, such as 0xC5, would be negative where char is signed.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '-') continue;
        if (c == '?') {
            ++parsed.letters.wildcards;
        } else if (const int index = alphabet.LetterIndex(c); index > 0) {
            // LetterIndex counts from 1, the array from 0.
            ++parsed.letters.counts.n[static_cast<size_t>(index - 1)];
        } else {
            parsed.status = LettersStatus::NotALetter;
            parsed.offending = c;
            return parsed;
        }
        // Wildcards count towards the limit too. Stopping at the first letter too many also keeps
        // the byte-sized counts from overflowing.
        if (++parsed.letters.total > kMaxWordLength) {
            parsed.status = LettersStatus::TooMany;
            return parsed;
        }
    }
    // Text of blanks and hyphens alone, such as " - ", ends here.
    if (parsed.letters.total == 0) parsed.status = LettersStatus::Empty;
    return parsed;
}

int LettersLacking(const LetterCounts& need, const LetterCounts& have) {
#if defined(__SSE2__)
    __m128i sum = _mm_setzero_si128();
    for (int i = 0; i < kLetterCountBytes; i += 16) {
        // The aligned load faults on an address that is not a multiple of 16, so LetterCounts must
        // keep that alignment and its size must be a multiple of 16.
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(need.n.data() + i));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(have.n.data() + i));
        // The saturating subtraction stops at 0 where have holds enough. The sum of differences
        // against zero then adds the eight bytes of each half into a 64-bit lane.
        sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_subs_epu8(a, b), _mm_setzero_si128()));
    }
    // Adds the lower and the upper lane.
    return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sum, sum));
#else
    int lacking = 0;
    for (int i = 0; i < kLetterCountBytes; ++i)
        lacking += std::max(0, need.n[static_cast<size_t>(i)] - have.n[static_cast<size_t>(i)]);
    return lacking;
#endif
}

// Takes need out of have, stopping at 0 for each letter: LIVETEA less LIVE leaves A, E and T. A
// shortage does not show in the result, so a caller that has to know asks LettersLacking.
LetterCounts TakeLetters(const LetterCounts& have, const LetterCounts& need) {
    LetterCounts rest;
#if defined(__SSE2__)
    for (int i = 0; i < kLetterCountBytes; i += 16) {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(have.n.data() + i));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(need.n.data() + i));
        _mm_store_si128(reinterpret_cast<__m128i*>(rest.n.data() + i), _mm_subs_epu8(a, b));
    }
#else
    for (int i = 0; i < kLetterCountBytes; ++i)
        rest.n[static_cast<size_t>(i)] = static_cast<uint8_t>(
            std::max(0, have.n[static_cast<size_t>(i)] - need.n[static_cast<size_t>(i)]));
#endif
    return rest;
}

namespace {

// Equal counts give equal hashes, but not the other way round, so lookups compare the counts as
// well.
uint64_t HashCounts(const LetterCounts& counts) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < kLetterCountBytes; i += 8) {
        uint64_t v;
        // memcpy reads eight counts at once without breaking the aliasing rules.
        std::memcpy(&v, counts.n.data() + i, 8);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        // A multiplication carries differences upwards only. Folding the high half down matters
        // because the table slot is taken from the low bits.
        h ^= h >> 32;
    }
    return h;
}

}  // namespace

// Returns the class number, or -1 when no word has exactly these letters. Wildcards are not
// handled here.
int64_t AnagramIndex::FindClass(const LetterCounts& counts) const {
    // An empty table would make the mask below wrap to all ones and the first probe read outside
    // it.
    if (FTable.empty()) return -1;
    const uint64_t hash = HashCounts(counts);
    // The table size is a power of two, so this mask replaces a division.
    const size_t mask = FTable.size() - 1;
    // The probe goes on past the end at slot 0. It stops because AddClass keeps at least half of
    // the slots free.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t entry = FTable[slot];
        if (entry == 0) return -1;
        if (FHashes[entry - 1] == hash && FCounts[entry - 1] == counts) return entry - 1;
    }
}

// Classes are filed by their number of letters without blanks, so PAUL MARTIN is under 10. A
// length out of range gives a shared empty list, which keeps the returned reference valid.
const std::vector<uint32_t>& AnagramIndex::ClassesOfLength(int letters) const {
    static const std::vector<uint32_t> none;
    if (letters < 1 || letters > kMaxWordLength) return none;
    return FByLength[static_cast<size_t>(letters)];
}

// Counts reserved capacity, not just the part in use. The factors 8 and 4 are the sizes of the
// 64-bit and 32-bit elements.
size_t AnagramIndex::MemoryBytes() const {
    size_t bytes = FWords.capacity() * sizeof(Word) + FText.capacity() +
                   FClasses.capacity() * sizeof(WordClass) +
                   FCounts.capacity() * sizeof(LetterCounts) + FHashes.capacity() * 8 +
                   FClassWords.capacity() * 4 + FTable.capacity() * 4;
    for (const auto& list : FByLength) bytes += list.capacity() * 4;
    return bytes;
}

// Doubles the table, starting at 1024 slots, and files every class again from its stored hash. No
// counts are compared, since the classes are known to differ.
void AnagramIndex::GrowTable() {
    Array<uint32_t> table(std::max<size_t>(1024, FTable.size() * 2), 0);
    const size_t mask = table.size() - 1;
    for (uint32_t id = 0; id < FClasses.size(); ++id) {
        size_t slot = FHashes[id] & mask;
        while (table[slot] != 0) slot = (slot + 1) & mask;
        table[slot] = id + 1;
    }
    FTable = std::move(table);
}

// The caller must have looked the counts up first: a second class with the same counts would not
// be noticed. letters must be from 1 to kMaxWordLength, as it indexes FByLength.
uint32_t AnagramIndex::AddClass(const LetterCounts& counts, uint64_t hash, int letters) {
    const auto id = static_cast<uint32_t>(FClasses.size());
    // Build fills in firstWord and wordCount later.
    FClasses.push_back({0, 0, letters});
    FCounts.push_back(counts);
    FHashes.push_back(hash);
    // Kept at most half full, so that a miss ends within a few slots.
    if (FClasses.size() * 2 > FTable.size()) {
        // The new class is already in FClasses and FHashes, so the rebuild files it too. With 1024
        // slots this happens at class 513, as 2 x 513 = 1026.
        GrowTable();
    } else {
        const size_t mask = FTable.size() - 1;
        size_t slot = hash & mask;
        while (FTable[slot] != 0) slot = (slot + 1) & mask;
        FTable[slot] = id + 1;
    }
    FByLength[static_cast<size_t>(letters)].push_back(id);
    return id;
}

// Ranks follow the order of reading, so words from the shorter runs come first. With a budget, a
// word is kept when the budget's letters and wildcards can form it.
AnagramIndex AnagramIndex::Build(Dictionary& dictionary, const Filter& filter) {
    AnagramIndex index;
    const TLetterList& alphabet = dictionary.Letters();
    const int letterA = alphabet.LetterIndex('A');
    // The runs are looked up by the letter A, so an alphabet without it gives an empty index.
    if (letterA < 1) return index;

    // Each byte's place in the counts plus one; 0 for a byte that is no letter.
    std::array<uint8_t, 256> place{};
    for (int i = 1; i <= alphabet.LetterCount(); ++i)
        place[alphabet.Letter(i)] = static_cast<uint8_t>(i);
    LetterCounts budget;
    int wildcards = kMaxWordLength;
    if (filter.budget) {
        budget = filter.budget->counts;
        wildcards = filter.budget->wildcards;
    } else {
        // No word can hold more of one letter than its whole length, so without a budget no word
        // is dropped for its letters.
        budget.n.fill(kMaxWordLength);
    }
    const int minLetters = std::max(filter.minLetters, 1);
    const int maxLetters = std::min(filter.maxLetters, kMaxWordLength);

    // The words of a class in rank order, chained while the file is read.
    Array<uint32_t> nextInClass;
    // First and last word of each class, by class number. UINT32_MAX stands for none, since 0 is a
    // valid rank.
    Array<uint32_t> classHead, classTail;
    if (!filter.budget) {
        // Every word is kept: room for all of them from the start, as the index
        // tells their number, so that nothing is copied while the file is read and
        // the table is never rebuilt. A filtered index holds a few words only.
        size_t words = 0, text = 0;
        for (int length = minLetters; length <= kMaxWordLength; ++length) {
            const auto bytes = static_cast<size_t>(
                std::max<int64_t>(0, ExpectedRunBytes(dictionary, length, 1, letterA, true)));
            words += bytes / static_cast<size_t>(length + 1 + kLinkSize);
            text += bytes;
        }
        // The index comes from outside: no more than the file can hold.
        const auto fileBytes =
            static_cast<size_t>(std::max<int64_t>(0, dictionary.WordFile().Size()));
        text = std::min(text, fileBytes);
        // 2 + kLinkSize is the record size used above for a word of one letter, the smallest, so
        // this is the largest number of words the file has room for.
        words = std::min(words, fileBytes / static_cast<size_t>(2 + kLinkSize));
        index.FWords.reserve(words);
        index.FText.reserve(text);
        index.FClasses.reserve(words);
        index.FCounts.reserve(words);
        index.FHashes.reserve(words);
        nextInClass.reserve(words);
        classHead.reserve(words);
        classTail.reserve(words);
        // The smallest power of two from 1024 up with two slots per word: 1500 words give 4096.
        // AddClass can still grow the table if the estimate was low.
        size_t slots = 1024;
        while (slots < 2 * words) slots *= 2;
        index.FTable.assign(slots, 0);
    }

    const ScanBufferLease buffer(dictionary);
    std::string_view word;
    bool hasSynonyms = false;
    int32_t link = 0;
    // Runs on to kMaxWordLength whatever maxLetters says, because blanks take up length without
    // being letters: PAUL MARTIN has length 11 and 10 letters.
    for (int length = minLetters; length <= kMaxWordLength; ++length) {
        const int32_t offset = dictionary.RunOffset(length, 1, letterA);
        if (offset <= 0) continue;
        RunScanner scanner(dictionary.WordFile(), offset, buffer.Data(), buffer.LargestBlock());
        scanner.ExpectBytes(ExpectedRunBytes(dictionary, length, 1, letterA, true));
        while (scanner.Next(word, hasSynonyms, link) && !word.empty() &&
               static_cast<int>(word.size()) <= length) {
            // A word with fewer bytes than minLetters cannot have enough letters, so it is skipped
            // before counting.
            if (static_cast<int>(word.size()) < minLetters) continue;
            LetterCounts counts;
            int letters = 0, lacking = 0;
            bool keep = true;
            for (const char ch : word) {
                const auto c = static_cast<unsigned char>(ch);
                if (c == ' ') continue;
                const uint8_t p = place[c];
                // A byte outside the alphabet has no place in the counts, so the whole word is
                // left out.
                if (p == 0) {
                    keep = false;
                    break;
                }
                ++letters;
                if (++counts.n[p - 1u] > budget.n[p - 1u] && ++lacking > wildcards) {
                    keep = false;
                    break;
                }
            }
            if (!keep || letters < minLetters || letters > maxLetters) continue;

            const uint64_t hash = HashCounts(counts);
            int64_t found = -1;
            // In a filtered index the table stays empty until AddClass files the first class. The
            // probe is that of FindClass, but the hash is kept for AddClass.
            if (!index.FTable.empty()) {
                const size_t mask = index.FTable.size() - 1;
                for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
                    const uint32_t entry = index.FTable[slot];
                    if (entry == 0) break;
                    if (index.FHashes[entry - 1] == hash && index.FCounts[entry - 1] == counts) {
                        found = entry - 1;
                        break;
                    }
                }
            }
            uint32_t classId;
            if (found >= 0) {
                classId = static_cast<uint32_t>(found);
                // The same word again (a list that gave it twice): listed once,
                // with synonyms when either record has them.
                bool duplicate = false;
                // Equal words have equal counts, so a repeat can be in this class only and the
                // search stays short.
                for (uint32_t r = classHead[classId]; r != UINT32_MAX; r = nextInClass[r]) {
                    Word& other = index.FWords[r];
                    if (index.Text(other) == word) {
                        if (hasSynonyms && !other.hasSynonyms) {
                            // The mark and the link change together, as the link belongs to the
                            // record that has the synonyms. The word keeps its first rank.
                            other.hasSynonyms = true;
                            other.link = link;
                        }
                        duplicate = true;
                        break;
                    }
                }
                if (duplicate) continue;
            } else {
                classId = index.AddClass(counts, hash, letters);
                // Pushed right after AddClass, so that both arrays stay in step with the class
                // numbers.
                classHead.push_back(UINT32_MAX);
                classTail.push_back(UINT32_MAX);
            }
            const auto rank = static_cast<uint32_t>(index.FWords.size());
            // The start offset is the text size before the word is added, so this has to come
            // before the insert.
            index.FWords.push_back({static_cast<uint32_t>(index.FText.size()),
                                    static_cast<uint8_t>(word.size()),
                                    static_cast<uint8_t>(letters), hasSynonyms, link, classId});
            index.FText.insert(index.FText.end(), word.begin(), word.end());
            nextInClass.push_back(UINT32_MAX);
            // Adding at the tail keeps the chain in rank order; adding at the head would reverse
            // it.
            if (classTail[classId] == UINT32_MAX)
                classHead[classId] = rank;
            else
                nextInClass[classTail[classId]] = rank;
            classTail[classId] = rank;
            ++index.FClasses[classId].wordCount;
        }
    }

    // Each kept word belongs to exactly one class, so there are as many entries as words.
    index.FClassWords.resize(index.FWords.size());
    uint32_t next = 0;
    for (uint32_t id = 0; id < index.FClasses.size(); ++id) {
        index.FClasses[id].firstWord = next;
        // Turns the chains into one block per class. If ATE, CAT and EAT have ranks 0, 1 and 2,
        // FClassWords becomes 0, 2, 1; the class of ATE starts at 0 and that of CAT at 2.
        for (uint32_t r = classHead[id]; r != UINT32_MAX; r = nextInClass[r])
            index.FClassWords[next++] = r;
    }
    return index;
}

}  // namespace engine
