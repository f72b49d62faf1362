#include "solver/engine/RunScanner.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>

#include "solver/engine/Dictionary.h"
#include "solver/engine/Mask.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZEMBLE_SCAN_AVX2 1
#endif

namespace engine {

namespace {

#if defined(ZEMBLE_SCAN_AVX2)
// The whole 32-byte blocks from p on, up to total bytes, that hold plain records
// (FirstIrregular's test) and, with a letter to look for, none that has it among
// its letters: what Skip passes over without looking at a record. p is startsAt
// bytes (a multiple of 32) into a stretch that starts with a record.
template <bool kWithLetter>
__attribute__((target("avx2"))) size_t CleanBytesAvx2(const unsigned char* p, size_t total,
                                                      const RecordFilter& f, unsigned char letter,
                                                      size_t startsAt) {
    const __m256i zeros = _mm256_set1_epi8(static_cast<char>(kScrambleMask));
    const __m256i keys = _mm256_set1_epi8(static_cast<char>(f.keyByte));
    const __m256i letters = _mm256_set1_epi8(static_cast<char>(letter));
    const bool keyed = f.keyOffset >= 0;
    size_t checked = 0, block = (startsAt / 32) % static_cast<size_t>(f.blocks32);
    while (checked + 32 <= total) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + checked));
        const auto z = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, zeros)));
        if ((z & f.care32[block]) != f.zero32[block]) break;
        if (kWithLetter) {
            const auto l =
                static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, letters)));
            if ((l & f.letters32[block]) != 0) break;
        }
        if (keyed) {
            const auto k = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, keys)));
            if ((k & f.key32[block]) != f.key32[block]) break;
        }
        checked += 32;
        if (++block == static_cast<size_t>(f.blocks32)) block = 0;
    }
    return checked;
}

// The same 64 bytes at a time, where the processor compares into mask registers.
__attribute__((target("avx512bw"))) size_t CleanBytesAvx512(const unsigned char* p, size_t total,
                                                            const RecordFilter& f,
                                                            unsigned char letter) {
    const __m512i zeros = _mm512_set1_epi8(static_cast<char>(kScrambleMask));
    const __m512i keys = _mm512_set1_epi8(static_cast<char>(f.keyByte));
    const __m512i letters = _mm512_set1_epi8(static_cast<char>(letter));
    const bool keyed = f.keyOffset >= 0;
    size_t checked = 0, block = 0;
    while (checked + 64 <= total) {
        const __m512i v = _mm512_loadu_si512(p + checked);
        const uint64_t z = _mm512_cmpeq_epi8_mask(v, zeros);
        const uint64_t l = _mm512_cmpeq_epi8_mask(v, letters);
        if ((z & f.care64[block]) != f.zero64[block] || (l & f.letters64[block]) != 0) break;
        if (keyed && (_mm512_cmpeq_epi8_mask(v, keys) & f.key64[block]) != f.key64[block]) break;
        checked += 64;
        if (++block == static_cast<size_t>(f.blocks64)) block = 0;
    }
    return checked;
}

#endif

ScanInstructions gScanLimit = ScanInstructions::Best;

bool HasAvx512() {
#if defined(ZEMBLE_SCAN_AVX2)
    static const bool has = __builtin_cpu_supports("avx512bw");
    return has && gScanLimit >= ScanInstructions::Best;
#else
    return false;
#endif
}

bool HasAvx2() {
#if defined(ZEMBLE_SCAN_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has && gScanLimit >= ScanInstructions::Avx2;
#else
    return false;
#endif
}

constexpr unsigned char kScrambledZero = kScrambleMask;

bool IsLiteral(char c) { return c != '?' && c != '#' && c != '*'; }

