#include "solver/engine/SearchRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "platform/Paths.h"
#include "platform/testsupport/TempPrefix.h"
#include "solver/engine/DictionaryWriter.h"
#include "solver/engine/RunScanner.h"

using namespace engine;

namespace {

int EightPixels(std::string_view text) { return static_cast<int>(text.size()) * 8; }

// A result memo as the window keeps it, with a scripted Escape.
class MemoSink : public LinesSink {
  public:
    std::vector<std::string> listed;  // words as WordListed reports them, with the mark
    std::vector<int> progress;
    int polls = 0;
    int abortAtPoll = -1;  // AbortRequested answers true at this poll (1-based)
    bool hasMemo = true;
    std::string internalError;

    void SetProgress(int position) override { progress.push_back(position); }
    bool AbortRequested() override { return ++polls == abortAtPoll; }
    void WordListed(int index, std::string_view word, bool marked) override {
        EXPECT_EQ(index, static_cast<int>(listed.size()));
        listed.push_back(std::string(word) + (marked ? " (s)" : ""));
    }
    bool HasMemo() const override { return hasMemo; }
    void ShowInternalError(const std::string& text) override { internalError = text; }
};

// A fixture dictionary written into a fresh prefix, opened by the loader.
class FixtureDictionary {
  public:
    FixtureDictionary(const std::vector<std::string>& words,
                      const engine::Thesaurus& thesaurus = {}, engine::WriterOptions options = {}) {
        const std::string dir = FPrefix.Scratch() + "/dict";
        result = engine::CompileToDir(options, words, thesaurus, dir);
        const std::string folder =
            platform::IncludeTrailingBackslash(*platform::HostToWindows(dir));
        auto opened = dictionary.Open("test", "tests1", "tests2", options.language, folder, folder);
        EXPECT_EQ(opened, Dictionary::OpenResult::Ok);
    }

    // One search as the window runs it, into a fresh memo.
    SearchOutcome Search(const std::string& mask, MemoSink& sink, int wordLimit = 20,
                         bool synonyms = true, const LetterSets& sets = {}, bool advanced = false) {
        links.Clear();
        SearchOptions options;
        options.wordLimit = wordLimit;
        options.synonymsOn = synonyms;
        options.measure = EightPixels;
        options.memoWidth = 800;
        return ExecuteSearch(dictionary, PrepareSearch(mask, sets, advanced), options, links, sink);
    }

    std::vector<std::string> Listed(const std::string& mask, int wordLimit = 0,
                                    bool synonyms = true, const LetterSets& sets = {},
                                    bool advanced = false) {
        MemoSink sink;
        Search(mask, sink, wordLimit, synonyms, sets, advanced);
        return sink.listed;
    }

    testsupport::TempPrefix FPrefix;
    Dictionary dictionary;
    WordLinkList links;
    engine::CompileResult result;
};

std::vector<std::string> Words(std::initializer_list<const char*> words) {
    return {words.begin(), words.end()};
}

}  // namespace

TEST(Columns, PadColumnFillsToTheWidthThenBlanksAndTab) {
    EXPECT_EQ(PadColumn("AB", 40, ' ', EightPixels),
              "AB  "
              "   \t");                                                   // 4 chars + TAB = 40
    EXPECT_EQ(PadColumn("ABCDEF", 40, ' ', EightPixels), "ABCDEF   \t");  // already wider
    EXPECT_EQ(PadColumn("", 0, '.', EightPixels), "   \t");
    // A fill character without width does not hang.
    EXPECT_EQ(PadColumn("A", 16, ' ', [](std::string_view) { return 0; }).size(), 1u + 17u + 4u);
}

TEST(Columns, CountAndRows) {
    // Below 30 always two columns; otherwise the memo width over 20 or 25 letters x.
    EXPECT_EQ(ColumnCount(10, 10, 3, EightPixels), 2);
    EXPECT_EQ(ColumnCount(20, 5000, 3, EightPixels), 2);
    EXPECT_EQ(ColumnCount(50, 500, 6, EightPixels), 3);    // 500 / 160
    EXPECT_EQ(ColumnCount(50, 500, 7, EightPixels), 2);    // 500 / 200
    EXPECT_EQ(ColumnCount(100, 100, 3, EightPixels), 1);   // raised to 1
    EXPECT_EQ(ColumnCount(400, 5000, 3, EightPixels), 4);  // lowered to 4
    EXPECT_EQ(ColumnCount(50, 500, 3, [](std::string_view) { return 0; }), 1);

    EXPECT_EQ(RowsPerColumn(10, 2), 5);
    EXPECT_EQ(RowsPerColumn(20, 2), 10);
    EXPECT_EQ(RowsPerColumn(50, 3), 17);
    EXPECT_EQ(RowsPerColumn(100, 4), 26);
    EXPECT_EQ(RowsPerColumn(400, 1), 401);
}

