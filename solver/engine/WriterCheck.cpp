/*
 * Reads freshly written dictionary files back and throws CompileError at the first thing that does
 * not match what the writer meant to write; a normal return means the check passed. The word file
 * is opened through the Dictionary loader, and its records are compared, as fingerprints, with
 * bags built from the given words and links. The synonym files are instead read whole, split into
 * entries and compared with the layout and with each other. The two checks share only small
 * helpers and no state, so neither needs the other to have run.
 */
#include "solver/engine/WriterCheck.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "solver/engine/Dictionary.h"

namespace engine {

namespace {

constexpr int kMax = engine::kMaxWordLength;

// An order-free fingerprint of a bag of (word, link) records: the count and the
// sum of their hashes.
struct Bag {
    int64_t count = 0;
    // Addition makes the order irrelevant yet still counts repeats: a record read twice changes
    // the sum, where an exclusive or would cancel it out.
    uint64_t sum = 0;
    void Add(const std::string& word, int32_t link) {
        ++count;
        // std::hash need only be consistent within one run of the program, which is enough because
        // both bags of a comparison are built in the same run.
        uint64_t h = std::hash<std::string>{}(word);
        // The link passes through uint32_t first so that a negative one is not sign-extended over
        // the upper half of the hash.
        h ^= static_cast<uint64_t>(static_cast<uint32_t>(link)) * 0x9E3779B97F4A7C15ull;
        h *= 0xBF58476D1CE4E5B9ull;
        // The sum may wrap, which is well defined for unsigned values and the same for both bags.
        sum += h ^ (h >> 31);
    }
    bool operator==(const Bag&) const = default;
};

[[noreturn]] void Fail(const std::string& what) {
    throw CompileError("check of the word file failed: " + what);
}

// The letter is given as its byte value, so A reads as "letter 65" and an accented letter does not
// depend on the console's encoding.
std::string Where(int length, int position, unsigned char letter) {
    return "length " + std::to_string(length) + ", position " + std::to_string(position) +
           ", letter " + std::to_string(static_cast<int>(letter));
}

std::string ReadWhole(const std::string& path) {
    platform::BinaryFile f;
    if (!f.OpenHost(path)) throw CompileError("cannot read back " + path);
    // A negative size is taken as zero; the buffer gets its full length now because the read
    // writes straight into it.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(f.Size(), 0)), '\0');
    size_t got = 0;
    engine::ReadScrambled(f, bytes.data(), bytes.size(), got);
    // Callers thus get the complete file or an exception, never a part of it.
    if (got != bytes.size()) throw CompileError("short read of " + path);
    return bytes;
}

}  // namespace

// links[i] belongs to words[i], so both vectors must run in parallel. A word's length indexes the
// arrays directly and must not exceed kMax.
void VerifyWordFile(const std::string& wordPath, const std::string& synonymPath1,
                    const std::string& synonymPath2, int language,
                    const std::string& loadedAlphabet, const std::vector<std::string>& words,
                    const std::vector<int32_t>& links) {
    engine::Dictionary dict;
    // The loader can fail in two ways, by returning false or by throwing; both end as a
    // CompileError. The one thrown inside the try is not an EDictionaryError and passes the
    // handler.
    try {
        if (!dict.OpenHostFiles(wordPath, synonymPath1, synonymPath2, language))
            Fail("the files do not open");
    } catch (const engine::EDictionaryError& e) {
        Fail(std::string("the loader stops with \"") + e.what() + "\"");
    }
    const engine::TLetterList& alphabet = dict.Letters();
    // Compared first, because every letter index used below counts in the loaded alphabet.
    if (alphabet.AsString() != loadedAlphabet) Fail("the loaded alphabet differs");

    // What every run and stretch must hold.
    std::array<Bag, kMax + 1> stretch{};
    // Indexed by length, position and letter index, all counted from 1, so slot 0 stays unused.
    // The outer vector keeps this large table off the stack.
    std::vector<std::array<std::array<Bag, engine::MaxLetterList + 1>, kMax + 1>> runs(kMax + 1);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const int length = static_cast<int>(w.size());
        stretch[length].Add(w, links[i]);
        // A word belongs to one run per position: CAT goes into the runs of length 3 for C at 1, A
        // at 2 and T at 3.
        for (int p = 1; p <= length; ++p) {
            const int li = alphabet.LetterIndex(static_cast<unsigned char>(w[p - 1]));
            // A character outside the alphabet has no index entry, so no run is expected for it;
            // the word is still covered by its stretch.
            if (li > 0) runs[length][p][li].Add(w, links[i]);
        }
    }

