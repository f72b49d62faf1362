/*
 * Builds the bytes of a word file: the header, a zero byte, the index, then for each word length
 * one block per letter position, holding the words of that length grouped by their letter there.
 * The index order is settled first, because its record count decides where the blocks begin. The
 * blocks are then appended, and the offsets noted on the way go into the space kept for the index.
 * An index entry so leads to the run of words with a given length, position and letter.
 */
#include "solver/engine/WriterWordFile.h"

#include <algorithm>
#include <array>
#include <limits>

#include "solver/engine/DictFormat.h"
#include "solver/engine/IndexLoop.h"
#include "solver/engine/WriterCollation.h"
#include "solver/engine/WriterInput.h"

namespace engine {

namespace {

constexpr int kMax = engine::kMaxWordLength;

// Four bytes, low byte first: 258 becomes 02 01 00 00. The size estimate in LayOutWordFile counts
// these bytes as kLinkSize, so the two must agree.
void PutLink(std::string& out, int32_t link) {
    const auto u = static_cast<uint32_t>(link);
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
    out += static_cast<char>((u >> 16) & 0xFF);
    out += static_cast<char>((u >> 24) & 0xFF);
}

// Plays the schedule through IndexLoop itself, so the order is tested and not just assumed. The
// last element is the closing record and is left out of the test.
bool LoopTakesAll(const std::vector<IndexEntry>& ordered, int letterCount) {
    engine::IndexLoop loop(letterCount);
    for (size_t i = 0; i + 1 < ordered.size(); ++i) {
        if (!loop.WantsRecord() ||
            !loop.Take(ordered[i].length, ordered[i].position, ordered[i].letter))
            return false;
    }
    return true;
}

}  // namespace

std::vector<IndexEntry> ScheduleIndex(const std::vector<IndexEntry>& records, int letterCount) {
    // An 'A' record costs the loop one step of its position counter and restarts
    // the letter count; the end of a full count costs another. Following each 'A'
    // record with at most letterCount - 2 others never completes a count, so the
    // counters advance once per 'A' record; the rest follow in full counts.
    std::vector<IndexEntry> as, others;
    for (const IndexEntry& r : records) (r.letter == 'A' ? as : others).push_back(r);
    std::vector<IndexEntry> ordered;
    ordered.reserve(records.size() + 1);
    // With the letters A to Z, each 'A' record is followed by up to 24 others. A full table for
    // words of up to 3 letters has 6 (length, position) pairs, so 6 'A' records and 150 others:
    // 144 go between them and the last 6 follow at the end.
    const size_t perA = letterCount > 2 ? static_cast<size_t>(letterCount - 2) : 0;
    size_t next = 0;
    for (const IndexEntry& a : as) {
        ordered.push_back(a);
        for (size_t i = 0; i < perA && next < others.size(); ++i) ordered.push_back(others[next++]);
    }
    while (next < others.size()) ordered.push_back(others[next++]);
    // The closing record's length lies above kMax, so it matches no block and its offset stays 0
    // when the index is written.
    IndexEntry closing;
    closing.length = kMax + 1;
    ordered.push_back(closing);
    // A schedule that passes holds at least the closing record, so an empty result can stand for
    // failure alone.
    if (!LoopTakesAll(ordered, letterCount)) return {};
    return ordered;
}

WordFileLayout LayOutWordFile(const std::string& header, const engine::TLetterList& alphabet,
                              const std::vector<std::string>& words,
                              const std::vector<int32_t>& links) {
    const int letterCount = alphabet.LetterCount();
    const Collation collation(alphabet);

    std::array<std::vector<uint32_t>, kMax + 1> byLength;
    // The length is used as an index unchecked: the caller must pass words of at most kMax
    // letters. An empty word lands in slot 0, which the loops below, starting at 1, do not write.
    for (uint32_t i = 0; i < words.size(); ++i) byLength[words[i].size()].push_back(i);
    int maxLength = 0;
    for (int length = 1; length <= kMax; ++length) {
        auto& v = byLength[length];
        if (v.empty()) continue;
        maxLength = length;
        std::stable_sort(v.begin(), v.end(), [&](uint32_t a, uint32_t b) {
            return collation.Less(words[a], words[b]);
        });
    }

    // Which runs exist.
    static_assert(engine::MaxLetterList <= 40);
    std::vector<std::array<std::array<bool, engine::MaxLetterList + 1>, kMax + 1>> present(kMax +
                                                                                           1);
    for (int length = 1; length <= kMax; ++length) {
        for (uint32_t i : byLength[length]) {
            for (int p = 1; p <= length; ++p) {
                // Letter indexes count from 1. A character that has no positive index gets no run,
                // though its word is still written in the block.
                const int li = alphabet.LetterIndex(static_cast<unsigned char>(words[i][p - 1]));
                if (li > 0) present[length][p][li] = true;
            }
        }
    }

    // The whole table up to the longest word (0 where there is no run), so no
    // loader is left with an entry of an earlier dictionary; when that cannot be
    // ordered for the loop (tiny alphabets), only the runs.
    std::vector<IndexEntry> full, sparse;
    for (int length = 1; length <= maxLength; ++length) {
        for (int p = 1; p <= length; ++p) {
            for (int li = 1; li <= letterCount; ++li) {
                IndexEntry e;
                e.length = static_cast<unsigned char>(length);
                e.position = static_cast<unsigned char>(p);
                e.letter = alphabet.Letter(li);
                full.push_back(e);
                // The 'A' entry at position 1 is kept even when no word of this length starts with
                // A, because it also marks where the whole stretch of that length begins.
                const bool stretch = p == 1 && e.letter == 'A' && !byLength[length].empty();
                if (present[length][p][li] || stretch) sparse.push_back(e);
            }
        }
    }
    std::vector<IndexEntry> index = ScheduleIndex(full, letterCount);
    if (index.empty()) index = ScheduleIndex(sparse, letterCount);
    if (index.empty())
        throw CompileError("the index does not fit the loader's counted loop (" +
                           std::to_string(sparse.size()) + " runs, " + std::to_string(letterCount) +
                           " letters)");

    WordFileLayout out;
    out.indexRecords = static_cast<int>(index.size());
    const size_t indexStart = header.size() + 1;
    const size_t wordsStart = indexStart + index.size() * engine::kIndexRecordSize;
    size_t total = wordsStart;
    for (int length = 1; length <= kMax; ++length) {
        if (byLength[length].empty()) continue;
        // Each of the length's blocks holds all its words plus one closing record. Two words of 3
        // letters with 4-byte links take 3 * (2 * 8 + 5) = 63 bytes.
        total +=
            static_cast<size_t>(length) *
            (byLength[length].size() * (length + 1 + engine::kLinkSize) + 1 + engine::kLinkSize);
    }
    // Tested before a block is written, so the casts of bytes.size() to int32_t below cannot
    // overflow.
    if (total > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw CompileError("the word file would outgrow 32-bit offsets (" + std::to_string(total) +
                           " bytes)");

    std::string& bytes = out.bytes;
    bytes.reserve(total);
    bytes = header;
    bytes += '\0';
    // Keeps room for the index, whose offsets are not known until the blocks are laid out.
    bytes.resize(wordsStart);

    // 0 means that no run was found yet. It cannot be a real offset, as the header's zero byte and
    // the index come before the first block.
    std::vector<std::array<std::array<int32_t, engine::MaxLetterList + 1>, kMax + 1>> offsets(kMax +
                                                                                              1);
    std::vector<uint32_t> block;
    std::array<size_t, 300> bucketStart{};
    for (int length = 1; length <= kMax; ++length) {
        const auto& sorted = byLength[length];
        if (sorted.empty()) continue;
        for (int p = 1; p <= length; ++p) {
            // A stable counting sort by the P-th letter keeps each letter's words in
            // alphabetical order.
            bucketStart.fill(0);
            // Counting one slot higher makes the running sum give each key's start. Keys 2, 1, 2
            // count one in slot 2 and two in slot 3; after the sum slot 1 holds 0 and slot 2 holds
            // 1, so key 1 starts at 0 and key 2 at 1.
            for (uint32_t i : sorted)
                ++bucketStart[collation.Key(static_cast<unsigned char>(words[i][p - 1])) + 1];
            for (size_t k = 1; k < bucketStart.size(); ++k) bucketStart[k] += bucketStart[k - 1];
            block.assign(sorted.size(), 0);
            for (uint32_t i : sorted)
                block[bucketStart[collation.Key(static_cast<unsigned char>(words[i][p - 1]))]++] =
                    i;

            for (uint32_t i : block) {
                const int li = alphabet.LetterIndex(static_cast<unsigned char>(words[i][p - 1]));
                // The block is grouped by this letter, so the first word met with it starts the
                // run, and later ones leave the offset alone.
                if (li > 0 && offsets[length][p][li] == 0)
                    offsets[length][p][li] = static_cast<int32_t>(bytes.size());
                bytes += words[i];
                bytes += '\0';
                PutLink(bytes, links[i]);
                ++out.recordCount;
            }
            if (p == 1 && offsets[length][1][alphabet.LetterIndex('A')] == 0) {
                // No word of this length starts with A: the stretch still starts at
                // the A entry, with the block's first word.
                offsets[length][1][alphabet.LetterIndex('A')] = static_cast<int32_t>(
                    bytes.size() - (sorted.size() * (length + 1 + engine::kLinkSize)));
            }
            // The empty record closes every block: it ends any run and the stretch.
            bytes += '\0';
            PutLink(bytes, engine::kNoSynonymMarker);
            ++out.recordCount;
        }
    }

    for (size_t n = 0; n < index.size(); ++n) {
        IndexEntry e = index[n];
        // The test keeps the closing record from indexing past the offsets table. An entry of the
        // full table without a run gets offset 0.
        if (e.length >= 1 && e.length <= kMax && e.position >= 1)
            e.offset = offsets[e.length][e.position][alphabet.LetterIndex(e.letter)];
        char* r = bytes.data() + indexStart + n * engine::kIndexRecordSize;
        const auto u = static_cast<uint32_t>(e.offset);
        r[0] = static_cast<char>(u & 0xFF);
        r[1] = static_cast<char>((u >> 8) & 0xFF);
        r[2] = static_cast<char>((u >> 16) & 0xFF);
        r[3] = static_cast<char>((u >> 24) & 0xFF);
        r[4] = static_cast<char>(e.length);
        r[5] = static_cast<char>(e.position);
        r[6] = static_cast<char>(e.letter);
    }
    return out;
}

}  // namespace engine