// Bytes of the file that the run of (length, position, letter) takes, from the
// index: up to the next run the index names after it, which in the files mkdict
// writes is the next letter's run at that place or the next place's first run.
// Only a guess at how many words hold the letter there; it steers which letter
// the scan looks for, never what it finds.
int64_t RunBytes(const Dictionary& d, int length, int position, int letterIndex) {
    const int32_t start = d.RunOffset(length, position, letterIndex);
    if (start <= 0) return 0;
    const int letters = d.Letters().LetterCount();
    auto firstAfter = [&](int l, int p, int from) {
        for (int y = from; y <= letters; ++y) {
            const int32_t o = d.RunOffset(l, p, y);
            if (o > start) return o;
        }
        return 0;
    };
    int32_t end = firstAfter(length, position, letterIndex + 1);
    if (end == 0 && position < length) end = firstAfter(length, position + 1, 1);
    if (end == 0) end = firstAfter(length < kMaxWordLength ? length + 1 : length, 1, 1);
    return end > start ? end - start : 0;
}

// Whether the letters of the record at q hold each of the filter's other letters.
bool HoldsOthers(const unsigned char* q, size_t length, const RecordFilter& f) {
    for (int i = 0; i < f.otherCount; ++i)
        if (!std::memchr(q, f.others[static_cast<size_t>(i)], length)) return false;
    return true;
}

int64_t WordsHolding(const Dictionary& d, int length, unsigned char letter) {
    const int index = d.Letters().LetterIndex(letter);
    // A character outside the alphabet (the blank of a word in several parts) has
    // no runs to count: take it only when nothing else is there to take.
    if (index < 1) return std::numeric_limits<int64_t>::max();
    int64_t bytes = 0;
    for (int p = 1; p <= length; ++p) bytes += RunBytes(d, length, p, index);
    return bytes;
}

}  // namespace

void LimitScanInstructions(ScanInstructions limit) { gScanLimit = limit; }

int64_t ExpectedRunBytes(const Dictionary& dictionary, int length, int position, int letterIndex,
                         bool wholeLength) {
    if (!wholeLength) return RunBytes(dictionary, length, position, letterIndex);
    const int32_t start = dictionary.RunOffset(length, position, letterIndex);
    if (start <= 0) return 0;
    // The stretch ends where the next place's runs, or the next length's, begin.
    const int letters = dictionary.Letters().LetterCount();
    for (const auto& [l, p] : {std::pair{length, 2}, std::pair{length + 1, 1}}) {
        if (p > l || l > kMaxWordLength) continue;
        int32_t end = 0;
        for (int y = 1; y <= letters; ++y) {
            const int32_t o = dictionary.RunOffset(l, p, y);
            if (o > start && (end == 0 || o < end)) end = o;
        }
        if (end > 0) return end - start;
    }
    return 0;
}