    engine::WordRecord r;
    // Words and links are checked through the fingerprints; only the flag here.
    auto checkRecord = [&](const engine::WordRecord& rec) {
        // Only the low 16 bits decide: a link of 0x0000FEFE must have the flag off, one of
        // 0x00000010 must have it on.
        if (rec.hasSynonyms != ((static_cast<uint32_t>(rec.link) & 0xFFFF) != 0xFEFE))
            Fail("the synonym flag of \"" + rec.word + "\" is wrong");
    };

    for (int length = 1; length <= kMax; ++length) {
        // The stretch: from the A entry up to an empty record or a longer word.
        {
            const int32_t offset = dict.RunOffsetOf(length, 1, 'A');
            Bag found;
            // Without an entry the bag stays empty, which passes only if no word of this length
            // was given.
            if (offset != 0) {
                engine::WordRecordReader reader(dict.WordFile(), offset);
                while (reader.Next(r) && !r.word.empty() &&
                       static_cast<int>(r.word.size()) <= length) {
                    // The loop has already ended on longer words, so a different length here means
                    // a shorter one.
                    if (static_cast<int>(r.word.size()) != length)
                        Fail("a shorter word inside the stretch of length " +
                             std::to_string(length));
                    checkRecord(r);
                    found.Add(r.word, r.link);
                }
            }
            // Equal counts in the message mean that the number is right but some word or link
            // differs.
            if (!(found == stretch[length]))
                Fail("the stretch of length " + std::to_string(length) + " holds " +
                     std::to_string(found.count) + " records for " +
                     std::to_string(stretch[length].count) + " words");
        }
        for (int p = 1; p <= length; ++p) {
            for (int li = 1; li <= alphabet.LetterCount(); ++li) {
                const unsigned char x = alphabet.Letter(li);
                const int32_t offset = dict.RunOffset(length, p, li);
                const Bag& expected = runs[length][p][li];
                // An entry must exist exactly when words are expected. The A entry at position 1
                // is exempt because it also marks the start of the stretch: with BREAD as the only
                // word of length 5 it is set although no word begins with A.
                if ((offset != 0) != (expected.count != 0) && !(p == 1 && x == 'A'))
                    Fail("index entry " + std::to_string(offset) + " for " +
                         std::to_string(expected.count) + " words at " + Where(length, p, x));
                if (offset == 0) {
                    // Reached only for that exempt entry, as any other mismatch has failed above.
                    if (expected.count != 0) Fail("no run for " + Where(length, p, x));
                    continue;
                }
                // Read from the left (the P-th letter) and from the right (the
                // letter length - P places before the end): both must end together.
                const int fromEnd = length - p;
                Bag found;
                engine::WordRecordReader reader(dict.WordFile(), offset);
                for (;;) {
                    // A failed read or an empty record makes both sides false below, so it ends
                    // the run cleanly.
                    const bool got = reader.Next(r) && !r.word.empty();
                    const int n = static_cast<int>(r.word.size());
                    const bool left =
                        got && n >= p && static_cast<unsigned char>(r.word[p - 1]) == x;
                    const bool right = got && n - fromEnd >= 1 &&
                                       static_cast<unsigned char>(r.word[n - fromEnd - 1]) == x;
                    // For length 5, position 2 and letter A, a following SHADOW has H second from
                    // the left but A at the place counted from the right, so a reader working from
                    // the right would not stop.
                    if (left != right)
                        Fail("a run read from the right goes on past its end at " +
                             Where(length, p, x));
                    if (!left) break;
                    // Both sides can also agree on a word of the wrong length: BAAING has A at
                    // both places in that same example.
                    if (n != length)
                        Fail("a word of another length inside the run at " + Where(length, p, x));
                    checkRecord(r);
                    found.Add(r.word, r.link);
                }
                if (!(found == expected))
                    Fail("the run at " + Where(length, p, x) + " holds " +
                         std::to_string(found.count) + " records for " +
                         std::to_string(expected.count) + " words");
            }
        }
    }
    dict.CloseFiles();
}

