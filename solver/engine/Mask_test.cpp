/*
 * Checks mask normalization, search planning and the two forms of the word matcher. Tables of
 * fixed cases come first; then random masks are normalized and matched by MatchWord and
 * MaskMatcher, and both answers are held against a slow recursive matcher kept here as the
 * yardstick. That matcher relies on normalized masks, where no '*' follows another, so
 * NormalizeMask has to run before it.
 */
#include "solver/engine/Mask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using engine::CountMask;
using engine::LetterSet;
using engine::LetterSets;
using engine::MaskMatcher;
using engine::MatchWord;
using engine::NormalizeMask;
using engine::PlanSearch;

namespace {

LetterSet SetOf(std::string_view letters) {
    LetterSet set;
    for (char c : letters) set.Add(static_cast<unsigned char>(c));
    return set;
}

// The matcher's definition, written out recursively as it reads: prefix, suffix,
// then every place for the first letter after the first '*'. offset is the mask
// position (0-based) of mask[0] in the whole mask, so every '#' keeps its own set.
bool ReferenceMatch(std::string_view mask, int offset, std::string_view word,
                    const LetterSets& sets, bool advanced) {
    // pos counts within the current piece of the mask, while the sets belong to the whole mask,
    // hence offset + pos. The bound of 31 is tested before sets is indexed.
    auto test = [&](int pos, unsigned char c) {
        const unsigned char m = static_cast<unsigned char>(mask[pos]);
        return m == '?' || m == c ||
               (advanced && m == '#' && offset + pos < 31 && sets[offset + pos].Contains(c));
    };
    const int n = static_cast<int>(mask.size());
    const int wl = static_cast<int>(word.size());
    auto count = CountMask(mask);
    // This check also keeps the prefix and suffix loops inside the word: it has at least as many
    // letters as the mask has fixed characters, so the two ends cannot overlap.
    if (wl < count.nonStars) return false;
    if (count.stars == 0 && wl != count.nonStars) return false;
    const size_t first = mask.find('*');
    const int firstStar = first == std::string_view::npos ? n : static_cast<int>(first);
    for (int p = 0; p < firstStar; ++p)
        if (!test(p, static_cast<unsigned char>(word[p]))) return false;
    if (count.stars == 0) return true;
    const int lastStar = static_cast<int>(mask.rfind('*'));
    // Lines the mask up with the end of the word. For "*ING" and "EATING", p = 3 tests word[6 -
    // 1], the G, and p = 1 tests word[3], the I.
    for (int p = n - 1; p > lastStar; --p)
        if (!test(p, static_cast<unsigned char>(word[wl - (n - p)]))) return false;
    if (count.stars == 1) return true;
    const int suffix = n - 1 - lastStar;
    // The letters left between prefix and suffix. "A*B*C" with "AXBYC" leaves "XBY"; cPos is then
    // 2, the B, and rest is the "*" at index 3.
    std::string_view w = word.substr(firstStar, wl - suffix - firstStar);
    if (w.empty()) return false;
    const int cPos = firstStar + 1;
    // Runs through the last '*' inclusive, so rest still ends in a star and the next call has no
    // suffix to test.
    std::string_view rest = mask.substr(firstStar + 2, lastStar - firstStar - 1);
    // Tries each place for the character after the star, not just the first that fits. In "XBY"
    // the X fails, the B fits, and "*" takes the remaining "Y".
    for (size_t j = 1; j <= w.size(); ++j) {
        if (test(cPos, static_cast<unsigned char>(w[j - 1])) &&
            ReferenceMatch(rest, offset + firstStar + 2, w.substr(j), sets, advanced))
            return true;
    }
    return false;
}

}  // namespace

TEST(NormalizeMask, RewritesAsDocumented) {
    struct Case {
        std::string in;
        bool advanced;
        std::string out;
    } cases[] = {
        {"", false, "*"},      {"***A**", false, "*A*"},  {"A#C", false, "A?C"},
        {"A#C", true, "A#C"},  {"  AB ", false, "??AB?"}, {"A B", false, "A B"},
        {"   ", false, "???"}, {"* A *", false, "* A *"}, {"**#**", true, "*#*"},
    };
    // The sets are empty here, so only the text is tested. Blanks turn into '?' only at the very
    // ends: in "* A *" the stars are the ends and both blanks stay, while in "   " all three are
    // replaced.
    for (const auto& c : cases) {
        std::string mask = c.in;
        LetterSets sets{};
        NormalizeMask(mask, sets, c.advanced);
        EXPECT_EQ(mask, c.out) << "input [" << c.in << "]";
    }
}

