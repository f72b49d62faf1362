/*
 * Answers an anagram query by walking the classes of an AnagramIndex instead of its words. A run
 * collects the ranks of the words whose letters fit the query, sorts them, and either lists them
 * directly or uses them as candidates for placing several words one after another. Each placement
 * passes the letters and wildcards still unused down to the next level, so backing out of a branch
 * needs no undoing. Two flags, one for a full list and one for an abort, stay set once raised and
 * end the loops. The filter for a reduced index is derived from the same query and must admit each
 * word the run could list.
 */
#include "solver/engine/AnagramSearch.h"

#include <algorithm>
#include <optional>

#include "solver/engine/Mask.h"

namespace engine {

// The filter keeps a pointer to query.letters, so the query must stay alive until the index is
// built.
AnagramIndex::Filter FilterFor(const AnagramQuery& query) {
    AnagramIndex::Filter filter;
    filter.budget = &query.letters;
    const int total = query.letters.total;
    switch (query.kind) {
        case AnagramKind::Exact:
            filter.minLetters = filter.maxLetters = total;
            break;
        case AnagramKind::WordsFrom:
            filter.minLetters = std::max(query.minLetters, 1);
            filter.maxLetters = total;
            if (!query.lengths.empty()) {
                const auto [shortest, longest] =
                    std::minmax_element(query.lengths.begin(), query.lengths.end());
                // Only the range is narrowed, not the gaps in it: lengths {5, 2} with minLetters 3
                // and 7 letters give 3 to 5. Words of 4 letters still enter the index, and
                // WordsFrom passes over them.
                filter.minLetters = std::max(filter.minLetters, *shortest);
                filter.maxLetters = std::min(filter.maxLetters, *longest);
            }
            break;
        case AnagramKind::Phrase:
            if (!query.lengths.empty()) {
                const auto [shortest, longest] =
                    std::minmax_element(query.lengths.begin(), query.lengths.end());
                // An enumeration overrides minLetters, as PhraseLengths never reads it: {4, 1} has
                // to keep the words of one letter.
                filter.minLetters = std::max(*shortest, 1);
                filter.maxLetters = *longest;
            } else {
                filter.minLetters = std::max(query.minLetters, 1);
                // A set may be a single word using everything, so the upper bound is the full
                // number of letters.
                filter.maxLetters = total;
            }
            break;
    }
    return filter;
}

int AnswerLength(const AnagramQuery& query) {
    const int total = query.letters.total;
    switch (query.kind) {
        case AnagramKind::Exact:
            return query.mask.empty() ? total : static_cast<int>(query.mask.size());
        case AnagramKind::WordsFrom:
            return total;
        case AnagramKind::Phrase:
            return total + std::max(static_cast<int>(query.lengths.size()), 2) - 1;
    }
    return total;
}

namespace {

// The state of one run over one query. It holds references to what it is given, so all of that
// must outlive it, and the flags are not reset, so an object serves for a single Run.
class AnagramRun {
  public:
    AnagramRun(const AnagramIndex& index, const AnagramQuery& query, const SearchOptions& options,
               WordLinkList& links, SearchSink& sink)
        : FIndex(index),
          FQuery(query),
          FOptions(options),
          FLinks(links),
          FSink(sink),
          FLister(options, AnswerLength(query), sink),
          FPollsAbort(sink.PollsAbort()) {}

    // Each kind returns here, even when it gives up early on lengths or a mask that cannot fit, so
    // Finish is reached on every path and closes the listing.
    SearchOutcome Run() {
        switch (FQuery.kind) {
            case AnagramKind::Exact:
                Exact();
                break;
            case AnagramKind::WordsFrom:
                WordsFrom();
                break;
            case AnagramKind::Phrase:
                if (FQuery.lengths.empty())
                    PhraseSets();
                else
                    PhraseLengths();
                break;
        }
        SearchOutcome outcome;
        FLister.Finish(FAborted, outcome);
        return outcome;
    }

  private:
    using Word = AnagramIndex::Word;

