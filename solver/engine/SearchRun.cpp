/*
 * Runs a prepared mask over the dictionary one word length at a time and hands the matches to a
 * sink. PrepareSearch must come first, because ExecuteSearch takes the key position and the range
 * of lengths from its plan. For each length the index gives a starting offset, RunScanner yields
 * records from there, and RunKey decides where the run ends. Matches go through ResultLister,
 * which counts them, has ColumnLayout write them into memo rows and reports when the limit is
 * reached. The record counter, the duplicates rule and the read buffer carry over from length to
 * length.
 */
#include "solver/engine/SearchRun.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "solver/engine/DictFormat.h"
#include "solver/engine/ListedWords.h"
#include "solver/engine/RunScanner.h"

namespace engine {

std::string PadColumn(std::string_view text, int width, char fill,
                      const TextWidthFunction& measure) {
    std::string padded(text);
    // A font that gives the fill character no width must not hang the run: no
    // sensible font needs more fill characters than pixels.
    for (int added = 0; added <= width; ++added) {
        if (measure(padded + '\t') >= width) break;
        padded += fill;
    }
    padded += "   \t";
    return padded;
}

int ColumnCount(int wordLimit, int memoWidth, int minLength, const TextWidthFunction& measure) {
    if (wordLimit < 30) return 2;
    const int sample = measure(std::string(minLength <= 6 ? 20 : 25, 'x'));
    int columns = sample > 0 ? memoWidth / sample : 1;
    return std::clamp(columns, 1, 4);
}

int RowsPerColumn(int wordLimit, int columns) {
    // With INT_MAX rows, index / FRows in Place stays 0, so no second column is begun.
    if (wordLimit <= 0) return INT_MAX;
    columns = std::max(columns, 1);
    const int rows = wordLimit / columns;
    // 20 words in two columns fill 10 rows exactly. Other limits may leave a remainder: 50 / 3 is
    // 16, and 17 rows hold all 50. At least one row is kept because Place divides by this number.
    if (wordLimit == 10 || wordLimit == 20) return std::max(rows, 1);
    return rows + 1;
}

int UpdateSearchProgress(int wordLimit, int listedIndex, int lengthCount, int lengthOrdinal) {
    double fraction = static_cast<double>(lengthOrdinal) / std::max(1, std::min(lengthCount, 20));
    // Before the first word listedIndex is -1, so this share is negative and the share of lengths
    // wins. With 9 of 20 words in the first of 28 lengths, 0.45 beats 0.05 and the bar shows 45.
    if (wordLimit > 0) fraction = std::max(fraction, static_cast<double>(listedIndex) / wordLimit);
    const long position = std::lround(100.0 * fraction);
    return static_cast<int>(std::clamp(position, 0L, 100L));
}

ColumnLayout::ColumnLayout(int wordLimit, int columns, TextWidthFunction measure)
    : FRows(RowsPerColumn(wordLimit, columns)), FMeasure(std::move(measure)) {}

// Indexes must arrive in ascending order from 0: column 0 appends the memo lines that later
// columns read back and extend, and the widths are gathered on the way.
void ColumnLayout::Place(int index, const std::string& word, SearchSink& sink) {
    const int column = index / FRows;
    const int row = index % FRows;
    // The finished column's widest line becomes the padding width of the new one. FLastColumn
    // starts at -1, so the first word comes through here too, with both widths still 0.
    if (column != FLastColumn) {
        FLastColumn = column;
        FPreviousWidth = FCurrentWidth;
        FCurrentWidth = 0;
    }
    if (column == 0) {
        sink.AddLine(word);
        if (FMeasure) FCurrentWidth = std::max(FCurrentWidth, FMeasure(word + '\t'));
        return;
    }
    std::string line = PadColumn(sink.Line(row), FPreviousWidth, ' ', FMeasure) + word;
    FCurrentWidth = std::max(FCurrentWidth, FMeasure(line + '\t'));
    sink.SetLine(row, line);
}

PreparedSearch PrepareSearch(std::string mask, LetterSets sets, bool advanced) {
    PreparedSearch search;
    NormalizeMask(mask, sets, advanced);
    // The plan's key position is an index into the normalized mask, so planning follows
    // NormalizeMask and comes before the mask is moved away.
    search.plan = PlanSearch(mask);
    search.mask = std::move(mask);
    search.sets = sets;
    search.advanced = advanced;
    return search;
}

namespace {

// Where the index narrows one length's scan, and the test that ends its run.
struct RunKey {
    // Above 0 it counts places from the word's start, below 0 from its end, and 0 means no key. In
    // that last case the letter and indexPosition defaults merely pick the starting point, the
    // index entry for A at place 1, and InRun goes by length alone.
    int keyPosition = 0;  // as in SearchPlan
    unsigned char letter = 'A';
    int indexPosition = 1;
    int length = 0;

