// Anagram searches over an AnagramIndex: the words that use exactly the given
// letters, the words that some of them make, and answers of several words.
//
// They list like a mask search (SearchRun.h): into a SearchSink, through the same
// ResultLister, with WordLimit, TextMoreWords, TextNoWords and TextAborted, the
// " (s)" mark and the tab's word links, so the window, the command line and the
// tests take their results as they take a mask search's.
//
// Order
// -----
// A word's rank is its place in the listing of a '*' search (AnagramIndex.h).
//   Exact       the words in rank order.
//   WordsFrom   the longest words first (by letters), then in rank order.
//   Phrase with lengths (an enumeration such as 4,5): the answers whose words have
//               exactly those lengths in that order, by the rank of their first
//               word, then of their second, and so on.
//   Phrase with maxWords: every set of up to maxWords words that together use the
//               letters, each set once with its words in rank order; single words
//               first, then pairs, then triples, each by rank as above.
// Answers of several words are made of words in one part (no blanks), the way an
// enumeration counts them. An answer is listed as its words joined by one blank; in the
// memo each word that has synonyms carries its own " (s)", and goes into the word
// links, so a double click on it shows its synonyms as on a single word.
#pragma once

#include <string>
#include <vector>

#include "solver/engine/AnagramIndex.h"
#include "solver/engine/SearchRun.h"

namespace engine {

enum class AnagramKind { Exact, WordsFrom, Phrase };

struct AnagramQuery {
    AnagramKind kind = AnagramKind::Exact;
    AnagramLetters letters;
    // Known letters, normalized, without '*': Exact and WordsFrom, the word must fit
    // it; Phrase, the answer must fit it, with its words separated by blanks, or
    // its letters alone (a mask without blanks as long as the letters).
    std::string mask;
    // Phrase: the lengths of the words in order (an enumeration), 1 to 3 of them;
    // empty for sets of up to maxWords words (2 or 3). WordsFrom: the lengths the
    // words may have; empty for any.
    std::vector<int> lengths;
    int maxWords = 2;
    // WordsFrom and Phrase sets: the fewest letters a word may have.
    int minLetters = 3;
};

// The filter the command line builds its index with: only the words the query
// may use.
AnagramIndex::Filter FilterFor(const AnagramQuery& query);

// The letters of the answers of a query, for the memo's column width: the words'
// letters, plus the blanks between the words of a phrase.
int AnswerLength(const AnagramQuery& query);

// Lists the answers of the query into the sink, as ExecuteSearch lists words
// (the memo emptied first, TextMoreWords at WordLimit, the end texts, the bar).
// Marked words go into tabWordLinks when options.keepLinks.
SearchOutcome ExecuteAnagramSearch(const AnagramIndex& index, const AnagramQuery& query,
                                   const SearchOptions& options, WordLinkList& tabWordLinks,
                                   SearchSink& sink);

}  // namespace engine