    // True once the run is to end: the list is full or the user pressed Escape.
    bool Stopped() {
        // A full list stops the run without counting as an abort, since Finish is told about
        // FAborted alone. Once FAborted is set the sink is not asked again, so a later "no" cannot
        // restart the run.
        if (FAborted || FFull) return true;
        if (FPollsAbort && FSink.AbortRequested()) FAborted = true;
        return FAborted;
    }

    void Progress(size_t done, size_t of) {
        // Reports at every 64th step, and the test for zero also guards the division below. Step
        // 64 of 200 shows 32.
        if (of == 0 || (done & 63) != 0) return;
        FSink.SetProgress(static_cast<int>(done * 100 / of));
    }

    // How many letters of `have` the class lacks: within the wildcards, it fits.
    int Lacking(uint32_t wordClass, const LetterCounts& have) const {
        return LettersLacking(FIndex.Counts(wordClass), have);
    }

    void ListWord(uint32_t rank) {
        const Word& word = FIndex.WordAt(rank);
        const std::string_view text = FIndex.Text(word);
        const bool marked = word.hasSynonyms && FOptions.synonymsOn;
        // The link goes in before the word is listed, so a word that List answers with false has
        // its link too.
        if (marked && FOptions.keepLinks) FLinks.Insert(text, word.link);
        if (!FLister.List(text, marked)) FFull = true;
    }

    // An answer of several words: listed as they are joined by blanks, shown with
    // each marked word's " (s)".
    void ListAnswer(const uint32_t* ranks, int count) {
        // FListed is the plain answer and FShown the same with marks: "LIVE TEA" against "LIVE (s)
        // TEA (s)".
        FListed.clear();
        FShown.clear();
        for (int i = 0; i < count; ++i) {
            const Word& word = FIndex.WordAt(ranks[i]);
            const std::string_view text = FIndex.Text(word);
            if (i > 0) {
                FListed += ' ';
                FShown += ' ';
            }
            FListed += text;
            FShown += text;
            if (word.hasSynonyms && FOptions.synonymsOn) {
                FShown += " (s)";
                if (FOptions.keepLinks) FLinks.Insert(text, word.link);
            }
        }
        if (!FLister.ListShown(FListed, FShown)) FFull = true;
    }

    // The ranks of the words of the classes of `letters` letters that fit the
    // query's letters, ascending; keep(word) chooses among them.
    template <typename Keep>
    std::vector<uint32_t> WordsFitting(int letters, Keep keep) {
        std::vector<uint32_t> ranks;
        const std::vector<uint32_t>& classes = FIndex.ClassesOfLength(letters);
        for (size_t i = 0; i < classes.size(); ++i) {
            // The sink is polled at the first class and then at every 1024th. A stop leaves the
            // list incomplete, which does no harm because the callers test Stopped() before they
            // list or place a word from it.
            if ((i & 1023) == 0 && Stopped()) break;
            if (Lacking(classes[i], FQuery.letters.counts) > FQuery.letters.wildcards) continue;
            const AnagramIndex::WordClass& c = FIndex.Class(classes[i]);
            const uint32_t* words = FIndex.ClassWords(c);
            for (uint32_t k = 0; k < c.wordCount; ++k)
                if (keep(FIndex.WordAt(words[k]))) ranks.push_back(words[k]);
        }
        // Classes come in the order of their first words, but their words interleave: a class with
        // ranks 0 and 5 followed by one with rank 2 yields 0, 5, 2.
        std::sort(ranks.begin(), ranks.end());
        return ranks;
    }

    std::optional<MaskMatcher> Matcher(const std::string& mask) const {
        if (mask.empty()) return std::nullopt;
        return MaskMatcher(mask, LetterSets{}, false);
    }

    void Exact() {
        const std::optional<MaskMatcher> matcher = Matcher(FQuery.mask);
        // Asking for words of exactly the total turns "fits" into "uses everything". For "L?" a
        // class of two letters may lack one, which the wildcard supplies, so its other letter has
        // to be the L.
        const std::vector<uint32_t> ranks = WordsFitting(
            FQuery.letters.total,
            [&](const Word& word) { return !matcher || matcher->Matches(FIndex.Text(word)); });
        for (const uint32_t rank : ranks) {
            if (Stopped()) return;
            ListWord(rank);
        }
    }