TEST(Columns, LayoutFillsColumnZeroThenPadsLaterOnes) {
    MemoSink sink;
    ColumnLayout layout(50, 3, EightPixels);
    ASSERT_EQ(layout.Rows(), 17);
    for (int i = 0; i < 50; ++i)
        layout.Place(i, "W" + std::to_string(i + 1) + (i == 2 ? "LONGER" : ""), sink);
    ASSERT_EQ(sink.lines.size(), 17u);
    // Column 0 is words 1..17, column 1 words 18..34, column 2 words 35..50. Each
    // column starts after the widest row before it: "W3LONGER\t" is 9 chars = 72 px.
    EXPECT_EQ(sink.lines[0],
              "W1      "
              "   \tW18"
              "   \tW35");
    EXPECT_EQ(sink.lines[2],
              "W3LONGER   \tW20"
              "   \tW37");
    // Column 1 lines are 16 chars wide at most ("W3LONGER   \tW20" = 15 + TAB).
    EXPECT_EQ(sink.lines[15],
              "W16     "
              "   \tW33"
              "   \tW50");
    EXPECT_EQ(sink.lines[16],
              "W17     "
              "   \tW34");

    MemoSink two;
    ColumnLayout twenty(20, 2, EightPixels);
    for (int i = 0; i < 20; ++i) twenty.Place(i, std::string(1, static_cast<char>('A' + i)), two);
    ASSERT_EQ(two.lines.size(), 10u);
    EXPECT_EQ(two.lines[0], "A   \tK");
    EXPECT_EQ(two.lines[9], "J   \tT");
}

TEST(Columns, Progress) {
    EXPECT_EQ(UpdateSearchProgress(20, -1, 28, 1), 5);    // 1 / 20 lengths
    EXPECT_EQ(UpdateSearchProgress(20, 9, 28, 1), 45);    // 9 / 20 words
    EXPECT_EQ(UpdateSearchProgress(20, 0, 4, 3), 75);     // 3 / 4 lengths
    EXPECT_EQ(UpdateSearchProgress(20, 0, 28, 25), 100);  // above 1: full
    EXPECT_EQ(UpdateSearchProgress(0, 500, 10, 5), 50);   // no limit: lengths only
    EXPECT_EQ(UpdateSearchProgress(400, 1, 3, 1), 33);
}

TEST(SearchRun, KeyedMaskListsByLengthWithMoreWordsText) {
    std::vector<std::string> words;
    // 35 matches of A?G*: AGG.. words of lengths 3 to 7.
    for (int i = 0; i < 35; ++i) {
        std::string w = "A";
        w += static_cast<char>('A' + i % 26);
        w += 'G';
        w += std::string(static_cast<size_t>(i / 8), static_cast<char>('B' + i % 5));
        words.push_back(w);
    }
    words.push_back("ABC");  // no match
    words.push_back("BAG");
    FixtureDictionary fixture(words);
    MemoSink sink;
    auto outcome = fixture.Search("A?G*", sink, 20);
    EXPECT_EQ(outcome.end, SearchEnd::LimitReached);
    EXPECT_EQ(outcome.listed, 20);
    EXPECT_EQ(outcome.columns, 2);
    ASSERT_EQ(sink.lines.size(), 12u);  // ten rows, an empty line, the text
    EXPECT_EQ(sink.lines[10], "");
    EXPECT_EQ(sink.lines[11], "More words were found...");
    ASSERT_EQ(sink.listed.size(), 20u);
    for (size_t i = 1; i < sink.listed.size(); ++i)
        EXPECT_LE(sink.listed[i - 1].size(), sink.listed[i].size()) << "lengths ascend";
    EXPECT_EQ(sink.progress.back(), 100);

    // Exactly WordLimit matches shows the same text.
    FixtureDictionary exact(std::vector<std::string>(words.begin(), words.begin() + 20));
    MemoSink sink2;
    EXPECT_EQ(exact.Search("A?G*", sink2, 20).end, SearchEnd::LimitReached);
    EXPECT_EQ(sink2.lines.back(), "More words were found...");
}