RecordFilter MakeRecordFilter(const PreparedSearch& search, const Dictionary& dictionary,
                              int length, int keyIndexPosition, unsigned char keyLetter) {
    RecordFilter f;
    f.length = length;
    const std::string& mask = search.mask;
    const int n = static_cast<int>(mask.size());
    const size_t firstStar = mask.find('*');
    const int prefix = firstStar == std::string::npos ? n : static_cast<int>(firstStar);
    const int lastStar = firstStar == std::string::npos ? -1 : static_cast<int>(mask.rfind('*'));
    if (keyIndexPosition > 0) {
        f.keyOffset = keyIndexPosition - 1;
        f.keyByte = keyLetter ^ kScrambleMask;
    }
    auto fix = [&](int place, char c) {
        if (place < 0 || place >= length || place == f.keyOffset || !IsLiteral(c)) return;
        f.fixedOffset[static_cast<size_t>(f.fixedCount)] = static_cast<unsigned char>(place);
        f.fixedByte[static_cast<size_t>(f.fixedCount)] =
            static_cast<unsigned char>(c) ^ kScrambleMask;
        ++f.fixedCount;
    };
    for (int i = 0; i < prefix && i < length; ++i) fix(i, mask[static_cast<size_t>(i)]);
    if (lastStar >= 0)
        for (int i = lastStar + 1; i < n; ++i) fix(length - (n - i), mask[static_cast<size_t>(i)]);
    int64_t fewest = 0;
    std::array<bool, 256> required{};
    for (int i = prefix + 1; i < lastStar; ++i) {
        const auto c = static_cast<unsigned char>(mask[static_cast<size_t>(i)]);
        if (!IsLiteral(static_cast<char>(c)) || required[c]) continue;
        required[c] = true;
        const int64_t words = WordsHolding(dictionary, length, c);
        if (f.anywhere < 0 || words < fewest) {
            f.anywhere = c ^ kScrambleMask;
            fewest = words;
        }
    }
    // A search only builds filters for lengths the mask's letters fit, so there are
    // never more than the array holds; fewer letters still pass every match.
    for (int c = 0; c < 256 && f.otherCount < static_cast<int>(f.others.size()); ++c)
        if (required[static_cast<size_t>(c)] && (c ^ kScrambleMask) != f.anywhere)
            f.others[static_cast<size_t>(f.otherCount++)] =
                static_cast<unsigned char>(c ^ kScrambleMask);

    const int size = length + 1 + kLinkSize;
    // Each mask follows the record's layout, repeated: its bits for a stretch of
    // 128 bytes from a record's start hold every block's, which starts (W k) mod
    // size bytes into a record (less than 35) and is at most 64 bytes wide. The
    // masks repeat after size / gcd(W, size) blocks.
    __extension__ typedef unsigned __int128 Line;
    Line care = 0, letters = 0, zero = 0, key = 0;
    for (int place = 0, j = 0; j < 128; ++j) {
        const Line bit = Line{1} << j;
        if (place <= length) care |= bit;
        if (place < length) letters |= bit;
        if (place == length) zero |= bit;
        if (place == f.keyOffset) key |= bit;
        if (++place == size) place = 0;
    }
    auto masks = [&](int width, auto* careOut, auto* zeroOut, auto* keyOut, auto* lettersOut) {
        using Mask = std::remove_reference_t<decltype(*careOut)>;
        const int blocks = size / std::gcd(width, size);
        for (int k = 0, start = 0; k < blocks; ++k) {
            careOut[k] = static_cast<Mask>(care >> start);
            zeroOut[k] = static_cast<Mask>(zero >> start);
            keyOut[k] = static_cast<Mask>(key >> start);
            if (lettersOut) lettersOut[k] = static_cast<Mask>(letters >> start);
            start = (start + width) % size;
        }
        return blocks;
    };
    f.blocks =
        masks(16, f.care.data(), f.zero.data(), f.key.data(), static_cast<uint16_t*>(nullptr));
    f.blocks32 = masks(32, f.care32.data(), f.zero32.data(), f.key32.data(), f.letters32.data());
    f.blocks64 = masks(64, f.care64.data(), f.zero64.data(), f.key64.data(), f.letters64.data());
    return f;
}

bool RunScanner::Next(std::string_view& word, bool& hasSynonyms, int32_t& link) {
    constexpr size_t kLongest = kMaxWordLength + 1 + kLinkSize;
    if (FLength - FPos < kLongest && !FEnd) Fill();
    const unsigned char* p = FBuffer + FPos;
    const size_t avail = FLength - FPos;
    if (avail == 0) return false;
    // The zero byte within the first 31 bytes (30 letters and the zero), none
    // past what the buffer holds.
    const size_t scan = std::min(avail, static_cast<size_t>(kMaxWordLength) + 1);
#if defined(__SSE2__)
    // 32 bytes at once; the buffer's slack makes the bytes behind its end safe to
    // look at, and the mask drops them.
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i zeros = _mm_set1_epi8(static_cast<char>(kScrambledZero));
    const uint32_t zeroBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, zeros))) |
                              static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, zeros)))
                                  << 16;
    const uint32_t inScan = zeroBits & ((1u << scan) - 1);  // scan <= 31
    if (inScan == 0) return Damaged();
    const size_t length = static_cast<size_t>(__builtin_ctz(inScan));
    _mm_store_si128(reinterpret_cast<__m128i*>(FWord), _mm_xor_si128(lo, zeros));
    _mm_store_si128(reinterpret_cast<__m128i*>(FWord + 16), _mm_xor_si128(hi, zeros));
#else
    const void* zero = std::memchr(p, kScrambledZero, scan);
    if (!zero) return Damaged();
    const size_t length = static_cast<size_t>(static_cast<const unsigned char*>(zero) - p);
    for (size_t i = 0; i < length; ++i) FWord[i] = p[i] ^ kScrambleMask;