    void WordsFrom() {
        const std::optional<MaskMatcher> matcher = Matcher(FQuery.mask);
        const int longest = FQuery.letters.total;
        const int shortest = std::max(FQuery.minLetters, 1);
        const std::vector<int>& lengths = FQuery.lengths;
        for (int letters = longest; letters >= shortest; --letters) {
            if (!lengths.empty() &&
                std::find(lengths.begin(), lengths.end(), letters) == lengths.end())
                continue;
            // The 1 added to the divisor keeps it above zero when both bounds are equal. From 7
            // letters down to 3 the bar shows 0, 20, 40, 60 and 80.
            FSink.SetProgress((longest - letters) * 100 / (longest - shortest + 1));
            const std::vector<uint32_t> ranks = WordsFitting(letters, [&](const Word& word) {
                return !matcher || matcher->Matches(FIndex.Text(word));
            });
            for (const uint32_t rank : ranks) {
                if (Stopped()) return;
                ListWord(rank);
            }
        }
    }

    // --- Answers of given lengths --------------------------------------------------

    // The known letters of each word of the enumeration; false when the mask cannot
    // fit answers of these lengths.
    bool SplitMask(std::vector<std::optional<MaskMatcher>>& parts) const {
        const std::vector<int>& lengths = FQuery.lengths;
        parts.assign(lengths.size(), std::nullopt);
        const std::string& mask = FQuery.mask;
        if (mask.empty()) return true;
        std::vector<std::string> pieces;
        if (mask.find(' ') != std::string::npos) {
            size_t from = 0;
            for (;;) {
                const size_t blank = mask.find(' ', from);
                // At the last piece blank is npos, and npos - from is still at least what remains,
                // so substr runs to the end of the mask.
                pieces.push_back(mask.substr(from, blank - from));
                if (blank == std::string::npos) break;
                from = blank + 1;
            }
            if (pieces.size() != lengths.size()) return false;
        } else {
            size_t from = 0;
            for (const int length : lengths) {
                pieces.push_back(mask.substr(from, static_cast<size_t>(length)));
                from += static_cast<size_t>(length);
            }
            if (from != mask.size()) return false;
        }
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (static_cast<int>(pieces[i].size()) != lengths[i]) return false;
            parts[i].emplace(pieces[i], LetterSets{}, false);
        }
        return true;
    }

    void PhraseLengths() {
        const std::vector<int>& lengths = FQuery.lengths;
        int sum = 0;
        for (const int length : lengths) {
            // The range is checked before a length reaches ClassesOfLength. An enumeration such as
            // {5, 0} ends here without answers although its sum may be right.
            if (length < 1 || length > kMaxWordLength) return;
            sum += length;
        }
        std::vector<std::optional<MaskMatcher>> parts;
        // PlaceWord relies on the sum: it tests only that each word fits the letters left, and
        // equal totals are what make the last word use them up.
        if (sum != FQuery.letters.total || !SplitMask(parts)) return;
        // The words each place may hold: of its length, in one part, fitting the
        // whole set of letters and the known letters of the place.
        FCandidates.assign(lengths.size(), {});
        for (size_t i = 0; i < lengths.size(); ++i)
            FCandidates[i] = WordsFitting(lengths[i], [&](const Word& word) {
                return word.length == word.letters &&
                       (!parts[i] || parts[i]->Matches(FIndex.Text(word)));
            });
        // Moved only now, because the filter above still reads parts.
        FParts = std::move(parts);
        FAnswer.assign(lengths.size(), 0);
        PlaceWord(0, FQuery.letters.counts, FQuery.letters.wildcards);
    }