TEST(SearchRun, StarListsShortestFirstAndEmptyMaskIsStar) {
    FixtureDictionary fixture(Words({"ZEBRA", "OX", "A", "CAT", "I", "BE"}));
    EXPECT_EQ(fixture.Listed("*"), Words({"A", "I", "BE", "OX", "CAT", "ZEBRA"}));
    EXPECT_EQ(fixture.Listed(""), Words({"A", "I", "BE", "OX", "CAT", "ZEBRA"}));
    EXPECT_EQ(fixture.Listed("*", 3), Words({"A", "I", "BE"}));
    auto prepared = PrepareSearch("", {}, false);
    EXPECT_EQ(prepared.mask, "*");
}

TEST(SearchRun, NothingFoundAndNothingScanned) {
    FixtureDictionary fixture(Words({"CAT", "DOG", "TO GO"}));
    MemoSink sink;
    auto outcome = fixture.Search("Q??", sink);
    EXPECT_EQ(outcome.end, SearchEnd::Completed);
    EXPECT_EQ(sink.lines, Words({"", "Sorry - No words were found..."}));
    // More than 30 characters without '*': no length is scanned.
    MemoSink longSink;
    EXPECT_EQ(fixture.Search(std::string(31, '?'), longSink).recordsRead, 0);
    EXPECT_EQ(longSink.lines.back(), "Sorry - No words were found...");
    // A blank key has no runs of its own; the length is read whole instead.
    EXPECT_EQ(fixture.Listed("?? GO"), Words({"TO GO"}));
    EXPECT_EQ(fixture.Listed("*O G?"), Words({"TO GO"}));
    EXPECT_EQ(fixture.Listed("T? GO"), Words({"TO GO"}));
    EXPECT_EQ(fixture.Listed("*O G*"), Words({"TO GO"}));
}

TEST(SearchRun, SynonymMarksAndLinks) {
    engine::Thesaurus thesaurus;
    thesaurus.groups.push_back({"CAT", {"PUSS", "KITTY"}});
    FixtureDictionary fixture(Words({"CAT", "COT", "CUT"}), thesaurus);
    EXPECT_EQ(fixture.Listed("C?T"), Words({"CAT (s)", "COT", "CUT"}));
    ASSERT_EQ(fixture.links.Count(), 1);
    EXPECT_EQ(fixture.links.Strings(0), "CAT");
    EXPECT_EQ(fixture.links.Objects(0)->SynonymLink, fixture.result.GroupOffset("CAT"));
    // Synonyms off: no marks and no links.
    MemoSink sink;
    fixture.Search("C?T", sink, 20, /*synonyms=*/false);
    EXPECT_EQ(sink.listed, Words({"CAT", "COT", "CUT"}));
    EXPECT_EQ(sink.lines, Words({"CAT", "COT", "CUT"}));  // ten rows: one column
    EXPECT_EQ(fixture.links.Count(), 0);
}

TEST(SearchRun, DuplicateRecordsListedOnceOnlyWithSynonyms) {
    engine::Thesaurus thesaurus;
    thesaurus.groups.push_back({"CAT", {"PUSS"}});
    FixtureDictionary fixture(Words({"CAT", "CAT", "DOG", "DOG"}), thesaurus);
    EXPECT_EQ(fixture.Listed("???"), Words({"CAT (s)", "DOG", "DOG"}));
    EXPECT_EQ(fixture.Listed("???", 0, false), Words({"CAT", "CAT", "DOG", "DOG"}));
}

TEST(SearchRun, EscapeAbortsWithItsTextOnly) {
    std::vector<std::string> words;
    for (int i = 0; i < 200; ++i) words.push_back("X" + std::to_string(1000 + i).substr(1) + "Y");
    engine::WriterOptions options;
    options.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    FixtureDictionary fixture(words, {}, options);
    MemoSink sink;
    sink.abortAtPoll = 3;
    auto outcome = fixture.Search("*Z*", sink);  // nothing matches
    EXPECT_EQ(outcome.end, SearchEnd::Aborted);
    EXPECT_EQ(outcome.recordsRead, 3);
    EXPECT_EQ(sink.lines, Words({"", "Search aborted by user..."}));

    MemoSink sink2;
    sink2.abortAtPoll = 5;
    fixture.Search("X*", sink2);
    EXPECT_EQ(sink2.listed.size(), 5u);
    EXPECT_EQ(sink2.lines.back(), "Search aborted by user...");
    EXPECT_EQ(sink2.lines[sink2.lines.size() - 2], "");
}

