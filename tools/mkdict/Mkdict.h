// mkdict's library: reads real word lists and MyThes thesauri, folds them to a
// profile's alphabet, merges and cleans the groups, and writes the dictionary
// through the format's writer (solver/engine/DictionaryWriter.h), which checks
// its own output through the loader.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "solver/engine/DictionaryWriter.h"

namespace mkdict {

// The writer's vocabulary, under the names the compiler has always used.
using engine::CompileError;
using engine::CompileResult;
using engine::CompileToDir;
using engine::InputError;
using engine::Scramble;
using engine::Synonym;
using engine::Thesaurus;
using Options = engine::WriterOptions;
using Bases = engine::FileBases;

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