    // On entry FAnswer holds the ranks of the places before level, and rest and wildcards what
    // those words left over. With LIVETEA and {4, 3}, placing EVIL leaves A, E and T, whose class
    // gives ATE, EAT and TEA.
    void PlaceWord(size_t level, const LetterCounts& rest, int wildcards) {
        const std::vector<uint32_t>& candidates = FCandidates[level];
        const bool last = level + 1 == FCandidates.size();
        // A wildcard still open could stand for different letters, so the rest would not name one
        // class and the candidates are scanned. At level 0 they are scanned too, as they were
        // already matched to the whole query.
        if (last && wildcards == 0 && level > 0) {
            // The letters left name the last word's class: one lookup, not a scan.
            ForClassOf(rest, 0, [&](uint32_t rank) {
                // The lookup bypasses FCandidates, so the tests applied when those were gathered,
                // one part and the known letters of the place, are made here again.
                const Word& word = FIndex.WordAt(rank);
                if (word.length != word.letters ||
                    (FParts[level] && !FParts[level]->Matches(FIndex.Text(word))))
                    return;
                FAnswer[level] = rank;
                ListAnswer(FAnswer.data(), static_cast<int>(FAnswer.size()));
            });
            return;
        }
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (level == 0) Progress(i, candidates.size());
            if (Stopped()) return;
            const uint32_t rank = candidates[i];
            const uint32_t wordClass = FIndex.WordAt(rank).wordClass;
            // Candidates were tested against the whole set of letters, so they must be tested
            // again against what is left. Each letter lacking costs a wildcard: with L, E and two
            // wildcards left, ALE lacks the A and passes one wildcard on.
            const int lacking = Lacking(wordClass, rest);
            if (lacking > wildcards) continue;
            FAnswer[level] = rank;
            if (last)
                ListAnswer(FAnswer.data(), static_cast<int>(FAnswer.size()));
            else
                PlaceWord(level + 1, TakeLetters(rest, FIndex.Counts(wordClass)),
                          wildcards - lacking);
        }
    }

    // --- Sets of up to maxWords words ------------------------------------------------

    void PhraseSets() {
        const int total = FQuery.letters.total;
        const int shortest = std::max(FQuery.minLetters, 1);
        const int most = std::clamp(FQuery.maxWords, 1, 3);
        std::optional<MaskMatcher> matcher = Matcher(FQuery.mask);
        // FMatcher points into the local matcher above, so it is valid only while this method
        // runs.
        FMatcher = matcher ? &*matcher : nullptr;
        FMaskHasBlanks = FQuery.mask.find(' ') != std::string::npos;
        FCandidates.assign(1, {});
        for (int letters = shortest; letters <= total; ++letters) {
            std::vector<uint32_t> more =
                WordsFitting(letters, [](const Word& word) { return word.length == word.letters; });
            FCandidates[0].insert(FCandidates[0].end(), more.begin(), more.end());
        }
        // The lengths were appended one after another, each sorted in itself. AddToSet needs one
        // rank order over all of them, or a set could come out twice or out of order.
        std::sort(FCandidates[0].begin(), FCandidates[0].end());
        // Sizes that cannot be filled are not tried: with 7 letters and at least 3 per word, three
        // words would need 9.
        for (int words = 1; words <= most && words * shortest <= total; ++words) {
            FAnswer.assign(static_cast<size_t>(words), 0);
            AddToSet(0, 0, FQuery.letters.counts, FQuery.letters.wildcards, total);
            if (Stopped()) return;
        }
    }