void VerifySynonymFiles(const std::string& synonymPath1, const std::string& synonymPath2,
                        const SynonymFilesLayout& layout) {
    const std::string a = ReadWhole(synonymPath1), b = ReadWhole(synonymPath2);
    // The files hold the same entries in different orders within the groups, so their sizes must
    // match.
    if (a.size() != b.size())
        throw CompileError("check of the synonym files failed: the two files differ in size");
    struct Entry {
        size_t offset;
        std::string text;
        int32_t link;
    };
    auto parse = [](const std::string& bytes, const std::string& path) {
        std::vector<Entry> out;
        size_t pos = 0;
        while (pos < bytes.size()) {
            const size_t zero = bytes.find('\0', pos);
            // An entry is its text, a zero byte and four link bytes. ABC at 0 has its zero at 3
            // and its link at 4 to 7, so the file must have at least 8 bytes and the next entry
            // starts at 8.
            if (zero == std::string::npos || zero + 5 > bytes.size())
                throw CompileError("check of the synonym files failed: " + path +
                                   " ends inside an entry");
            out.push_back({pos, bytes.substr(pos, zero - pos),
                           engine::DecodeLink(reinterpret_cast<const unsigned char*>(bytes.data()) +
                                              zero + 1)});
            pos = zero + 5;
        }
        return out;
    };
    const std::vector<Entry> ea = parse(a, synonymPath1), eb = parse(b, synonymPath2);
    // With equal counts one index can walk both lists below.
    if (ea.size() != eb.size())
        throw CompileError("check of the synonym files failed: the entry counts differ");

    std::set<int32_t> heads;
    for (const Entry& e : ea)
        if (e.link == engine::kHeadLink) heads.insert(static_cast<int32_t>(e.offset));
    std::vector<int32_t> expectedHeads = layout.groupOffsets;
    // A head is also required at offset 0, which groupOffsets must not list itself. The set is
    // sorted, so the layout's offsets must be ascending to compare equal.
    expectedHeads.insert(expectedHeads.begin(), 0);
    if (!std::equal(heads.begin(), heads.end(), expectedHeads.begin(), expectedHeads.end()))
        throw CompileError(
            "check of the synonym files failed: the groups are not where the links say");

    // Group by group: the same head at the same offset, the same synonyms.
    size_t i = 0;
    while (i < ea.size()) {
        // At the top of each round i stands where a group should begin in both files.
        if (ea[i].link != engine::kHeadLink || eb[i].link != engine::kHeadLink ||
            ea[i].offset != eb[i].offset || ea[i].text != eb[i].text)
            throw CompileError("check of the synonym files failed: the group at " +
                               std::to_string(ea[i].offset) + " differs between the files");
        size_t j = i + 1;
        std::vector<std::pair<std::string, int32_t>> sa, sb;
        while (j < ea.size() && ea[j].link != engine::kHeadLink) {
            // The heads collected from the first file serve for both, since each group's offset is
            // compared between the files.
            for (const Entry* e : {&ea[j], &eb[j]}) {
                if (e->link != engine::kNoSynonymMarker && !heads.count(e->link))
                    throw CompileError("check of the synonym files failed: the link of \"" +
                                       e->text + "\" names no group");
            }
            sa.emplace_back(ea[j].text, ea[j].link);
            sb.emplace_back(eb[j].text, eb[j].link);
            ++j;
        }
        // Catches a group that runs longer in the second file. One that ends sooner puts a head
        // link into sb, which no pair in sa can have, so it fails too.
        if (j < eb.size() && eb[j].link != engine::kHeadLink)
            throw CompileError(
                "check of the synonym files failed: the groups end at different places");
        // The files may order a group's synonyms differently, so both sides are sorted by text and
        // then link; repeated synonyms still count.
        std::sort(sa.begin(), sa.end());
        std::sort(sb.begin(), sb.end());
        if (sa != sb)
            throw CompileError("check of the synonym files failed: the group at " +
                               std::to_string(ea[i].offset) +
                               " holds other synonyms in the second file");
        // j is at the next head or at the end, so the groups follow without a gap.
        i = j;
    }
}

}  // namespace engine
