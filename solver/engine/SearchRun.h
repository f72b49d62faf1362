// The search run: one mask in, the fitting words of the open dictionary out.
//
// The scan never shows anything itself. It pushes what it finds into a SearchSink,
// in the manner of a searcher that hands matches to whoever asked: the result
// memo of a tab in the window, the command line and the tests are three sinks of
// one search.
//
// The sink
// --------
// Every string crossing the sink is Windows-1252; the window converts to QString.
//
//   ClearLines()          empty the result memo (the run starts with an empty memo)
//   AddLine(text)         append a line to the memo
//   Line(row)             the text of memo line `row` (0-based); the scan reads
//                         back rows of column 0 to lay out columns 1 and later
//   SetLine(row, text)    replace memo line `row`
//   SetProgress(pos)      ProgressBar1's position, 0..100 (already clamped)
//   AbortRequested()      polled after every record read: true stops the search
//                         with the aborted text. Called tens of millions of times a
//                         second on a fast scan, so keep it to a flag test and do
//                         any event polling on a clock (every ~20 ms).
//   WantsLines()          optional: false for a sink that keeps no memo lines; the
//                         scan then builds none for the listed words.
//   PollsAbort()          optional: false for a sink whose AbortRequested is always
//                         false; the scan then passes over records it rules out
//                         without calling it for each.
//   WordListed(i, w, m)   optional: the i-th listed word (0-based) without its mark,
//                         and whether it got " (s)". The command line lists from it.
//   HasMemo()             optional: false for a tab that lacks its result memo; the
//                         run then calls ShowInternalError(text) and ends silently.
//
// A run, as the window drives it:
//   1. hourglass, escape hint (SearchTexts.h) into mmo2EscText
//   2. PrepareSearch: NormalizeMask and PlanSearch (Mask.h)
//   3. SearchMask/SearchSets, letter cells (window)
//   5. ResultTabs::ChooseTab (ResultTabs.h), caption := prepared mask
//   6. TabWordLinks[tab].Clear()
//   7. refresh the top panel (window)
//   8-13. ExecuteSearch with the tab's sink and word links
//   14. wait 200 ms, cursors, clear mmo2EscText, beep, progress to 0 (window)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/engine/Dictionary.h"
#include "solver/engine/Mask.h"
#include "solver/engine/SearchTexts.h"
#include "solver/engine/WordLinks.h"

namespace engine {

class SearchSink {
  public:
    virtual ~SearchSink() = default;

    virtual void ClearLines() = 0;
    virtual void AddLine(const std::string& line) = 0;
    virtual std::string Line(int row) const = 0;
    virtual void SetLine(int row, const std::string& line) = 0;
    virtual void SetProgress(int position) = 0;
    virtual bool AbortRequested() = 0;

    virtual void WordListed(int index, std::string_view word, bool marked) {
        (void)index, (void)word, (void)marked;
    }
    virtual bool HasMemo() const { return true; }
    virtual bool PollsAbort() const { return true; }
    virtual bool WantsLines() const { return true; }
    virtual void ShowInternalError(const std::string& text) { (void)text; }
};

// A memo kept as plain lines, with no progress bar and no Escape.
class LinesSink : public SearchSink {
  public:
    std::vector<std::string> lines;

    void ClearLines() override { lines.clear(); }
    void AddLine(const std::string& line) override { lines.push_back(line); }
    std::string Line(int row) const override { return lines.at(static_cast<size_t>(row)); }
    void SetLine(int row, const std::string& line) override {
        lines.at(static_cast<size_t>(row)) = line;
    }
    void SetProgress(int) override {}
    bool AbortRequested() override { return false; }
};

// A listing without a memo: whoever derives takes the words from WordListed. It
// never aborts (a derived sink that does overrides PollsAbort as well).
class ListingSink : public SearchSink {
  public:
    bool PollsAbort() const override { return false; }
    bool WantsLines() const override { return false; }
    void ClearLines() override {}
    void AddLine(const std::string&) override {}
    std::string Line(int) const override { return {}; }
    void SetLine(int, const std::string&) override {}
    void SetProgress(int) override {}
    bool AbortRequested() override { return false; }
};

// Pixel width of a Windows-1252 text in the result font. The window measures with
// its font metrics; tests and the command line pass e.g. characters * 8.
using TextWidthFunction = std::function<int(std::string_view)>;

// The text extended with fill until the width of (text + TAB) is at least width,
// then followed by three blanks and a TAB.
std::string PadColumn(std::string_view text, int width, char fill,
                      const TextWidthFunction& measure);

// Two columns below a WordLimit of 30; otherwise memoWidth divided by the width of
// 20 letters x (minimum length 6 or less) or 25 letters x (greater), kept to 1..4.
int ColumnCount(int wordLimit, int memoWidth, int minLength, const TextWidthFunction& measure);

// WordLimit / columns for a WordLimit of 10 or 20, that plus 1 for any other.
// A WordLimit of 0 (no limit) puts every word in column 0.
int RowsPerColumn(int wordLimit, int columns);

// The bar position (0..100) for the listed-word index (-1 before the first word)
// and the ordinal (1-based) of the current length among lengthCount lengths: the
// larger of index / wordLimit and ordinal / min(lengthCount, 20), rounded. Clamped
// to 100: the bar shows a fraction above 1 as full. wordLimit 0 uses lengths only.
int UpdateSearchProgress(int wordLimit, int listedIndex, int lengthCount, int lengthOrdinal);

// Places listed words in columns of memo lines through the sink.
class ColumnLayout {
  public:
    ColumnLayout(int wordLimit, int columns, TextWidthFunction measure);
    void Place(int index, const std::string& word, SearchSink& sink);
    int Rows() const { return FRows; }

