/*
 * Turns a double click or a typed word into the first page of a synonym group. For a click, the
 * selection is cut down to a word, the word is looked up in a word-link list, and a link of 0 or
 * more goes to the pager. Without a window, the link comes from a scan of the word file instead,
 * and a pager made for that one call produces the lines. In both cases a negative link means that
 * there is no group to show.
 */
#include "solver/engine/SynonymLookup.h"

#include <algorithm>

#include "platform/Text.h"
#include "solver/engine/DictFormat.h"

namespace engine {

namespace {

bool IsWordBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The cast matters where char is signed: Windows-1252 letters above 127, such as 'å', would be
// negative and be trimmed as if they were blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

TextSelection DoubleClickSelection(std::string_view text, int position) {
    const int size = static_cast<int>(text.size());
    if (position < 0 || position >= size || IsWordBreak(text[static_cast<size_t>(position)]))
        return {std::clamp(position, 0, size), 0};
    // In "TO ORD (s)", position 4 gives start 3 and end 6, so {3, 3} selects "ORD"; position 8
    // gives {7, 3}, the marker.
    int start = position;
    while (start > 0 && !IsWordBreak(text[static_cast<size_t>(start - 1)])) --start;
    int end = position + 1;
    while (end < size && !IsWordBreak(text[static_cast<size_t>(end)])) ++end;
    return {start, end - start};
}

std::string TrimText(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsTrimmed(text[begin])) ++begin;
    while (end > begin && IsTrimmed(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string DoubleClickWord(std::string_view text, int selStart, int selLength, int maxChars) {
    if (selStart < 0 || selLength <= 0 || maxChars <= 0 ||
        static_cast<size_t>(selStart) >= text.size())
        return {};
    const auto start = static_cast<size_t>(selStart);
    // The check above keeps start below the text's size, so the subtraction cannot wrap. The limit
    // counts characters before trimming, so leading blanks use up part of it.
    const size_t length =
        std::min<size_t>(static_cast<size_t>(std::min(selLength, maxChars)), text.size() - start);
    std::string word = TrimText(text.substr(start, length));
    if (word != "(s)") return word;

    // The marker stands after its word: walk back to the column's TAB or the line's
    // start, so that every part of a word of several parts is taken.
    size_t begin = start;
    while (begin > 0 && text[begin - 1] != '\t' && text[begin - 1] != '\n') --begin;
    // For "TO ORD (s)" with the marker selected at 7, begin goes back to 0 and the first seven
    // characters trim to "TO ORD". A marker with nothing before it gives an empty word, which the
    // callers turn into -1.
    return TrimText(text.substr(begin, start - begin));
}

int FindSynonymWord(const WordLinkList& list, std::string_view word) {
    std::string key(word);
    for (int tries = 0; tries < kRepeatTries; ++tries) {
        // Each try compares with the word as tried, marks included.
        int index = -1;
        // The index is read only after Find has succeeded. Both sides are trimmed and upper-cased,
        // so case and outer blanks do not prevent a match.
        if (list.Find(key, index) && platform::AnsiUpperCase(TrimText(list.Strings(index))) ==
                                         platform::AnsiUpperCase(TrimText(key)))
            return index;
        // The marks add up: the five tries compare the word with 0, 1, 2, 3 and 4 marks.
        key += static_cast<char>(kRepeatMark);
    }
    return -1;
}

// Looks the word up once as it stands, without the repeat marks that Memo1DblClickLink tries. A
// missing entry and any negative stored link both come back as -1.
int32_t MemoDblClickLink(const WordLinkList& tabWordLinks, std::string_view text, int selStart,
                         int selLength) {
    const std::string word = DoubleClickWord(text, selStart, selLength, kResultMemoSelection);
    if (word.empty()) return -1;
    const TStrObj* object = tabWordLinks.ObjectOf(word);
    if (!object || object->SynonymLink < 0) return -1;
    return object->SynonymLink;
}

int32_t Memo1DblClickLink(const WordLinkList& synonymWordLinks, std::string_view text, int selStart,
                          int selLength) {
    const std::string word = DoubleClickWord(text, selStart, selLength, kSynonymMemoSelection);
    if (word.empty()) return -1;
    const int index = FindSynonymWord(synonymWordLinks, word);
    if (index < 0) return -1;
    const TStrObj* object = synonymWordLinks.Objects(index);
    if (!object || object->SynonymLink < 0) return -1;
    return object->SynonymLink;
}

bool MemoDblClick(SynonymPager& pager, const WordLinkList& tabWordLinks, std::string_view text,
                  int selStart, int selLength) {
    const int32_t link = MemoDblClickLink(tabWordLinks, text, selStart, selLength);
    // Link 0 is valid, hence the test for 0 or more. With a negative link the pager is not called
    // and keeps its present page.
    return link >= 0 && pager.ShowSynonyms(link, true);
}

bool Memo1DblClick(SynonymPager& pager, std::string_view text, int selStart, int selLength) {
    // The link is copied out as a number before the pager is called, so nothing here still points
    // into its list while the page changes.
    const int32_t link = Memo1DblClickLink(pager.SynonymWordLinks, text, selStart, selLength);
    return link >= 0 && pager.ShowSynonyms(link, true);
}

int32_t FindWordLink(Dictionary& dictionary, std::string_view word, bool& found) {
    found = false;
    const std::string wanted = platform::AnsiUpperCase(TrimText(word));
    // The empty check must come before wanted[0] is read below. Words that are too long and a
    // closed dictionary count as not found.
    if (wanted.empty() || wanted.size() > static_cast<size_t>(kMaxWordLength) ||
        !dictionary.IsOpen())
        return 0;
    const int length = static_cast<int>(wanted.size());
    const auto first = static_cast<unsigned char>(wanted[0]);
    const int32_t run = dictionary.RunOffsetOf(length, 1, first);
    if (run <= 0) return 0;
    // The run of the first letter holds the words of this length that start with
    // it, one after the other; it ends at the first record that does not.
    WordRecordReader reader(dictionary.WordFile(), run);
    WordRecord record;
    while (reader.Next(record)) {
        // The size is compared first, so word[0] exists when it is read. For "ORD" the scan goes
        // on while records have three letters and start with 'O'; without this stop an unknown
        // word would be sought through the runs that follow.
        if (record.word.size() != wanted.size() ||
            static_cast<unsigned char>(record.word[0]) != first)
            break;
        if (record.word == wanted) {
            found = true;
            return record.hasSynonyms ? record.link : kNoSynonymMarker;
        }
    }
    // Reached with found still false. Callers must test found before the link, because 0 is also a
    // usable link.
    return 0;
}

SynonymListing ListSynonyms(Dictionary& dictionary, std::string_view word, bool sort) {
    SynonymListing listing;
    bool found = false;
    int32_t link = 0;
    try {
        // A read error here is reported as Unreadable, which keeps a damaged file apart from a
        // word that is simply unknown.
        link = FindWordLink(dictionary, word, found);
    } catch (const EDictionaryError&) {
        listing.status = SynonymListingStatus::Unreadable;
        return listing;
    }
    if (!found) {
        listing.status = SynonymListingStatus::UnknownWord;
        return listing;
    }
    if (link < 0) {
        listing.status = SynonymListingStatus::NoSynonyms;
        return listing;
    }
    SynonymPager pager(dictionary);
    // Set before the page is asked for, since it selects the file: the first without sort, the
    // second with it.
    pager.UseSynonymFile1 = !sort;
    if (!pager.ShowSynonyms(link, true)) {
        listing.status = SynonymListingStatus::Unreadable;
        return listing;
    }
    listing.status = SynonymListingStatus::Listed;
    // The listing keeps its own lines, as the pager ends with this call.
    listing.lines = pager.Lines();
    listing.more = pager.Buttons().sbNext;
    return listing;
}

}  // namespace engine