TEST(NormalizeMask, SetsMoveWithTheirCharacters) {
    LetterSets sets{};
    sets[0] = SetOf("Q");   // '*' at 1
    sets[2] = SetOf("Z");   // dropped '*'
    sets[3] = SetOf("AE");  // '#' at input 4 -> position 2
    sets[5] = SetOf("X");   // '#' at input 6 -> position 4
    std::string mask = "***#*#";
    NormalizeMask(mask, sets, true);
    EXPECT_EQ(mask, "*#*#");
    EXPECT_EQ(sets[0], SetOf("Q"));
    EXPECT_EQ(sets[1], SetOf("AE"));
    // This is the empty set of the '*' at input position 5. The Z set of input position 3 went
    // away with its dropped star.
    EXPECT_EQ(sets[2], LetterSet{});
    EXPECT_EQ(sets[3], SetOf("X"));
    for (int i = 4; i < 31; ++i) EXPECT_TRUE(sets[i].IsEmpty()) << i;

    // Characters from input position 32 on carry no set, even when they move up.
    LetterSets many{};
    for (auto& s : many) s = SetOf("B");
    // Dropping one of the two stars moves each '#' one place forward, so the one from input
    // position 32 lands on position 31, which has a slot but must stay empty.
    std::string longMask = "**" + std::string(40, '#');
    NormalizeMask(longMask, many, true);
    EXPECT_EQ(longMask.size(), 41u);
    EXPECT_EQ(many[29], SetOf("B"));  // from input 31
    EXPECT_TRUE(many[30].IsEmpty());  // from input 32

    LetterSets sets2{};
    sets2[0] = SetOf("A");
    std::string empty;
    NormalizeMask(empty, sets2, true);
    EXPECT_EQ(empty, "*");
    EXPECT_TRUE(sets2[0].IsEmpty());
}

TEST(PlanSearch, LengthsAndKeyPositions) {
    struct Case {
        const char* mask;
        int minLength, maxLength, key, stars;
    } cases[] = {
        {"A?G*", 3, 30, 1, 1}, {"*ING", 3, 30, -1, 1}, {"?*E?", 3, 30, -2, 1}, {"?A??", 4, 4, 2, 0},
        {"????", 4, 4, 0, 0},  {"*", 1, 30, 0, 1},     {"#?B*C", 4, 30, 3, 1}, {"*A*", 1, 30, 0, 2},
        {"?*?", 2, 30, 0, 1},  {"? B", 3, 3, 2, 0},
    };
    // A key found from the left wins, as in "#?B*C" with 3. Otherwise the scan runs from the
    // right: in "?*E?" the E is at place 3 of 4, giving 3 - 4 - 1 = -2. In "*A*" both scans stop
    // at a star, so the A gives no key. An inner blank counts as a key letter, as in "? B".
    for (const auto& c : cases) {
        auto plan = PlanSearch(c.mask);
        EXPECT_EQ(plan.minLength, c.minLength) << c.mask;
        EXPECT_EQ(plan.maxLength, c.maxLength) << c.mask;
        EXPECT_EQ(plan.keyPosition, c.key) << c.mask;
        EXPECT_EQ(plan.starCount, c.stars) << c.mask;
    }
}

TEST(MatchWord, EdgeCases) {
    LetterSets none{};
    struct Case {
        const char* mask;
        const char* word;
        bool match;
    } cases[] = {
        {"A*B*C", "ABC", true},    {"A*B*C", "AXBYC", true},  {"A*B*C", "ACB", false},
        {"*", "", true},           {"*", "ANYTHING", true},   {"?", "A", true},
        {"?", "AB", false},        {"?", "", false},          {"A?C", "ABC", true},
        {"A?C", "ABCD", false},    {"AB*", "A", false},       {"A B", "A B", true},
        {"A B", "AXB", false},     {"*A*", "BAB", true},      {"*A*", "BBB", false},
        {"*AB*AB*", "ABAB", true}, {"*AB*AB*", "ABA", false}, {"A#C", "A#C", true},
        {"A#C", "ABC", false},
    };
    // Both matchers run in simple search on masks that are not normalized first, so a '#' left in
    // the mask fits only the byte '#': "A#C" takes "A#C" and refuses "ABC".
    for (const auto& c : cases) {
        EXPECT_EQ(MatchWord(c.mask, c.word, none, false), c.match) << c.mask << " " << c.word;
        EXPECT_EQ(MaskMatcher(c.mask, none, false).Matches(c.word), c.match)
            << c.mask << " " << c.word;
    }
}