#endif
    if (avail - length < 1 + kLinkSize) return Damaged();
    unsigned char l[kLinkSize];
    for (size_t i = 0; i < kLinkSize; ++i) l[i] = p[length + 1 + i] ^ kScrambleMask;
    word = std::string_view(reinterpret_cast<const char*>(FWord), length);
    link = DecodeLink(l);
    hasSynonyms = !(l[0] == 0xFE && l[1] == 0xFE);
    FPos += length + 1 + kLinkSize;
    return true;
}

bool RunScanner::Damaged() {
    FPos = FLength;
    FEnd = true;
    return false;
}

// Keeps the unread tail and appends the next block behind it.
void RunScanner::Fill() {
    const size_t tail = FLength - FPos;
    std::memmove(FBuffer, FBuffer + FPos, tail);
    FPos = 0;
    FLength = tail;
    FCheckedEnd = 0;
    FIrregularAtEnd = false;
    if (!FFile.Seek(FFilePos)) throw EDictionaryError(kReadErrorText);
    const int64_t got = FFile.Read(FBuffer + tail, FBlock);
    if (got < 0) throw EDictionaryError(kReadErrorText);
    if (got == 0) FEnd = true;
    FFilePos += got;
    FLength += static_cast<size_t>(got);
    FBlock = std::min(FBlock * 4, FLargestBlock);
}

// The first of count records at p that is not a plain record of the filter's
// length in the run, or count.
size_t RunScanner::FirstIrregular(const unsigned char* p, size_t count,
                                  const RecordFilter& f) const {
    const size_t length = static_cast<size_t>(f.length);
    const size_t size = length + 1 + kLinkSize;
    size_t checked = 0;  // bytes known good, whole 16-byte blocks
    const size_t total = count * size;
    (void)total;
#if defined(ZEMBLE_SCAN_AVX2)
    if (HasAvx2()) checked = CleanBytesAvx2<false>(p, total, f, 0, 0);
#endif
#if defined(__SSE2__)
    const __m128i zeros = _mm_set1_epi8(static_cast<char>(kScrambledZero));
    const __m128i keys = _mm_set1_epi8(static_cast<char>(f.keyByte));
    // Index into the filter's masks, counted rather than looked up.
    size_t block = (checked / 16) % static_cast<size_t>(f.blocks);
    while (checked + 16 <= total) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + checked));
        const unsigned z = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zeros)));
        if ((z & f.care[block]) != f.zero[block]) break;
        if (f.keyOffset >= 0) {
            const unsigned k = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, keys)));
            if ((k & f.key[block]) != f.key[block]) break;
        }
        checked += 16;
        if (++block == static_cast<size_t>(f.blocks)) block = 0;
    }
#endif
    // The records the blocks did not clear, one by one.
    for (size_t r = checked / size; r < count; ++r) {
        const unsigned char* q = p + r * size;
        if (q[length] != kScrambledZero || std::memchr(q, kScrambledZero, length) ||
            (f.keyOffset >= 0 && q[f.keyOffset] != f.keyByte))
            return r;
    }
    return count;
}

