// Synonym lookup: from a double click on a word to the first page of its group.
//
// The handlers of the result memos (MemoDblClick) and of the synonym memo
// (Memo1DblClick) are pure functions of the memo's whole text (Windows-1252, lines
// separated by '\n' or "\r\n") and its selection (start and length in characters;
// one Windows-1252 byte is one character, as one QChar is). The window converts
// its text with platform::Utf8ToAnsi and passes its selection unchanged.
//
// The handlers rely on a double click selecting the blank-delimited word under
// the mouse, which is not what every text widget does by itself: the window makes
// the selection that DoubleClickSelection gives and then calls the handler.
//
// A word is found in a word-link list (the tab's TabWordLinks for a result memo,
// the pager's SynonymWordLinks for Memo1). Only words shown with " (s)" are in
// them; a double click on the "(s)" itself takes the text before it, back to the
// TAB before its column or the start of its line, so words of several parts
// ("TO ORD (s)") are found through their marker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "solver/engine/Dictionary.h"
#include "solver/engine/SynonymPages.h"
#include "solver/engine/WordLinks.h"

namespace engine {

constexpr int kResultMemoSelection = 39;   // characters of a result memo's selection
constexpr int kSynonymMemoSelection = 99;  // characters of Memo1's selection
constexpr int kRepeatTries = 5;            // FindSynonymWord's tries

struct TextSelection {
    int start = 0;
    int length = 0;
    bool operator==(const TextSelection&) const = default;
};

// The selection a double click on the character at position makes: from that
// character left and right to the nearest blank, TAB, line break or end of the
// text. A position on a blank, TAB or line break, or outside the text, selects
// nothing (length 0, start = position clamped to the text).
TextSelection DoubleClickSelection(std::string_view text, int position);

// Blanks and control characters off both ends.
std::string TrimText(std::string_view text);

// The word a double click asks for: the selection's first maxChars characters,
// trimmed; when that is "(s)", the text from the TAB, line feed or start of the
// text before the selection up to the selection, trimmed. Empty for an empty or
// out-of-range selection.
std::string DoubleClickWord(std::string_view text, int selStart, int selLength, int maxChars);

// The index of word in the list, or -1. Up to five tries, the word with one more
// '¤' each time; a try counts when the item found equals the word as tried
// (trimmed, upper case). The first try finds the plain text, which is the first
// occurrence of a repeated synonym.
int FindSynonymWord(const WordLinkList& list, std::string_view word);

// The link a double click in a result memo leads to (the word looked up in the
// tab's TabWordLinks), or -1 when there is nothing to show.
int32_t MemoDblClickLink(const WordLinkList& tabWordLinks, std::string_view text, int selStart,
                         int selLength);
// The same for Memo1, through FindSynonymWord on SynonymWordLinks.
int32_t Memo1DblClickLink(const WordLinkList& synonymWordLinks, std::string_view text, int selStart,
                          int selLength);

// The handlers: a link of 0 or more shows its group's first page
// (pager.ShowSynonyms(link, fresh)). True when Memo1's lines were replaced.
bool MemoDblClick(SynonymPager& pager, const WordLinkList& tabWordLinks, std::string_view text,
                  int selStart, int selLength);
bool Memo1DblClick(SynonymPager& pager, std::string_view text, int selStart, int selLength);

// ---------------------------------------------------------------------------
// A word's synonyms without a window (tarvix-search --synonyms WORD [--sort]).

// The word's link in the word file: the record of the word (trimmed, ANSI upper
// case) in its length's run of its first letter. found is false when the word is
// not in the dictionary; the link is then 0. A word without synonyms gives
// kNoSynonymMarker.
int32_t FindWordLink(Dictionary& dictionary, std::string_view word, bool& found);

enum class SynonymListingStatus {
    Listed,       // lines hold the first page
    UnknownWord,  // the word is not in the dictionary
    NoSynonyms,   // the word has no synonym group
    Unreadable,   // its link leads to no readable group (a damaged file)
};

struct SynonymListing {
    SynonymListingStatus status = SynonymListingStatus::UnknownWord;
    // Windows-1252: "** HEAD **", an empty line, one synonym per line with " (s)"
    // when it has a group of its own.
    std::vector<std::string> lines;
    bool more = false;  // the group goes on after this page
};

// The first page of the word's group, from the first synonym file or, with sort,
// from the second.
SynonymListing ListSynonyms(Dictionary& dictionary, std::string_view word, bool sort);

}  // namespace engine