TEST(MatchWord, HashTestsTheSetOfItsOwnPosition) {
    LetterSets sets{};
    sets[1] = SetOf("AE");
    EXPECT_TRUE(MatchWord("*#*", "BEB", sets, true));
    EXPECT_TRUE(MatchWord("*#*", "A", sets, true));
    EXPECT_FALSE(MatchWord("*#*", "BOB", sets, true));
    EXPECT_FALSE(MatchWord("*#*", "BEB", sets, false));  // simple search: no sets

    LetterSets s2{};
    s2[1] = SetOf("X");  // the '*' at position 2 plays no part
    s2[2] = SetOf("X");
    EXPECT_TRUE(MatchWord("S*#*", "SAXO", s2, true));
    EXPECT_FALSE(MatchWord("S*#*", "XSAO", s2, true));
    // Here only the flag makes the difference: the set of position 3 holds X, so an advanced
    // search would accept "SX".
    EXPECT_FALSE(MatchWord("S*#*", "SX", s2, false));

    // Positions beyond 31 have no set.
    LetterSets all{};
    for (auto& s : all) s = SetOf("A");
    // The '#' stands at position 32, index 31, one past the last set. It must not read the sets
    // array and can fit only a literal '#'.
    std::string mask = std::string(31, '?') + "#";
    EXPECT_FALSE(MatchWord(mask, std::string(32, 'A'), all, true));
    EXPECT_TRUE(MatchWord(mask, std::string(31, 'A') + "#", all, true));
}

TEST(MatchWord, AgreesWithTheRecursiveDefinition) {
    std::mt19937 rng(12345);
    const std::string maskChars = "AB?*#  ";
    const std::string wordChars = "AAB ";
    auto pick = [&](const std::string& from) { return from[rng() % from.size()]; };
    int matches = 0;
    // Gives 40000 masks with 8 words each, 320000 comparisons for each matcher. The seed is fixed,
    // so a failure comes back on the next run.
    for (int round = 0; round < 40000; ++round) {
        const bool advanced = rng() % 2;
        std::string mask;
        // Masks have 0 to 11 characters before normalization; an empty one becomes "*". The
        // doubled blank in maskChars makes blanks twice as likely as any other character.
        for (int i = rng() % 12; i > 0; --i) mask += pick(maskChars);
        LetterSets sets{};
        // The sets draw on the same three characters as the words, so a '#' both accepts and
        // refuses letters that really occur.
        for (auto& s : sets)
            for (char c : std::string("AB "))
                if (rng() % 2) s.Add(static_cast<unsigned char>(c));
        NormalizeMask(mask, sets, advanced);
        const MaskMatcher matcher(mask, sets, advanced);
        for (int w = 0; w < 8; ++w) {
            std::string word;
            for (int i = rng() % 14; i > 0; --i) word += pick(wordChars);
            const bool expected = ReferenceMatch(mask, 0, word, sets, advanced);
            matches += expected;
            ASSERT_EQ(MatchWord(mask, word, sets, advanced), expected)
                << "[" << mask << "] [" << word << "] advanced " << advanced;
            ASSERT_EQ(matcher.Matches(word), expected) << "[" << mask << "] [" << word << "]";
        }
    }
    EXPECT_GT(matches, 10000);  // the random cases exercise both outcomes
}

TEST(MatchWord, ManyStarsOnALongWord) {
    LetterSets none{};
    const std::string word = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
    EXPECT_TRUE(MatchWord("*A*B*C*D*E*F*G*H*I*J*K*L*M*N*", word, none, false));
    // The mask asks for 15 letters and the word has 30, so the length check cannot settle it. Z
    // fits at place 26, but no Q follows.
    EXPECT_FALSE(MatchWord("*A*B*C*D*E*F*G*H*I*J*K*L*M*Z*Q*", word, none, false));
    EXPECT_TRUE(MaskMatcher("*Z*A*B*C*D*", none, false).Matches(word));
    // After the Z only "ABCD" is left, which the mask above uses up exactly; the added E finds no
    // letter.
    EXPECT_FALSE(MaskMatcher("*Z*A*B*C*D*E*", none, false).Matches(word));
}

TEST(MaskMatcher, MasksLongerThanAWord) {
    LetterSets none{};
    // The mask needs at least 70 letters and has positions far beyond the 31 that own a set. With
    // 75 letters the star takes the last five; 69 letters fail on length alone.
    std::string mask = std::string(70, '?') + "*";
    EXPECT_TRUE(MaskMatcher(mask, none, false).Matches(std::string(75, 'A')));
    EXPECT_FALSE(MaskMatcher(mask, none, false).Matches(std::string(69, 'A')));
}
