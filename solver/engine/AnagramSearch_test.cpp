/*
 * Checks the anagram searches against a deliberately simple model and against answers fixed by
 * hand. The model takes the words of a '*' listing, tries them singly, as tuples or as sets with
 * plain letter maps, and must give the same entries in the same order as the search. Random words
 * over five letters are compared this way, through the full index and through one built with the
 * query's filter. The remaining tests fix words in several parts, letters beyond A to Z, answers
 * of 30 letters, and the marks, links and end texts of a listing. Each fixture compiles its words,
 * opens the result and builds the index, in that order.
 */
#include "solver/engine/AnagramSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "platform/testsupport/TempPrefix.h"
#include "solver/engine/DictionaryWriter.h"

using namespace engine;

namespace {

// A dictionary compiled by mkdict into a fresh prefix and opened from its files.
class Fixture {
  public:
    // The index is read through the open dictionary, so it has to be built last. A constructor
    // cannot use the fatal ASSERT macros, so a failed opening is recorded and the construction
    // goes on.
    explicit Fixture(const std::vector<std::string>& words, const engine::Thesaurus& thesaurus = {},
                     engine::WriterOptions options = {}) {
        const std::string dir = FPrefix.Scratch() + "/dict";
        const engine::CompileResult out = engine::CompileToDir(options, words, thesaurus, dir);
        EXPECT_TRUE(dictionary.OpenHostFiles(out.wordPath, out.synonymPath1, out.synonymPath2,
                                             options.language));
        index = AnagramIndex::Build(dictionary);
    }

    // The text must be upper case and made of the fixture's own alphabet. A refused text marks the
    // test as failed but still returns the parsed letters, so the search after it runs on them.
    AnagramLetters Letters(const std::string& text) {
        const ParsedLetters parsed = ParseAnagramLetters(text, dictionary.Letters());
        EXPECT_EQ(parsed.status, LettersStatus::Ok) << text;
        return parsed.letters;
    }