  private:
    int FRows;
    TextWidthFunction FMeasure;
    int FCurrentWidth = 0;
    int FPreviousWidth = 0;
    int FLastColumn = -1;
};

// Steps 2 and 4 of a run (PreparedSearch, Mask.h).
PreparedSearch PrepareSearch(std::string mask, LetterSets sets, bool advanced);

struct SearchOptions {
    int wordLimit = 20;         // WordLimit; 0 = no limit (command line only)
    bool synonymsOn = true;     // sbSynonyms is down: mark and link words with synonyms
    bool layoutColumns = true;  // false: one word per memo line, no columns
    int memoWidth = 0;          // the memo's width in pixels (for the column count)
    TextWidthFunction measure;  // required when layoutColumns is on
    SearchEndTexts texts = SearchEndTextsFor(9);  // TextMoreWords, TextNoWords, TextAborted
    std::string internalErrorText = InternalErrorText(9);
    // Pass over the records that the mask's letters rule out without decoding them
    // (RunScanner.h); false decodes every record, for comparing the two.
    bool skipRecords = true;
    // False when nobody uses the tab's word links after the search (the command
    // line): the duplicates rule holds as it would for an empty list, kept in far
    // less memory (ListedWords.h), and tabWordLinks is left as it is.
    bool keepLinks = true;
};

enum class SearchEnd {
    Completed,      // every candidate read (words listed or TextNoWords shown)
    LimitReached,   // WordLimit words listed, TextMoreWords shown
    Aborted,        // AbortRequested, TextAborted shown
    InternalError,  // the sink has no memo
};

struct SearchOutcome {
    SearchEnd end = SearchEnd::Completed;
    int listed = 0;           // words listed
    int64_t recordsRead = 0;  // records tested (run-ending records not counted)
    int columns = 0;
};

// The listing half of a search: every word a search lists goes through one
// lister, which tells the sink, lays the memo out in columns, stops at WordLimit
// with TextMoreWords and ends the run with its end text. The mask search and the
// anagram searches list through it alike.
class ResultLister {
  public:
    // minLength chooses the width of a column (ColumnCount). Empties the memo.
    ResultLister(const SearchOptions& options, int minLength, SearchSink& sink);

    // Lists one entry: the sink hears `listed` and the mark; the memo shows `shown`
    // (listed with " (s)" when marked, for List). False once WordLimit entries are
    // listed: TextMoreWords is shown and the search ends.
    bool List(std::string_view listed, bool marked) {
        if (FWantsLines) {
            FText.assign(listed);
            if (marked) FText += " (s)";
        }
        return Place(listed, marked);
    }
    bool ListShown(std::string_view listed, std::string_view shown) {
        if (FWantsLines) FText.assign(shown);
        return Place(listed, false);
    }

    // The index of the last entry listed, -1 before the first.
    int LastIndex() const { return FListedIndex; }
    int Columns() const { return FColumns; }
    int WordLimit() const { return FWordLimit; }
    // The end of the run: the bar full, the end text (aborted wins over a full
    // list) and the outcome's end, count and columns.
    void Finish(bool aborted, SearchOutcome& outcome);

  private:
    bool Place(std::string_view listed, bool marked) {
        ++FListedIndex;
        FSink.WordListed(FListedIndex, listed, marked);
        if (FWantsLines) {
            if (FOptions.layoutColumns)
                FLayout.Place(FListedIndex, FText, FSink);
            else
                FSink.AddLine(FText);
        }
        if (FWordLimit > 0 && FListedIndex >= FWordLimit - 1) {
            FSink.AddLine("");
            FSink.AddLine(FOptions.texts.TextMoreWords);
            FFull = true;
            return false;
        }
        return true;
    }

    SearchSink& FSink;
    const SearchOptions& FOptions;
    int FWordLimit;
    bool FWantsLines;
    int FColumns;
    ColumnLayout FLayout;
    int FListedIndex = -1;
    bool FFull = false;
    std::string FText;  // reused: listing every word allocates nothing per word
};

// Steps 8 to 13: columns, clear the memo, scan every planned length through the
// word index, list the matches into the sink and the synonym links into
// tabWordLinks (which the caller has emptied), then the progress bar full and the
// end text. A length whose index entry is 0 (no run) is skipped. A key that is no
// letter of the alphabet (the blank inside "?? GO") has no runs, yet words hold
// it: that length is read whole, as for a mask without key, so such words are
// still found. Read errors of the word file throw EDictionaryError.
SearchOutcome ExecuteSearch(Dictionary& dictionary, const PreparedSearch& search,
                            const SearchOptions& options, WordLinkList& tabWordLinks,
                            SearchSink& sink);

}  // namespace engine
