// The dictionary files: one word file (".cff") and two synonym files (".ccf").
//
// This header is the one description of their layout. The loader (Dictionary.h),
// the synonym pages and the compiler (tools/mkdict) all follow it.
//
// Scrambling
// ----------
// Every byte of all three files is stored XOR-ed with kScrambleMask. Everything
// below is the unscrambled form. Integers are int32, little-endian.
//
// Word file
// ---------
//   header     alphabet letters (Windows-1252, upper case), then one zero byte
//   index      7-byte index records:
//                0..3  offset    file offset of the first word record of a run
//                4     length    word length L, 1..30
//                5     position  letter position P, 1..30, counted from the left
//                6     letter    the letter X every word of the run has at P
//   words      word records, anywhere after the index, found only through it:
//                1..30 bytes  letters, none of them zero
//                1 byte       zero
//                4 bytes      link: offset of the word's synonym group (its head
//                             entry), or kNoSynonymMarker (FE FE FE FE); readers
//                             test only the first two bytes for FE FE
//
// The index is read by a counted loop (IndexLoop.h) whose counters, not a count
// field, decide which records are read: a record whose letter is 'A' moves the
// position counter on and restarts the letter count. A record with length or
// position 0, or with a letter outside the alphabet, is read and skipped; a record
// with length or position above 30 ends the index. mkdict orders and pads the
// records so that the loop reads every one of them, and closes the index with a
// record of length 31.
//
// Runs. For a length L, a position P <= L and a letter X, WordIndex[L][P][X] is
// the offset of a run: consecutive records of length L whose P-th letter is X.
// The record after a run's last record has another letter at P, or is an empty
// record (a zero byte and four link bytes), or the file ends. A run may be read
// from the left (the P-th letter) or from the right (the letter at
// word length + 1 - (L + 1 - P)); both readings end at the same record.
// For every L, the records from WordIndex[L][1]['A'] up to the first empty record,
// the first record longer than L or the end of the file hold every word of length
// L exactly once, the words that start with A first; a search without a key
// letter reads this stretch.
//
// An index entry of 0 means "no run": offset 0 is the header, never a word.
//
// The files mkdict writes lay the words out like this, for each length L that has
// words:
//   block P = 1:     the words of length L ordered by their first letter (in
//                    alphabet order) and then alphabetically; this is the stretch
//                    and serves the runs of position 1; then an empty record
//   block P = 2..L:  the same words ordered by their P-th letter, then
//                    alphabetically; then an empty record
// so every word is stored L times (once per position) and the file holds about
// the sum of L * (L + 5) bytes over its words. The index names every (L, P, X)
// of the alphabet for every length up to the longest word, 0 where there is no
// run, so even a loader that never clears its index sees no stale runs.
//
// Synonym files
// -------------
// A gapless sequence of entries: letters (no zero byte), one zero byte, a 4-byte
// link. A group is a head entry (link kHeadLink, -1) followed by its synonym
// entries; the next head entry or the end of the file ends it. A synonym's link
// is the offset of its own group's head entry, or kNoSynonymMarker. Both files
// hold the same groups at the same offsets (so every link is valid in both); the
// first keeps each group's synonyms in thesaurus order, the second in alphabetical
// order. The paging of long groups recognises entries by their characters: the
// synonyms use only blank, hyphen, full stop, A-Z, Ä Å Æ Ö Ø Ü ß
// (IsSynonymWordChar).
//
// mkdict starts each synonym file with an empty group (an empty head entry: a zero
// byte and FF FF FF FF) that nothing links to, so that no real group lies at offset
// 0: the page buttons treat offset 0 as "no group".
//
// Damage. Every file comes from outside. Readers check every offset and length: a
// record without its zero byte within 30 letters, an offset at or past the end of
// the file, or a link cut off by the end of the file ends the run as the end of
// the file does. A short index gives "Fejl i MyBlockRead 1".
#pragma once

#include <cstdint>

#include "shared/Language.h"

namespace engine {

constexpr int kMaxWordLength = 30;
constexpr unsigned char kScrambleMask = 0xA7;
constexpr int kIndexRecordSize = 7;
constexpr int kLinkSize = 4;
constexpr int32_t kHeadLink = -1;
constexpr int32_t kNoSynonymMarker = static_cast<int32_t>(0xFEFEFEFEu);
constexpr int32_t NoSynonymMarker = kNoSynonymMarker;
// The letters of the Danish seeding, added first when the dictionary language is 6.
constexpr int kDanishLanguage = shared::kLangDanish;
inline constexpr char kDanishSeedLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5";

// The characters the synonym paging takes for parts of an entry's letters.
constexpr bool IsSynonymWordChar(unsigned char c) {
    return c == 32 || c == 45 || c == 46 || (c >= 65 && c <= 90) || (c >= 196 && c <= 198) ||
           c == 214 || c == 216 || c == 220 || c == 223;
}

// Little-endian int32 of four bytes.
inline int32_t DecodeLink(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// One 7-byte index record, unscrambled.
struct IndexRecord {
    int32_t offset;
    int length;
    int position;
    unsigned char letter;
};

inline IndexRecord DecodeIndexRecord(const unsigned char* p) {
    return {DecodeLink(p), p[4], p[5], p[6]};
}

}  // namespace engine