TEST(SearchRun, ProgressEvery51RecordsAcrossLengths) {
    std::vector<std::string> words;
    for (int i = 0; i < 60; ++i)
        words.push_back("B" + std::string(static_cast<size_t>(i % 3), 'C') + "A");
    FixtureDictionary fixture(words);
    MemoSink sink;
    auto outcome = fixture.Search("*A", sink, 0);  // 20 words each of lengths 2, 3, 4
    EXPECT_EQ(outcome.recordsRead, 60);
    // Record 51 is the eleventh of length 4, the fourth of the lengths 1 to 30: one
    // update, then the end.
    EXPECT_EQ(sink.progress, (std::vector<int>{UpdateSearchProgress(0, 49, 30, 4), 100}));
}

TEST(SearchRun, TabWithoutMemoIsAnInternalError) {
    FixtureDictionary fixture(Words({"CAT"}));
    MemoSink sink;
    sink.hasMemo = false;
    EXPECT_EQ(fixture.Search("*", sink).end, SearchEnd::InternalError);
    EXPECT_EQ(sink.internalError,
              "An internal error has occured. Quit the program and start over again.");
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_TRUE(sink.progress.empty());
}

TEST(SearchRun, RunEndsAtARecordTooShortForTheKeyPlace) {
    FixtureDictionary fixture(Words({"AB", "CD", "ABXD", "CCXD", "XXXX"}));
    const int x = fixture.dictionary.Letters().LetterIndex('X');
    const int a = fixture.dictionary.Letters().LetterIndex('A');
    const int32_t twoLetterStretch = fixture.dictionary.RunOffset(2, 1, a);
    ASSERT_GT(twoLetterStretch, 0);
    // Runs of length 4 pointed at two-letter words: the first record is too short
    // to have a third letter (or a third from the end), so the length yields nothing.
    fixture.dictionary.SetRunOffset(4, 3, x, twoLetterStretch);
    EXPECT_TRUE(fixture.Listed("??X?").empty());
    fixture.dictionary.SetRunOffset(4, 2, x, twoLetterStretch);
    EXPECT_TRUE(fixture.Listed("*X??").empty());
    // An index entry of 0 is no run at all, and an offset past the end is harmless.
    fixture.dictionary.SetRunOffset(4, 1, x, 0);
    EXPECT_TRUE(fixture.Listed("X???").empty());
    fixture.dictionary.SetRunOffset(4, 1, x, 1 << 30);
    EXPECT_TRUE(fixture.Listed("X???").empty());
}

TEST(SearchRun, DanishKeyLetters) {
    engine::WriterOptions options;
    options.alphabet = "";
    options.language = 6;
    FixtureDictionary fixture(Words({"\xC6G", "\xD8KSE", "\xC5LE", "BL\xC5", "SK\xC6G"}), {},
                              options);
    EXPECT_EQ(fixture.Listed("\xC6*"), Words({"\xC6G"}));
    EXPECT_EQ(fixture.Listed("*\xC5"), Words({"BL\xC5"}));
    EXPECT_EQ(fixture.Listed("*\xC6*"), Words({"\xC6G", "SK\xC6G"}));
}

