// mkdict's library: compiles a word list and a thesaurus into the three files of
// a solver dictionary (layout in solver/engine/DictFormat.h).
//
// Two levels:
//   * CompileToDir writes exactly the words and groups it is given (Windows-1252
//     bytes, upper case), duplicates and all, so a test can build any fixture in a
//     few lines:
//
//         mkdict::Thesaurus th;
//         th.groups.push_back({"HUND", {"K\xD8TER", "VOVSE", "MYNDE"}});
//         auto out = mkdict::CompileToDir({}, {"HUND", "KAT", "TO ORD"}, th, dir);
//         // out.wordPath, out.synonymPath1, out.GroupOffset("HUND") ...
//
//   * BuildDictionary reads real word lists and MyThes thesauri, folds them to a
//     profile's alphabet, merges and cleans the groups, and then compiles.
//
// Every compile checks its own output through the solver's loader (every word
// through each of its runs, both synonym files entry by entry) and refuses to
// keep files that fail; files are written under temporary names and renamed only
// when complete and checked.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace mkdict {

// Bad input: a missing file, an unknown profile or encoding, a word that does not
// fit the alphabet, an empty result. The command line exits with status 2.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// Anything else that stops a compile: a write error, a layout that does not fit,
// output that fails the check. The command line exits with status 1.
class CompileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One synonym as written: its text, and the word whose group it links to when
// that differs from the text (the real dictionaries fold synonyms for display
// differently from words: "ÄRGER" is listed, "AERGER" is the crossword word).
struct Synonym {
    std::string text;
    std::string key;  // empty: the text itself
    Synonym() = default;
    Synonym(std::string t) : text(std::move(t)) {}  // NOLINT: plain strings in tests
    Synonym(const char* t) : text(t) {}             // NOLINT
    Synonym(std::string t, std::string k) : text(std::move(t)), key(std::move(k)) {}
    const std::string& LinkKey() const { return key.empty() ? text : key; }
};

// Groups in file order. A group's synonyms in the order of the first synonym
// file; the second file sorts them alphabetically (in alphabet order).
struct Thesaurus {
    struct Group {
        std::string head;
        std::vector<Synonym> synonyms;
    };
    std::vector<Group> groups;
};

struct Options {
    // The header's letters, in order. With language 6 the loader puts A-Z Æ Ø Å in
    // front of them; the loaded alphabet is what words are checked against and
    // sorted by. It must hold 'A' and, seeded, at most 40 letters.
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int language = 9;
    // Characters a word may hold besides the alphabet's letters (e.g. " " for words
    // of several parts). They have no runs of their own.
    std::string extraWordChars = " ";
    // Check the output through the loader before it is kept.
    bool verify = true;
};

// The three file base names; the files are base + ".cff" and synonym bases + ".ccf".
struct Bases {
    std::string word = "test";
    std::string synonym1 = "tests1";
    std::string synonym2 = "tests2";
};

struct CompileResult {
    std::string wordPath, synonymPath1, synonymPath2;  // host paths
    int64_t wordFileSize = 0;
    int64_t synonymFileSize = 0;  // each of the two
    std::string loadedAlphabet;   // as the loader builds it (seeded for language 6)
    int64_t wordCount = 0;
    int64_t recordCount = 0;  // word records including the closing empty ones
    int indexRecords = 0;     // index records including the closing one
    int groupCount = 0;
    int64_t synonymCount = 0;
    int64_t linkedWords = 0;  // words whose link names a group
    // Offset of each group's head entry, by head (the first group of that head).
    std::unordered_map<std::string, int32_t> groupOffsets;
    // Offset of every synonym entry of each group in the first synonym file, in
    // file order (so paging tests know where page n starts).
    std::vector<std::vector<int32_t>> synonymOffsets;

    // The offset of the group whose head is head, or -1.
    int32_t GroupOffset(const std::string& head) const;
};

// Compiles words (Windows-1252, upper case, 1 to 30 characters, each a letter of
// the loaded alphabet or an extra word character, the first and last a letter)
// and the thesaurus into hostDir (created when missing). A word's link is the
// offset of the first group whose head equals it; a synonym's link is that of its
// LinkKey. Throws InputError or CompileError.
CompileResult CompileToDir(const Options& options, const std::vector<std::string>& words,
                           const Thesaurus& thesaurus, const std::string& hostDir,
                           const Bases& bases = {});

// XORs every byte with the scramble mask (its own inverse): for tests that damage
// files on purpose.
void Scramble(std::string& bytes);

// ---------------------------------------------------------------------------
// Real dictionaries

// A profile fixes the alphabet and how entries are folded to it.
struct Profile {
    std::string name;
    std::string alphabet;  // Windows-1252 header letters
    int language = 9;
    bool germanTranscription = false;  // Ä Ö Ü ß written AE OE UE SS
};
// "de-crossword", "de", "da", "en", "es", "sv"; throws InputError for another name.
Profile ProfileNamed(const std::string& name);
std::vector<std::string> ProfileNames();

// One word list, one entry a line.
struct WordListSource {
    std::string path;                // host path
    std::string encoding = "UTF-8";  // UTF-8, ISO-8859-1 (latin1), ISO-8859-15, Windows-1252
};

struct BuildRequest {
    std::string profile;
    // Read in this order; the dictionary holds their folded union, each word once,
    // in the order first met.
    std::vector<WordListSource> wordLists;
    std::string thesaurusPath;  // empty: no synonyms (two empty group lists)
    std::string outDir;
    Bases bases;
    std::string plainListPath;  // empty: none; else the kept words, UTF-8
    int language = -1;          // -1: the profile's
};

// What one word list gave.
struct WordListStats {
    int64_t entriesRead = 0;
    int64_t wordsKept = 0;   // new words: not kept from this or an earlier list
    int64_t duplicates = 0;  // entries that folded to a word already kept
    std::vector<std::pair<std::string, int64_t>> dropped;  // reason, count
};

// What a build read, kept and dropped, for the report.
struct BuildStats {
    std::vector<WordListStats> wordLists;  // in the order of the request's lists
    int64_t wordsKept = 0;                 // the dictionary's words
    int64_t headwordsRead = 0;
    int64_t headwordsDropped = 0;  // did not fold to a word
    int64_t headwordsMerged = 0;   // folded onto an earlier head
    int64_t emptyGroups = 0;       // no synonym survived
    int64_t synonymsRead = 0;
    int64_t synonymsKept = 0;
    std::vector<std::pair<std::string, int64_t>> synonymsDropped;  // reason, count
    double seconds = 0;
    CompileResult result;
};

// Reads, folds and compiles; throws InputError for bad input (the output
// arguments included, checked first), CompileError else.
BuildStats BuildDictionary(const BuildRequest& request);

// The command: mkdict --profile P --words FILE [--words-encoding ENC]
// [--words FILE [--words-encoding ENC]]... [--thesaurus FILE] --out DIR
// --base NAME --syn1 NAME --syn2 NAME [--plain-list FILE] [--language CODE].
// Each --words-encoding names the encoding of the --words before it. Returns the
// exit status: 0 done, 2 bad input or arguments (an unreadable or non-regular
// input, an --out that is no folder or cannot be written, --syn1 equal to
// --syn2), 1 any other failure (a write error, a report that cannot be written).
// The plain list is replaced atomically when it is a regular file and written
// straight into a device or a FIFO, never replacing it.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace mkdict