// Skip for words that must hold a letter somewhere, in one pass over the bytes:
// the blocks that hold plain records without the letter go by 32 bytes at a
// time, and only the records of a block that does not are looked at one by one.
int64_t RunScanner::SkipToLetter(const RecordFilter& f) {
#if defined(ZEMBLE_SCAN_AVX2)
    const size_t length = static_cast<size_t>(f.length);
    const size_t size = length + 1 + kLinkSize;
    const auto letter = static_cast<unsigned char>(f.anywhere);
    int64_t skipped = 0;
    for (;;) {
        if (FLength - FPos < size && !FEnd) Fill();
        const unsigned char* p = FBuffer + FPos;
        const size_t count = (FLength - FPos) / size;
        if (count == 0) return skipped;
        size_t r = 0;
        bool stop = false;
        while (r < count && !stop) {
            const size_t base = r;
            const unsigned char* from = p + base * size;
            const size_t bytes = (count - base) * size;
            size_t clean = HasAvx512() ? CleanBytesAvx512(from, bytes, f, letter) : 0;
            // The rest of a 64-byte block's worth, 32 bytes at a time; the masks of
            // both start at the same record.
            clean += CleanBytesAvx2<true>(from + clean, bytes - clean, f, letter, clean);
            r = base + clean / size;
            // The records that the first block not passed over touches.
            const size_t touched = std::min(count, base + (clean + 32 + size - 1) / size);
            for (; r < touched; ++r) {
                const unsigned char* q = p + r * size;
                if (q[length] != kScrambledZero || std::memchr(q, kScrambledZero, length) ||
                    (f.keyOffset >= 0 && q[f.keyOffset] != f.keyByte)) {
                    stop = true;  // a record the plain reading ends the run at
                    break;
                }
                bool fixedOk = true;
                for (int i = 0; i < f.fixedCount && fixedOk; ++i)
                    fixedOk = q[f.fixedOffset[static_cast<size_t>(i)]] ==
                              f.fixedByte[static_cast<size_t>(i)];
                if (fixedOk && std::memchr(q, letter, length) && HoldsOthers(q, length, f)) {
                    stop = true;  // one that may match
                    break;
                }
            }
        }
        FPos += r * size;
        skipped += static_cast<int64_t>(r);
        if (stop || FEnd) return skipped;
    }
#else
    (void)f;
    return 0;
#endif
}

int64_t RunScanner::Skip(const RecordFilter& f) {
#if defined(ZEMBLE_SCAN_AVX2)
    if (f.anywhere >= 0 && HasAvx2()) return SkipToLetter(f);
#endif
    const size_t length = static_cast<size_t>(f.length);
    const size_t size = length + 1 + kLinkSize;
    auto fixedOk = [&f](const unsigned char* q) {
        for (int i = 0; i < f.fixedCount; ++i)
            if (q[f.fixedOffset[static_cast<size_t>(i)]] != f.fixedByte[static_cast<size_t>(i)])
                return false;
        return true;
    };
    int64_t skipped = 0;
    for (;;) {
        if (FLength - FPos < size && !FEnd) Fill();
        const unsigned char* p = FBuffer + FPos;
        const size_t count = (FLength - FPos) / size;
        if (count == 0) return skipped;

        // How many records from here are plain ones in the run: what an earlier call
        // found still holds unless Next has read past it.
        size_t plain;
        if (FCheckedEnd >= FPos && (FCheckedEnd - FPos) % size == 0) {
            plain = (FCheckedEnd - FPos) / size;
            if (!FIrregularAtEnd && plain < count)
                plain += FirstIrregular(p + plain * size, count - plain, f);
        } else {
            plain = FirstIrregular(p, count, f);
        }
        FCheckedEnd = FPos + plain * size;
        FIrregularAtEnd = plain < count;

        // The first plain record that may match, or plain.
        size_t r = 0;
        if (f.anywhere >= 0) {
            const size_t end = plain * size;
            const auto letter = static_cast<unsigned char>(f.anywhere);
            while (r < plain) {
                const void* hit = std::memchr(p + r * size, letter, end - r * size);
                if (!hit) {
                    r = plain;
                    break;
                }
                const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(hit) - p);
                r = at / size;
                // A hit in the zero byte or the link is no letter of the word.
                if (at % size < length && fixedOk(p + r * size) &&
                    HoldsOthers(p + r * size, length, f))
                    break;
                ++r;
            }
        } else {
            while (r < plain && !fixedOk(p + r * size)) ++r;
        }
        FPos += r * size;
        skipped += static_cast<int64_t>(r);
        if (r < count || FEnd) return skipped;
    }
}

ScanBufferLease::ScanBufferLease(Dictionary& dictionary)
    : FDictionary(dictionary),
      FData(dictionary.TakeScanBuffer(FLargestBlock)),
      FTaken(FData != nullptr) {
    if (!FTaken) {
        FLargestBlock = RunScanner::kLargestBlock;
        FOwn = platform::ScratchBuffer(FLargestBlock + RunScanner::kSlack);
        FData = FOwn.Data();
    }
}

ScanBufferLease::~ScanBufferLease() {
    if (FTaken) FDictionary.ReleaseScanBuffer();
}

}  // namespace engine