// The listing equals what a plain filter of the source words finds: every
// match, lengths ascending, each length's words as often as the source has them
// (once for a word with synonyms while synonyms are on); with a WordLimit, the
// first WordLimit of the full listing.
TEST(SearchRun, DifferentialAgainstABruteForceFilter) {
    std::mt19937 rng(2024);
    const std::string letters = "ABCDE";
    auto randomWord = [&] {
        std::string w;
        const int length = 1 + static_cast<int>(rng() % 9);
        for (int i = 0; i < length; ++i) w += letters[rng() % letters.size()];
        if (length >= 3 && rng() % 8 == 0) w[1 + rng() % (length - 2)] = ' ';
        return w;
    };
    std::vector<std::string> words;
    for (int i = 0; i < 1500; ++i) words.push_back(randomWord());
    for (int i = 0; i < 100; ++i) words.push_back(words[rng() % words.size()]);  // duplicates
    engine::Thesaurus thesaurus;
    std::map<std::string, bool> hasSynonyms;
    for (int i = 0; i < 60; ++i) {
        const std::string& head = words[rng() % words.size()];
        if (hasSynonyms[head]) continue;
        hasSynonyms[head] = true;
        thesaurus.groups.push_back({head, {"SYN"}});
    }
    FixtureDictionary fixture(words, thesaurus);

    const std::string maskChars = "ABCDE??**# ";
    for (int round = 0; round < 300; ++round) {
        std::string mask;
        for (int i = static_cast<int>(rng() % 8); i > 0; --i)
            mask += maskChars[rng() % maskChars.size()];
        const bool advanced = rng() % 2;
        LetterSets sets{};
        for (auto& s : sets)
            for (char c : letters)
                if (rng() % 2) s.Add(static_cast<unsigned char>(c));
        const bool synonyms = rng() % 3 != 0;
        const PreparedSearch prepared = PrepareSearch(mask, sets, advanced);

        std::map<size_t, std::vector<std::string>> expected;
        std::map<std::string, bool> seenLinked;
        for (const auto& w : words) {
            if (!MatchWord(prepared.mask, w, prepared.sets, advanced)) continue;
            if (static_cast<int>(w.size()) < prepared.plan.minLength) continue;
            const bool marked = synonyms && hasSynonyms[w];
            if (marked && seenLinked[w]) continue;
            if (marked) seenLinked[w] = true;
            expected[w.size()].push_back(marked ? w + " (s)" : w);
        }
        const std::vector<std::string> listed = fixture.Listed(mask, 0, synonyms, sets, advanced);
        std::map<size_t, std::vector<std::string>> got;
        size_t lastLength = 0;
        for (const auto& entry : listed) {
            const size_t length = entry.size() - (entry.ends_with(" (s)") ? 4 : 0);
            ASSERT_GE(length, lastLength) << "mask [" << mask << "]";
            lastLength = length;
            got[length].push_back(entry);
        }
        for (auto& [length, list] : expected) std::sort(list.begin(), list.end());
        for (auto& [length, list] : got) std::sort(list.begin(), list.end());
        ASSERT_EQ(got, expected) << "mask [" << mask << "] normalized [" << prepared.mask
                                 << "] advanced " << advanced;

        const int limit = 1 + static_cast<int>(rng() % 30);
        const std::vector<std::string> limited =
            fixture.Listed(mask, limit, synonyms, sets, advanced);
        const size_t n = std::min(listed.size(), static_cast<size_t>(limit));
        ASSERT_EQ(limited,
                  std::vector<std::string>(listed.begin(), listed.begin() + static_cast<long>(n)));
    }
}

