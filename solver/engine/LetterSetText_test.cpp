/*
 * Checks that the text form of a letter set and the parser for it agree. Two small builders turn
 * byte strings into alphabets and sets, fixed examples pin the text in each direction, and a
 * random round trip feeds descriptions back to the parser. Letters above 0x7F are written as byte
 * escapes, so the expected strings do not depend on the encoding of the source.
 */
#include "solver/engine/LetterSetText.h"

#include <gtest/gtest.h>

#include <random>

using engine::DescribeLetters;
using engine::DescribeLetterSet;
using engine::LetterSet;
using engine::ParseDescription;
using engine::TLetterList;

namespace {

TLetterList Alphabet(std::string_view letters) {
    TLetterList list;
    for (char c : letters) list.AddLetter(static_cast<unsigned char>(c));
    return list;
}

LetterSet SetOf(std::string_view letters) {
    LetterSet set;
    for (char c : letters) set.Add(static_cast<unsigned char>(c));
    return set;
}

const char kEnglish[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kDanish[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5";

}  // namespace

TEST(LetterSetText, Describes) {
    EXPECT_EQ(DescribeLetterSet(SetOf("ABCE")), "A-C, E");
    // Two neighbouring codes already make a run, so the text is not "A, B".
    EXPECT_EQ(DescribeLetterSet(SetOf("AB")), "A-B");
    EXPECT_EQ(DescribeLetterSet(SetOf(" A")), "' ', A");
    EXPECT_EQ(DescribeLetterSet(SetOf("")), "");
    EXPECT_EQ(DescribeLetterSet(SetOf("AEIOUY")), "A, E, I, O, U, Y");
    EXPECT_EQ(DescribeLetterSet(SetOf("XYZ")), "X-Z");
    // Codes below the blank are never described.
    EXPECT_EQ(DescribeLetterSet(SetOf("\x01\x02Q")), "Q");
    // Grid order versus code order: the Danish letters.
    EXPECT_EQ(DescribeLetters("\xC6\xD8\xC5"), "\xC6, \xD8, \xC5");
    // In code order 0xC5 comes first and 0xC6 is one more, so the two form a run and 0xD8 stands
    // alone. In the grid order above, no code is one more than the one before it.
    EXPECT_EQ(DescribeLetterSet(SetOf("\xC6\xD8\xC5")), "\xC5-\xC6, \xD8");
    EXPECT_EQ(DescribeLetters("ABCE"), "A-C, E");
}

TEST(LetterSetText, Parses) {
    const TLetterList english = Alphabet(kEnglish);
    const TLetterList danish = Alphabet(kDanish);
    EXPECT_EQ(ParseDescription("A-C, E", english), SetOf("ABCE"));
    EXPECT_EQ(ParseDescription("AEIOU", english), SetOf("AEIOU"));
    EXPECT_EQ(ParseDescription("\xC6, \xD8, \xC5", danish),
              ParseDescription("\xC5-\xC6, \xD8", danish));
    EXPECT_EQ(ParseDescription("\xC6, \xD8, \xC5", danish), SetOf("\xC6\xD8\xC5"));
    // Letters the alphabet lacks are lost, except inside a range.
    EXPECT_EQ(ParseDescription("A, \xC6", english), SetOf("A"));
    LetterSet range = SetOf("Y");
    // Covers all 110 codes from 0x59 to 0xC6, so the expected set also holds Z, the lower-case
    // letters and other bytes that the English alphabet lacks.
    range.AddRange('Y', 0xC6);
    EXPECT_EQ(ParseDescription("Y-\xC6", english), range);
    // A range going down adds nothing but its ends.
    EXPECT_EQ(ParseDescription("C-A", english), SetOf("AC"));
    // The blank counts only when quoted and when the alphabet has it.
    EXPECT_EQ(ParseDescription("' ', A", Alphabet(" ABC")), SetOf(" A"));
    EXPECT_EQ(ParseDescription("' ', A", english), SetOf("A"));
    EXPECT_EQ(ParseDescription("A, B", Alphabet(" ABC")), SetOf("AB"));
    EXPECT_EQ(ParseDescription("", english), LetterSet{});
}

TEST(LetterSetText, HyphenInTheAlphabetStaysARangeSign) {
    const TLetterList withHyphen = Alphabet("ABCDE-.");
    EXPECT_EQ(ParseDescription("A-C", withHyphen), SetOf("ABC"));
    EXPECT_EQ(ParseDescription("-, A", withHyphen), SetOf("-A"));
    EXPECT_EQ(ParseDescription("A, -", withHyphen), SetOf("-A"));
    // The codes of '-' (45) and '.' (46) follow one another, so this is the text a run of the two
    // gets: the first hyphen is a member, the second the range sign.
    EXPECT_EQ(ParseDescription("--.", withHyphen), SetOf("-."));
}

TEST(LetterSetText, DescriptionsParseBackToTheirSets) {
    const std::string letters = std::string(kDanish) + " -.";
    const TLetterList alphabet = Alphabet(letters);
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        LetterSet set;
        std::string gridOrder;
        for (char c : letters)
            if (rng() % 3 == 0) {
                set.Add(static_cast<unsigned char>(c));
                gridOrder += c;
            }
        ASSERT_EQ(ParseDescription(DescribeLetterSet(set), alphabet), set)
            << DescribeLetterSet(set);
        // The grid order can split or join runs differently from the code order, so the two texts
        // may differ while both must name the same set.
        ASSERT_EQ(ParseDescription(DescribeLetters(gridOrder), alphabet), set)
            << DescribeLetters(gridOrder);
    }
}