    // Declared first and therefore destroyed last: the dictionary is opened from files below this
    // prefix.
    testsupport::TempPrefix FPrefix;
    Dictionary dictionary;
    AnagramIndex index;
};

// What a listing hands the sink: each entry with its mark.
class Listing : public ListingSink {
  public:
    std::vector<std::string> listed;
    void WordListed(int index, std::string_view word, bool marked) override {
        // Entries must arrive numbered from 0 without gaps or repeats.
        EXPECT_EQ(index, static_cast<int>(listed.size()));
        listed.push_back(std::string(word) + (marked ? " (s)" : ""));
    }
};

// Returns the entries alone and drops the outcome. As keepLinks is off, the run leaves the local
// link list untouched.
std::vector<std::string> Answers(const AnagramIndex& index, const AnagramQuery& query,
                                 int wordLimit = 0) {
    Listing sink;
    SearchOptions options;
    options.wordLimit = wordLimit;
    options.layoutColumns = false;
    options.keepLinks = false;
    WordLinkList links;
    ExecuteAnagramSearch(index, query, options, links, sink);
    return sink.listed;
}

// The defaults equal those of AnagramQuery, so a call naming just a kind and letters asks the
// default question.
AnagramQuery Query(AnagramKind kind, const AnagramLetters& letters, std::string mask = {},
                   std::vector<int> lengths = {}, int maxWords = 2, int minLetters = 3) {
    AnagramQuery query;
    query.kind = kind;
    query.letters = letters;
    query.mask = std::move(mask);
    query.lengths = std::move(lengths);
    query.maxWords = maxWords;
    query.minLetters = minLetters;
    return query;
}

// --- The same answers worked out the slow way, from the '*' listing -------------------

struct ListedWord {
    // The text keeps its blanks while letters and letterCount leave them out: "ICE CREAM" has 9
    // characters and a letterCount of 8.
    std::string text;
    bool marked;
    std::map<unsigned char, int> letters;
    int letterCount = 0;
};

// The position in the returned vector plays the part of the index's rank, so the loops of
// SlowAnswers produce rank order simply by going through it from front to back.
std::vector<ListedWord> StarListing(Dictionary& dictionary) {
    Listing sink;
    SearchOptions options;
    options.wordLimit = 0;
    options.layoutColumns = false;
    options.keepLinks = false;
    WordLinkList links;
    ExecuteSearch(dictionary, PrepareSearch("*", {}, false), options, links, sink);
    std::vector<ListedWord> words;
    for (const std::string& entry : sink.listed) {
        // The mark is the last 4 characters: "LIVE (s)" has 8, of which the first 4 are the word.
        // The size test keeps the subtraction from wrapping on short entries.
        const bool marked = entry.size() > 4 && entry.compare(entry.size() - 4, 4, " (s)") == 0;
        const std::string text = marked ? entry.substr(0, entry.size() - 4) : entry;
        auto same = std::find_if(words.begin(), words.end(),
                                 [&](const ListedWord& w) { return w.text == text; });
        // A repeated word keeps its first place and is marked when either entry is, the same rule
        // by which the index merges duplicates.
        if (same != words.end()) {
            same->marked = same->marked || marked;
            continue;
        }
        ListedWord word{text, marked, {}, 0};
        for (const char c : text)
            if (c != ' ') ++word.letters[static_cast<unsigned char>(c)], ++word.letterCount;
        words.push_back(word);
    }
    return words;
}

struct SlowLetters {
    std::map<unsigned char, int> counts;
    int wildcards = 0;
    int total = 0;
};

// Reads letters without checking them, so it must be given only text that ParseAnagramLetters
// accepts. "A -B?" gives a total of 3 with one wildcard.
SlowLetters Slow(const std::string& text) {
    SlowLetters s;
    for (const char c : text) {
        if (c == ' ' || c == '-') continue;
        ++s.total;
        if (c == '?')
            ++s.wildcards;
        else
            ++s.counts[static_cast<unsigned char>(c)];
    }
    return s;
}

// The words together use all of the letters and no other.
bool UsesExactly(const std::vector<const ListedWord*>& words, const SlowLetters& letters) {
    std::map<unsigned char, int> need;
    int count = 0;
    for (const ListedWord* w : words)
        for (const auto& [c, n] : w->letters) need[c] += n, count += n;
    // Equal totals together with the wildcard test below mean that nothing is left over. For "AB?"
    // the word ABB lacks one B and passes, while ACD lacks two letters and fails.
    if (count != letters.total) return false;
    int lacking = 0;
    for (const auto& [c, n] : need) {
        auto have = letters.counts.find(c);
        lacking += std::max(0, n - (have == letters.counts.end() ? 0 : have->second));
    }
    return lacking <= letters.wildcards;
}

// The test of UsesExactly without the comparison of totals, so letters may remain unused.
bool FitsSome(const ListedWord& w, const SlowLetters& letters) {
    int lacking = 0;
    for (const auto& [c, n] : w.letters) {
        auto have = letters.counts.find(c);
        lacking += std::max(0, n - (have == letters.counts.end() ? 0 : have->second));
    }
    return lacking <= letters.wildcards;
}

bool AnswerFits(const std::vector<const ListedWord*>& words, const std::string& mask) {
    if (mask.empty()) return true;
    const bool blanks = mask.find(' ') != std::string::npos;
    std::string answer;
    for (const ListedWord* w : words) {
        if (blanks && !answer.empty()) answer += ' ';
        for (const char c : w->text)
            if (blanks || c != ' ') answer += c;
    }
    return MatchWord(mask, answer, {}, false);
}

// Carries no marks, because a phrase reaches WordListed as plain joined words. The marks inside
// such answers are checked on the memo lines in ListsLikeAMaskSearchInTheWindow.
std::string Joined(const std::vector<const ListedWord*>& words) {
    std::string text;
    for (const ListedWord* w : words) text += (text.empty() ? "" : " ") + w->text;
    return text;
}

// The nesting of the loops defines the expected order, so changing it changes what the tests
// demand. Marks are added for single words only.
std::vector<std::string> SlowAnswers(const std::vector<ListedWord>& listing,
                                     const std::string& lettersText, AnagramKind kind,
                                     const std::string& mask = {},
                                     const std::vector<int>& lengths = {}, int maxWords = 2,
                                     int minLetters = 3) {
    const SlowLetters letters = Slow(lettersText);
    std::vector<std::string> out;
    auto mark = [](const ListedWord& w) { return w.text + (w.marked ? " (s)" : ""); };
    if (kind == AnagramKind::Exact) {
        for (const ListedWord& w : listing)
            if (UsesExactly({&w}, letters) && AnswerFits({&w}, mask)) out.push_back(mark(w));
    } else if (kind == AnagramKind::WordsFrom) {
        // Going down from the total puts the longest words first, and the inner loop keeps listing
        // order within a length.
        for (int n = letters.total; n >= minLetters; --n) {
            if (!lengths.empty() && std::find(lengths.begin(), lengths.end(), n) == lengths.end())
                continue;
            for (const ListedWord& w : listing)
                if (w.letterCount == n && FitsSome(w, letters) && AnswerFits({&w}, mask))
                    out.push_back(mark(w));
        }
    } else if (!lengths.empty()) {
        // Every tuple of words in one part with these lengths, in listing order.
        std::vector<const ListedWord*> tuple(lengths.size());
        std::function<void(size_t)> place = [&](size_t level) {
            if (level == lengths.size()) {
                // Letters are checked only when the tuple is complete, so the work grows with the
                // product of the words per place. That is why the fixture has little more than a
                // hundred short words.
                if (UsesExactly(tuple, letters) && AnswerFits(tuple, mask))
                    out.push_back(Joined(tuple));
                return;
            }
            for (const ListedWord& w : listing) {
                // A place of length 0 matches no word, so an enumeration like {5, 0} gives no
                // answers here either.
                if (w.letterCount != lengths[level] || w.text.find(' ') != std::string::npos)
                    continue;
                tuple[level] = &w;
                place(level + 1);
            }
        };
        place(0);
    } else {
        for (int count = 1; count <= maxWords; ++count) {
            std::vector<const ListedWord*> set(static_cast<size_t>(count));
            // used: the letters of the words placed so far; a set with more letters
            // than given cannot use exactly them (and is not worth trying).
            std::function<void(size_t, size_t, int)> add = [&](size_t level, size_t from,
                                                               int used) {
                if (level == set.size()) {
                    if (UsesExactly(set, letters) && AnswerFits(set, mask))
                        out.push_back(Joined(set));
                    return;
                }
                for (size_t i = from; i < listing.size(); ++i) {
                    if (listing[i].letterCount < minLetters ||
                        used + listing[i].letterCount > letters.total ||
                        listing[i].text.find(' ') != std::string::npos)
                        continue;
                    set[level] = &listing[i];
                    // Going on from i and not from 0 yields a set once, in listing order, and
                    // still lets a word follow itself.
                    add(level + 1, i, used + listing[i].letterCount);
                }
            };
            add(0, 0, 0);
        }
    }
    return out;
}

}  // namespace