    // Places word `level` of the set, from candidate `from` on (words in rank
    // order, a word may repeat), with `restLetters` letters left to use.
    void AddToSet(size_t level, size_t from, const LetterCounts& rest, int wildcards,
                  int restLetters) {
        const std::vector<uint32_t>& candidates = FCandidates[0];
        const int wordsLeft = static_cast<int>(FAnswer.size() - level);
        const int shortest = std::max(FQuery.minLetters, 1);
        if (wordsLeft == 1 && wildcards == 0 && level > 0) {
            // The letters left name the last word's class: one lookup, not a scan;
            // its words from the rank of the word before on.
            if (restLetters < shortest) return;
            // Starting at the previous word's rank keeps ranks from descending, so a set appears
            // once: CAME finds RICE, but RICE does not find CAME again. The bound is inclusive,
            // which lets a word pair with itself.
            ForClassOf(rest, FAnswer[level - 1], [&](uint32_t rank) {
                const Word& word = FIndex.WordAt(rank);
                if (word.length != word.letters) return;
                FAnswer[level] = rank;
                if (AnswerFitsMask()) ListAnswer(FAnswer.data(), static_cast<int>(FAnswer.size()));
            });
            return;
        }
        for (size_t i = from; i < candidates.size(); ++i) {
            if (level == 0) Progress(i, candidates.size());
            if (Stopped()) return;
            const uint32_t rank = candidates[i];
            const Word& word = FIndex.WordAt(rank);
            const int left = restLetters - word.letters;

            // The last word must leave nothing, and an earlier one must leave enough for those to
            // come. With 8 letters, two words and a minimum of 3, a first word of 5 passes and one
            // of 6 leaves 2 and is skipped. This comes before the costlier comparison of the
            // counts.
            if (wordsLeft == 1 ? left != 0 : left < shortest * (wordsLeft - 1)) continue;
            const int lacking = Lacking(word.wordClass, rest);
            if (lacking > wildcards) continue;
            FAnswer[level] = rank;
            if (wordsLeft == 1) {
                if (AnswerFitsMask()) ListAnswer(FAnswer.data(), static_cast<int>(FAnswer.size()));
            } else {
                // Passing i rather than i + 1 allows the same word again.
                AddToSet(level + 1, i, TakeLetters(rest, FIndex.Counts(word.wordClass)),
                         wildcards - lacking, left);
            }
        }
    }

    // Calls list(rank) for each word of the class of exactly these letters whose
    // rank is fromRank or more, in rank order, until the run stops.
    template <typename List>
    void ForClassOf(const LetterCounts& letters, uint32_t fromRank, List list) {
        const int64_t id = FIndex.FindClass(letters);
        if (id < 0) return;
        const AnagramIndex::WordClass& c = FIndex.Class(static_cast<uint32_t>(id));
        const uint32_t* words = FIndex.ClassWords(c);
        // The binary search needs the class's ranks ascending, as ClassWords gives them.
        for (const uint32_t* w = std::lower_bound(words, words + c.wordCount, fromRank);
             w != words + c.wordCount; ++w) {
            if (Stopped()) return;
            list(*w);
        }
    }

    bool AnswerFitsMask() {
        if (!FMatcher) return true;
        // Borrows FListed as scratch space. ListAnswer clears and refills it afterwards, so the
        // text built here must not be relied on after the match.
        FListed.clear();
        for (size_t i = 0; i < FAnswer.size(); ++i) {
            if (i > 0 && FMaskHasBlanks) FListed += ' ';
            const std::string_view text = FIndex.Text(FIndex.WordAt(FAnswer[i]));
            if (FMaskHasBlanks) {
                FListed += text;
            } else {
                for (const char c : text)
                    if (c != ' ') FListed += c;
            }
        }
        return FMatcher->Matches(FListed);
    }

    const AnagramIndex& FIndex;
    const AnagramQuery& FQuery;
    const SearchOptions& FOptions;
    WordLinkList& FLinks;
    SearchSink& FSink;
    ResultLister FLister;
    const bool FPollsAbort;
    bool FAborted = false;
    bool FFull = false;
    // One list per place for an enumeration, but a single shared list for sets, where every level
    // draws on FCandidates[0].
    std::vector<std::vector<uint32_t>> FCandidates;
    // The ranks of the answer being built. Its size is the number of words wanted, and entries
    // past the current level are left over from earlier branches.
    std::vector<uint32_t> FAnswer;
    std::vector<std::optional<MaskMatcher>> FParts;  // the known letters of each place
    const MaskMatcher* FMatcher = nullptr;
    bool FMaskHasBlanks = false;
    std::string FListed, FShown;
};

}  // namespace

SearchOutcome ExecuteAnagramSearch(const AnagramIndex& index, const AnagramQuery& query,
                                   const SearchOptions& options, WordLinkList& tabWordLinks,
                                   SearchSink& sink) {
    // Checked before an AnagramRun exists, so without a memo no lister is set up and nothing is
    // searched.
    if (!sink.HasMemo()) {
        sink.ShowInternalError(options.internalErrorText);
        SearchOutcome outcome;
        outcome.end = SearchEnd::InternalError;
        return outcome;
    }
    return AnagramRun(index, query, options, tabWordLinks, sink).Run();
}

}  // namespace engine