    // False for the record that ends the run: an empty one (end of the file), a
    // word without the key letter at its place (or too short to have that place),
    // or, without a key, a word longer than the length being read.
    bool InRun(std::string_view word) const {
        const int wordLength = static_cast<int>(word.size());
        if (wordLength == 0) return false;
        if (keyPosition > 0)
            return wordLength >= keyPosition &&
                   static_cast<unsigned char>(word[keyPosition - 1]) == letter;
        if (keyPosition < 0) {
            // For -1 and a five-letter word the place is 5, the last letter. For -3 and a
            // two-letter word it is 0, which ends the run instead of reading before the word.
            const int place = wordLength + 1 + keyPosition;
            return place >= 1 && static_cast<unsigned char>(word[place - 1]) == letter;
        }
        return wordLength <= length;
    }
};

}  // namespace

namespace {

int EightPixelsACharacter(std::string_view text) { return static_cast<int>(text.size()) * 8; }

}  // namespace

// FColumns is computed from FWordLimit, and FLayout from both, so the members must stay declared
// in this order. The options are kept by reference and must outlive the lister. A negative limit
// becomes 0, no limit.
ResultLister::ResultLister(const SearchOptions& options, int minLength, SearchSink& sink)
    : FSink(sink),
      FOptions(options),
      FWordLimit(std::max(options.wordLimit, 0)),
      FWantsLines(sink.WantsLines()),
      FColumns(options.layoutColumns
                   ? ColumnCount(FWordLimit, options.memoWidth, minLength,
                                 options.measure ? options.measure : EightPixelsACharacter)
                   : 1),
      FLayout(FWordLimit, FColumns, options.measure ? options.measure : EightPixelsACharacter) {
    sink.ClearLines();
}

void ResultLister::Finish(bool aborted, SearchOutcome& outcome) {
    outcome.listed = FListedIndex + 1;
    outcome.columns = FColumns;
    FSink.SetProgress(100);
    if (aborted) {
        FSink.AddLine("");
        FSink.AddLine(FOptions.texts.TextAborted);
        outcome.end = SearchEnd::Aborted;
    } else if (FFull) {
        // Place has already written the closing text when it listed the last word.
        outcome.end = SearchEnd::LimitReached;
    } else {
        if (FListedIndex < 0) {
            FSink.AddLine("");
            FSink.AddLine(FOptions.texts.TextNoWords);
        }
        outcome.end = SearchEnd::Completed;
    }
}

SearchOutcome ExecuteSearch(Dictionary& dictionary, const PreparedSearch& search,
                            const SearchOptions& options, WordLinkList& tabWordLinks,
                            SearchSink& sink) {
    SearchOutcome outcome;
    // This check comes before the lister is built, because its constructor already clears the
    // sink's lines.
    if (!sink.HasMemo()) {
        sink.ShowInternalError(options.internalErrorText);
        outcome.end = SearchEnd::InternalError;
        return outcome;
    }
    const SearchPlan& plan = search.plan;
    ResultLister lister(options, plan.minLength, sink);
    const int wordLimit = lister.WordLimit();

    const MaskMatcher matcher(search.mask, search.sets, search.advanced);
    const int maskLength = static_cast<int>(search.mask.size());
    const int lengthCount = plan.maxLength - plan.minLength + 1;
    const int lastLength = std::min(plan.maxLength, kMaxWordLength);
    int recordCounter = 0;
    bool aborted = false, full = false;
    const bool pollsAbort = sink.PollsAbort();
    std::string_view word;
    bool hasSynonyms = false;
    int32_t link = 0;
    // One read buffer for the runs of every length.
    const ScanBufferLease buffer(dictionary);
    std::optional<ListedWords> listedWords;
    if (!options.keepLinks) listedWords.emplace(dictionary.Letters());

    for (int length = plan.minLength; length <= lastLength && !aborted && !full; ++length) {
        RunKey key;
        key.keyPosition = plan.keyPosition;
        key.length = length;
        if (plan.keyPosition > 0) {
            key.letter = static_cast<unsigned char>(search.mask[plan.keyPosition - 1]);
            key.indexPosition = plan.keyPosition;
        } else if (plan.keyPosition < 0) {
            key.letter = static_cast<unsigned char>(search.mask[maskLength + plan.keyPosition]);
            // A key counted from the end falls on another place in each length: -1 means place 5
            // for length 5 and place 6 for length 6.
            key.indexPosition = length + 1 + plan.keyPosition;
        }
        int letterIndex = dictionary.Letters().LetterIndex(key.letter);
        if (letterIndex < 1 && plan.keyPosition != 0) {
            // A key that is no letter of the alphabet (the blank of a word in several
            // parts, typed as an empty cell) has no runs of its own, yet words hold
            // it: read the whole length as a mask without key would.
            key = RunKey{};
            // The reset also cleared the length, which InRun needs as its upper bound, and changed
            // the letter to A, so both are set up again.
            key.length = length;
            letterIndex = dictionary.Letters().LetterIndex(key.letter);
        }
        // A key at place 4 cannot occur in a three-letter word, so such a length is passed over
        // before the index is asked.
        if (letterIndex < 1 || key.indexPosition < 1 || key.indexPosition > length) continue;
        const int32_t offset = dictionary.RunOffset(length, key.indexPosition, letterIndex);
        if (offset <= 0) continue;  // no run of this length

        RunScanner scanner(dictionary.WordFile(), offset, buffer.Data(), buffer.LargestBlock());
        scanner.ExpectBytes(ExpectedRunBytes(dictionary, length, key.indexPosition, letterIndex,
                                             key.keyPosition == 0));
        const RecordFilter filter = MakeRecordFilter(
            search, dictionary, length, key.keyPosition != 0 ? key.indexPosition : 0, key.letter);
        // The first record is tested like the rest, so an index entry that leads to words without
        // the key letter there yields nothing.
        bool inRun = scanner.Next(word, hasSynonyms, link) && key.InRun(word);
        const int ordinal = length - plan.minLength + 1;
        auto progress = [&] {
            sink.SetProgress(
                UpdateSearchProgress(wordLimit, lister.LastIndex(), lengthCount, ordinal));
        };
        while (inRun) {
            ++outcome.recordsRead;
            // An update falls on every 51st record. The counter is not reset between lengths, so
            // short runs add up to one as well.
            if (++recordCounter > 50) {
                progress();
                recordCounter = 0;
            }
            const bool marked = hasSynonyms && options.synonymsOn;
            bool listed = false;
            if (matcher.Matches(word)) {
                if (listedWords) {
                    listed = !listedWords->Seen(word, marked);
                } else if (!tabWordLinks.Contains(word)) {
                    listed = true;
                    // Only marked words are entered, so a repeated word with synonyms is listed
                    // once, while one without them is listed as often as it occurs. With synonyms
                    // off nothing is entered and every repeat shows.
                    if (marked) tabWordLinks.Insert(word, link);
                }
            }
            // False means this word was still listed and filled the limit. Leaving here skips the
            // poll below, so an abort cannot replace the limit as the outcome.
            if (listed && !lister.List(word, marked)) {
                full = true;
                break;
            }
            if (options.skipRecords && filter.Active()) {
                // Records passed over are read, counted and polled for as if each
                // had been tested and found wanting: the progress and an Escape
                // land where they would have.
                int64_t skipped = scanner.Skip(filter);
                if (pollsAbort) {
                    for (; skipped > 0; --skipped) {
                        // The poll comes before the count, because it stands for the one due after
                        // the preceding record. An abort at the third poll therefore leaves three
                        // records counted, as it does without skipping. The poll after Next below
                        // serves the last skipped record.
                        if (sink.AbortRequested()) {
                            aborted = true;
                            break;
                        }
                        ++outcome.recordsRead;
                        if (++recordCounter > 50) {
                            progress();
                            recordCounter = 0;
                        }
                    }
                    if (aborted) break;
                } else if (skipped > 0) {
                    outcome.recordsRead += skipped;
                    const int64_t counted = recordCounter + skipped;
                    // Nothing was listed meanwhile: every update shows one position.
                    const int position =
                        UpdateSearchProgress(wordLimit, lister.LastIndex(), lengthCount, ordinal);
                    // This does in one step what counting one by one would. With the counter at 40
                    // and 100 records skipped, 140 / 51 gives 2 updates and 140 % 51 leaves the
                    // counter at 38.
                    for (int64_t updates = counted / 51; updates > 0; --updates)
                        sink.SetProgress(position);
                    recordCounter = static_cast<int>(counted % 51);
                }
            }
            inRun = scanner.Next(word, hasSynonyms, link);
            // A sink that never aborts is not asked after every record.
            if (pollsAbort && sink.AbortRequested()) {
                aborted = true;
                break;
            }
            // Tested after the poll, so that the last record of a run is polled for too.
            inRun = inRun && key.InRun(word);
        }
    }

    // Reached even when no length was scanned, so the bar still fills and the sink gets its
    // closing text.
    lister.Finish(aborted, outcome);
    return outcome;
}

}  // namespace engine