// Passing over records by their raw bytes changes nothing a sink sees: the same
// words, records counted, progress and Escape, over runs that span many blocks,
// with the index pointed at stretches of other lengths (shorter words inside a
// run) and into the middle of a record. Nor does keeping the duplicates rule
// without the word links (the command line's way), with words listed twice.
TEST(SearchRun, SkippingRecordsGivesWhatReadingEveryRecordGives) {
    std::mt19937 rng(99);
    const std::string letters = "ABCDEFGHIJ";
    std::vector<std::string> words;
    for (int i = 0; i < 40000; ++i) {
        std::string w;
        const int length = 3 + static_cast<int>(rng() % 5);
        for (int j = 0; j < length; ++j) w += letters[rng() % (j % 3 == 2 ? 4 : letters.size())];
        words.push_back(w);
    }
    engine::Thesaurus thesaurus;
    for (int i = 0; i < 300; ++i)
        thesaurus.groups.push_back({words[rng() % words.size()], {"SYN"}});
    FixtureDictionary fixture(words, thesaurus);
    Dictionary& d = fixture.dictionary;
    const int a = d.Letters().LetterIndex('A');

    auto compare = [&](const std::string& mask, const std::string& where) {
        for (const bool polling : {true, false}) {
            struct Sink : MemoSink {
                bool polling = true;
                bool PollsAbort() const override { return polling; }
            };
            // Every record read and the links kept; records passed over; and also
            // without the links.
            std::vector<Sink> sinks(3);
            std::vector<SearchOutcome> outcomes;
            for (int variant = 0; variant < 3; ++variant) {
                Sink& sink = sinks[static_cast<size_t>(variant)];
                sink.polling = polling;
                if (polling) sink.abortAtPoll = mask.size() % 3 == 0 ? 1500 : -1;
                fixture.links.Clear();
                SearchOptions options;
                options.wordLimit = 0;
                options.layoutColumns = false;
                options.skipRecords = variant >= 1;
                options.keepLinks = variant <= 1;
                outcomes.push_back(
                    ExecuteSearch(d, PrepareSearch(mask, {}, false), options, fixture.links, sink));
            }
            SCOPED_TRACE("mask [" + mask + "] " + where + (polling ? " polling" : ""));
            for (size_t v = 1; v < sinks.size(); ++v) {
                EXPECT_EQ(sinks[v].listed, sinks[0].listed) << "variant " << v;
                EXPECT_EQ(sinks[v].lines, sinks[0].lines) << "variant " << v;
                EXPECT_EQ(sinks[v].progress, sinks[0].progress) << "variant " << v;
                EXPECT_EQ(outcomes[v].recordsRead, outcomes[0].recordsRead) << "variant " << v;
                EXPECT_EQ(outcomes[v].end, outcomes[0].end) << "variant " << v;
            }
        }
    };
    const std::vector<std::string> masks = {"*J*",   "*J*A*", "A*J*",    "*GA",   "B?C*",
                                            "??A??", "*C*B*", "?*A*?",   "*H?*",  "A?B*J*",
                                            "D*",    "*D",    "*B*J*C*", "*J*J*", "*E*?*J*"};
    for (const auto& mask : masks) compare(mask, "as compiled");
    // The narrower compares of other processors pass over the same records.
    for (const ScanInstructions limit : {ScanInstructions::Sse2, ScanInstructions::Avx2}) {
        LimitScanInstructions(limit);
        for (const auto& mask : masks)
            compare(mask, limit == ScanInstructions::Sse2 ? "sse2" : "avx2");
    }
    LimitScanInstructions(ScanInstructions::Best);
    for (int round = 0; round < 20; ++round) {
        std::string mask;
        for (int i = 1 + static_cast<int>(rng() % 6); i > 0; --i) mask += "ABCDEJ??*"[rng() % 9];
        compare(mask, "as compiled");
    }
    // Length 6's stretch read from the four-letter words, length 7's from the
    // middle of a record of length 5.
    d.SetRunOffset(6, 1, a, d.RunOffset(4, 1, a));
    d.SetRunOffset(7, 1, a, d.RunOffset(5, 1, a) + 3);
    for (const auto& mask : masks) compare(mask, "with a damaged index");
}

// A search started while another runs over the same dictionary (from a sink's
// callback) reads into its own buffer: neither listing is disturbed.
TEST(SearchRun, ASearchInsideASearchListsAsEitherAlone) {
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i)
        words.push_back("W" + std::to_string(10000 + i) + (i % 2 ? "X" : "Y"));
    engine::WriterOptions options;
    options.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    FixtureDictionary fixture(words, {}, options);
    const std::vector<std::string> outerAlone = fixture.Listed("W*X");
    const std::vector<std::string> innerAlone = fixture.Listed("*50Y");
    ASSERT_EQ(outerAlone.size(), 1500u);

    struct Nesting : MemoSink {
        FixtureDictionary* fixture = nullptr;
        std::vector<std::vector<std::string>> inner;
        void WordListed(int index, std::string_view word, bool marked) override {
            MemoSink::WordListed(index, word, marked);
            if (index % 500 != 0) return;
            MemoSink sink;
            WordLinkList links;
            SearchOptions options;
            options.wordLimit = 0;
            options.layoutColumns = false;
            ExecuteSearch(fixture->dictionary, PrepareSearch("*50Y", {}, false), options, links,
                          sink);
            inner.push_back(sink.listed);
        }
    } nesting;
    nesting.fixture = &fixture;
    fixture.Search("W*X", nesting, /*wordLimit=*/0);
    EXPECT_EQ(nesting.listed, outerAlone);
    ASSERT_EQ(nesting.inner.size(), 3u);
    for (const auto& inner : nesting.inner) EXPECT_EQ(inner, innerAlone);
}
