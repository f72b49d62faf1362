// Reading the inputs of a real dictionary: word lists (one entry a line) and
// MyThes thesauri ("word|count", then count lines "(pos)|syn|syn|...", the first
// line of the file naming its encoding).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tools/mkdict/Mkdict.h"

namespace mkdict {

enum class Encoding { Utf8, Latin1, Latin9, Windows1252 };

// "UTF-8", "ISO8859-1", "latin1", "ISO-8859-15", "windows-1252", "cp1252"...;
// throws InputError for an encoding it does not know.
Encoding EncodingNamed(std::string_view name);

// False for malformed UTF-8.
bool Decode(std::string_view bytes, Encoding encoding, std::u32string& out);

// The largest word list or thesaurus read: the biggest real ones are a few tens
// of megabytes.
constexpr size_t kMaxInputBytes = 256u << 20;

// The whole file; throws InputError naming the file when it cannot be read, is
// not a regular file (a FIFO or a device is refused without blocking), or is
// larger than kMaxInputBytes.
std::string ReadInputFile(const std::string& path, const char* what);

// Word list: the folded words in the order first met, without repeats. A word in
// seen (the words that earlier lists of the same dictionary kept) counts as a
// repeat; every word kept is added to it.
struct WordListResult {
    std::vector<std::string> words;
    int64_t entriesRead = 0;
    int64_t duplicates = 0;
    std::map<std::string, int64_t> dropped;
};
WordListResult FoldWordList(std::string_view data, Encoding encoding, const Profile& profile,
                            std::unordered_set<std::string>& seen);
WordListResult FoldWordList(std::string_view data, Encoding encoding, const Profile& profile);

// A synonym's text without annotations: parenthesised parts and ellipses removed,
// blanks collapsed and trimmed.
std::u32string CleanSynonym(std::u32string_view text);

struct ThesaurusResult {
    Thesaurus thesaurus;
    int64_t headwordsRead = 0;
    int64_t headwordsDropped = 0;
    int64_t headwordsMerged = 0;
    int64_t emptyGroups = 0;
    int64_t synonymsRead = 0;
    int64_t synonymsKept = 0;
    int64_t malformedLines = 0;
    std::map<std::string, int64_t> synonymsDropped;
};
// One group per headword that folds to a word; groups whose heads fold alike are
// merged; every group holds the union of its meanings' synonyms, cleaned, folded
// for display and without repeats or the head itself; groups left empty are
// dropped. Throws InputError for an unknown encoding line.
ThesaurusResult ReadThesaurus(std::string_view data, const Profile& profile);

}  // namespace mkdict