TEST(AnagramLetters, AreReadLikeTypedLetters) {
    TLetterList alphabet;
    for (const char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6")) alphabet.AddLetter(c);
    struct Case {
        std::string text;
        LettersStatus status;
        int total, wildcards;
        unsigned char offending;
    };
    // The totals count letters and wildcards without blanks and hyphens: "A PINT-SO REED" has 1 +
    // 4 + 2 + 4 = 11. The last two rows stand on either side of the limit, 30 letters and 29 + 2 =
    // 31. In refused rows the two numbers are not compared.
    const Case cases[] = {
        {"A PINT-SO REED", LettersStatus::Ok, 11, 0, 0},
        {"?E??", LettersStatus::Ok, 4, 3, 0},
        {"\xC6"
         "BLE",
         LettersStatus::Ok, 4, 0, 0},
        {"AB1", LettersStatus::NotALetter, 0, 0, '1'},
        {"A*", LettersStatus::NotALetter, 0, 0, '*'},
        {"", LettersStatus::Empty, 0, 0, 0},
        {" - ", LettersStatus::Empty, 0, 0, 0},
        {std::string(30, 'A'), LettersStatus::Ok, 30, 0, 0},
        {std::string(29, 'A') + "??", LettersStatus::TooMany, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ParsedLetters parsed = ParseAnagramLetters(c.text, alphabet);
        EXPECT_EQ(parsed.status, c.status) << c.text;
        if (c.status == LettersStatus::Ok) {
            EXPECT_EQ(parsed.letters.total, c.total) << c.text;
            EXPECT_EQ(parsed.letters.wildcards, c.wildcards) << c.text;
        }
        if (c.status == LettersStatus::NotALetter) {
            EXPECT_EQ(parsed.offending, c.offending);
        }
    }
}

TEST(AnagramSearch, FindsWhatTheListingHoldsInItsOrder) {
    // Words over few letters, so that many share their letters; some in two parts,
    // some repeated (a list that gives a word twice), some with synonyms.
    std::mt19937 random(7);
    // The seed is fixed, so each run tests the same words.
    const std::string letters = "ABCDE";
    std::vector<std::string> words;
    for (int i = 0; i < 110; ++i) {
        std::string w;
        const int length = 1 + static_cast<int>(random() % 7);
        for (int k = 0; k < length; ++k) w += letters[random() % letters.size()];
        // The blank goes in at 1 to length - 1, so it lies inside the word. Requiring two letters
        // also keeps the remainder from dividing by zero.
        if (i % 9 == 0 && length >= 2) w.insert(1 + random() % (length - 1), " ");
        words.push_back(w);
    }
    // Word 20 is among those given synonyms below, as 20 is a multiple of 4, and word 3 is not
    // picked by that loop, so repeats are made from both sorts.
    words.push_back(words[3]);
    words.push_back(words[20]);
    engine::Thesaurus thesaurus;
    for (int i = 0; i < 110; i += 4)
        thesaurus.groups.push_back({words[static_cast<size_t>(i)], {"X"}});
    Fixture f(words, thesaurus);
    const std::vector<ListedWord> listing = StarListing(f.dictionary);

    auto check = [&](const std::string& text, AnagramKind kind, const std::string& mask = {},
                     const std::vector<int>& lengths = {}, int maxWords = 2, int minLetters = 3) {
        // The filter made from this query points to its letters, so it has to be a local that
        // outlives the filtered build below.
        const AnagramQuery query =
            Query(kind, f.Letters(text), mask, lengths, maxWords, minLetters);
        const std::vector<std::string> expected =
            SlowAnswers(listing, text, kind, mask, lengths, maxWords, minLetters);
        EXPECT_EQ(Answers(f.index, query), expected) << text << " mask '" << mask << "'";
        // The command line's index holds only the words the question can use.
        const AnagramIndex filtered = AnagramIndex::Build(f.dictionary, FilterFor(query));
        EXPECT_EQ(Answers(filtered, query), expected) << text << " (filtered index)";
        EXPECT_LE(filtered.WordCount(), f.index.WordCount());
    };

    int found = 0, phrases = 0;
    for (int round = 0; round < 60; ++round) {
        std::string text;
        // Between 2 and 8 letters, before any blank or hyphen is added.
        const int length = 2 + static_cast<int>(random() % 7);
        for (int k = 0; k < length; ++k) text += letters[random() % letters.size()];
        // Replaces a letter and so leaves the total alone. The " -" put in by the next line must
        // not change it either, as both readers ignore those characters.
        if (round % 3 == 1) text[random() % text.size()] = '?';
        if (round % 5 == 2) text.insert(1, " -");
        check(text, AnagramKind::Exact);
        check(text, AnagramKind::WordsFrom, {}, {}, 2, 1 + round % 3);
        // The lengths come unsorted in some rounds, as {4, 2} in round 3, and equal in others, as
        // {2, 2} in round 9, which must not list a word twice.
        check(text, AnagramKind::WordsFrom, {}, {1 + round % 4, 2 + round % 3}, 2, 1);
        const int total = Slow(text).total;
        if (total >= 2) {
            // Keeps both lengths at 1 or more: 5 letters in round 7 give 1 + 7 % 4 = 4, hence {4,
            // 1}.
            const int a = 1 + round % (total - 1);
            check(text, AnagramKind::Phrase, {}, {a, total - a});
        }
        // An enumeration that cannot be: no answer.
        check(text, AnagramKind::Phrase, {}, {total, 0});
        if (total >= 3) {
            // The middle word has one letter, and a is at most total - 2, so the last word has at
            // least one as well.
            const int a = 1 + round % (total - 2);
            check(text, AnagramKind::Phrase, {}, {a, 1, total - a - 1});
        }
        check(text, AnagramKind::Phrase, {}, {}, 2 + round % 2, 1 + round % 3);
        // Two empty lists would compare equal, so the expected answers are counted to show that
        // the rounds had something to find.
        found += static_cast<int>(SlowAnswers(listing, text, AnagramKind::Exact).size());
        if (total >= 2)
            phrases += static_cast<int>(
                SlowAnswers(listing, text, AnagramKind::Phrase, {}, {1, total - 1}).size());
    }
    EXPECT_GT(found, 20);  // the fixture has anagrams to find
    EXPECT_GT(phrases, 20);

    // Known letters narrow every kind of search.
    for (const std::string& word : {words[5], words[40], words[77]}) {
        // Hides every other character from the first on, so ABCD becomes "?B?D". The scrambled
        // letters can still form the original word, which fits this mask.
        std::string mask = word;
        for (size_t i = 0; i < mask.size(); i += 2)
            if (mask[i] != ' ') mask[i] = '?';
        std::string scrambled = word;
        std::shuffle(scrambled.begin(), scrambled.end(), random);
        check(scrambled, AnagramKind::Exact, mask);
        check(scrambled, AnagramKind::WordsFrom, mask);
    }
    check("ABCDEAB", AnagramKind::Phrase, "??C ????", {3, 4});
    check("ABCDEAB", AnagramKind::Phrase, "?B?????", {3, 4});
    check("ABCDEAB", AnagramKind::Phrase, "?B?????", {}, 3, 1);
    // The blank rules out single words, which have one part here, and of the pairs only 3 and 4
    // letters with a leading A can fit.
    check("ABCDEAB", AnagramKind::Phrase, "A?? ????", {}, 2, 1);
}

TEST(AnagramSearch, WordsInSeveralPartsAreAnagramsOfTheirLetters) {
    Fixture f({"ICE CREAM", "CREAM", "ICE", "MARC", "EPIC", "RICE", "CAME", "MACE", "X"});
    EXPECT_EQ(Answers(f.index, Query(AnagramKind::Exact, f.Letters("ICECREAM"))),
              std::vector<std::string>{"ICE CREAM"});
    // The mask is as long as the text with its blank, 9 characters, though the search has 8
    // letters.
    EXPECT_EQ(Answers(f.index, Query(AnagramKind::Exact, f.Letters("ICECREAM"), "??? ?????")),
              std::vector<std::string>{"ICE CREAM"});
    // Answers of several words are made of words in one part: "ICE CREAM" is the
    // pair ICE, CREAM there, and not the entry again.
    EXPECT_EQ(Answers(f.index, Query(AnagramKind::Phrase, f.Letters("ICECREAM"), {}, {3, 5})),
              std::vector<std::string>{"ICE CREAM"});
    // An enumeration fixes the places, so CAME RICE and RICE CAME are different answers and both
    // are listed.
    EXPECT_EQ(Answers(f.index, Query(AnagramKind::Phrase, f.Letters("ICECREAM"), {}, {4, 4})),
              (std::vector<std::string>{"CAME RICE", "MACE RICE", "RICE CAME", "RICE MACE"}));
    // As a set the same pair counts once, with the lower rank first, so the answers led by RICE
    // are gone.
    EXPECT_EQ(Answers(f.index, Query(AnagramKind::Phrase, f.Letters("ICECREAM"), {}, {}, 2, 3)),
              (std::vector<std::string>{"ICE CREAM", "CAME RICE", "MACE RICE"}));
}

TEST(AnagramSearch, LettersOfEveryLanguageAndTheLongestWords) {
    engine::WriterOptions german;
    german.alphabet = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xD6\xDC\xDF");
    german.language = 7;
    // The literals are split because a hex escape takes in every hex digit after it, and the E
    // that follows would become part of the number.
    Fixture de({"STRA\xDF"
                "E",
                "RASTE",
                "ST\xDC"
                "CK"},
               {}, german);
    // The sharp s is one letter of this alphabet, so the word has 6 letters, and RASTE with its 5
    // is no answer.
    EXPECT_EQ(Answers(de.index, Query(AnagramKind::Exact, de.Letters("\xDFTRASE"))),
              std::vector<std::string>{"STRA\xDF"
                                       "E"});

    engine::WriterOptions danish;
    danish.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5";
    danish.language = 6;
    Fixture da({"\xC6"
                "BLE",
                "BL\xC6"
                "E",
                "\xD8"
                "L",
                "\xC5"
                "L"},
               {}, danish);
    EXPECT_EQ(Answers(da.index, Query(AnagramKind::Exact, da.Letters("LEB\xC6"))),
              (std::vector<std::string>{"BL\xC6"
                                        "E",
                                        "\xC6"
                                        "BLE"}));
    // The order is that of the alphabet given above, not of the byte values: 0xD8 is listed before
    // 0xC5.
    EXPECT_EQ(Answers(da.index, Query(AnagramKind::Exact, da.Letters("L?"))),
              (std::vector<std::string>{"\xD8"
                                        "L",
                                        "\xC5"
                                        "L"}));

    engine::WriterOptions spanish;
    spanish.alphabet = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xD1");
    spanish.language = 10;
    // The 27 letters of the alphabet and three of them again make 30, the most that
    // ParseAnagramLetters accepts.
    const std::string longest =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xD1"
        "ABC";  // 30 letters
    Fixture es({"NI\xD1"
                "O",
                "A\xD1"
                "O",
                longest},
               {}, spanish);
    EXPECT_EQ(Answers(es.index, Query(AnagramKind::Exact, es.Letters("ONI\xD1"))),
              std::vector<std::string>{"NI\xD1"
                                       "O"});
    std::string reversed(longest.rbegin(), longest.rend());
    EXPECT_EQ(Answers(es.index, Query(AnagramKind::Exact, es.Letters(reversed))),
              std::vector<std::string>{longest});
    // The first five characters of the reversed word are C, B, A, 0xD1 and Z. One each of A to Y
    // remains, so the word lacks exactly five letters and needs all five wildcards.
    reversed.replace(0, 5, "?????");
    EXPECT_EQ(Answers(es.index, Query(AnagramKind::Exact, es.Letters(reversed))),
              std::vector<std::string>{longest});
    // The two short words lack only 0xD1, which a wildcard supplies. They follow the word of 30
    // letters by length, 4 before 3.
    EXPECT_EQ(Answers(es.index, Query(AnagramKind::WordsFrom, es.Letters(reversed), {}, {}, 2, 1)),
              (std::vector<std::string>{longest,
                                        "NI\xD1"
                                        "O",
                                        "A\xD1"
                                        "O"}));
}

TEST(AnagramSearch, ListsLikeAMaskSearchInTheWindow) {
    engine::Thesaurus thesaurus;
    thesaurus.groups.push_back({"LIVE", {"EXIST"}});
    thesaurus.groups.push_back({"TEA", {"BREW"}});
    Fixture f({"EVIL", "LIVE", "VEIL", "VILE", "ATE", "EAT", "TEA", "LEVI"}, thesaurus);
    SearchOptions options;
    options.wordLimit = 20;
    // Eight units per character stand in for a font, so the memo width of 800 holds 100
    // characters.
    options.measure = [](std::string_view text) { return static_cast<int>(text.size()) * 8; };
    options.memoWidth = 800;
    WordLinkList links;

    LinesSink memo;
    SearchOutcome outcome = ExecuteAnagramSearch(
        f.index, Query(AnagramKind::Exact, f.Letters("ILVE")), options, links, memo);
    EXPECT_EQ(outcome.end, SearchEnd::Completed);
    EXPECT_EQ(outcome.listed, 5);
    EXPECT_TRUE(links.Contains("LIVE"));
    ASSERT_FALSE(memo.lines.empty());
    // With columns on, a line may hold more than one word, so just its beginning is compared.
    EXPECT_EQ(memo.lines[0].substr(0, 4), "EVIL");

    // Several words: each marked word carries its own mark and link.
    links.Clear();
    outcome =
        ExecuteAnagramSearch(f.index, Query(AnagramKind::Phrase, f.Letters("LIVETEA"), {}, {4, 3}),
                             options, links, memo);
    // Five words from I, L, V and E, each with ATE, EAT or TEA, make 15, which is below the limit
    // of 20.
    EXPECT_EQ(outcome.listed, 15);
    options.layoutColumns = false;
    outcome =
        ExecuteAnagramSearch(f.index, Query(AnagramKind::Phrase, f.Letters("LIVETEA"), {}, {4, 3}),
                             options, links, memo);
    EXPECT_EQ(memo.lines[0], "EVIL ATE");
    EXPECT_EQ(memo.lines[8], "LIVE (s) TEA (s)");
    EXPECT_TRUE(links.Contains("TEA"));

    // The limit, no answer, and Escape end as a mask search ends.
    options.wordLimit = 10;
    outcome =
        ExecuteAnagramSearch(f.index, Query(AnagramKind::Phrase, f.Letters("LIVETEA"), {}, {4, 3}),
                             options, links, memo);
    // The same question has 15 answers, so a limit of 10 cuts it short.
    EXPECT_EQ(outcome.end, SearchEnd::LimitReached);
    EXPECT_EQ(memo.lines.back(), options.texts.TextMoreWords);
    outcome = ExecuteAnagramSearch(f.index, Query(AnagramKind::Exact, f.Letters("QQ")), options,
                                   links, memo);
    EXPECT_EQ(outcome.end, SearchEnd::Completed);
    EXPECT_EQ(memo.lines, (std::vector<std::string>{"", options.texts.TextNoWords}));

    // Says yes at the first poll, so the run stops while still gathering candidates and lists
    // none. Finish must still write the abort text as the last line.
    struct Escape : LinesSink {
        bool AbortRequested() override { return true; }
    } escape;
    outcome = ExecuteAnagramSearch(f.index,
                                   Query(AnagramKind::Phrase, f.Letters("LIVETEA"), {}, {}, 3, 1),
                                   options, links, escape);
    EXPECT_EQ(outcome.end, SearchEnd::Aborted);
    EXPECT_EQ(escape.lines.back(), options.texts.TextAborted);
}
