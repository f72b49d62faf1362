#include "solver/engine/ListedWords.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "solver/engine/WordLinks.h"

namespace {

engine::TLetterList Alphabet(const char* letters) {
    engine::TLetterList list;
    for (const char* p = letters; *p; ++p) list.AddLetter(static_cast<unsigned char>(*p));
    return list;
}

// Replays a search's calls on both: the word links as the window keeps them, and
// the light set, which must answer alike at every step.
void ExpectSameAnswers(const engine::TLetterList& alphabet, const std::vector<std::string>& words) {
    engine::WordLinkList links;
    engine::ListedWords listed(alphabet);
    for (size_t i = 0; i < words.size(); ++i) {
        const bool inLinks = links.Contains(words[i]);
        ASSERT_EQ(listed.Contains(words[i]), inLinks) << "word " << i << " '" << words[i] << "'";
        if (!inLinks) {
            links.Insert(words[i], 0);
            listed.Insert(words[i]);
        }
    }
}

TEST(ListedWordsTest, AnswersAsTheWordLinksDoInAnyOrder) {
    const engine::TLetterList alphabet = Alphabet("ABCDE\xC6\xD8\xC5");
    // In the files' order (Danish letters after Z, not by byte); the same words
    // again in another case; out of order; and a word of another length between.
    ExpectSameAnswers(alphabet, {"ABE", "ADE", "B\xC6R", "B\xD8R", "B\xC5L", "ABE", "abe", "b\xe6r",
                                 "AA", "DAB", "ACE", "ABE", "ACE", "aa", "AB", "ACE"});
    // Blanks and other characters sort before the letters.
    ExpectSameAnswers(alphabet, {"A B", "A-B", "AAB", "A B", "a-b"});
    // Damaged files: words above thirty letters.
    const std::string longWord(40, 'C');
    ExpectSameAnswers(alphabet, {longWord, "C", longWord, std::string(40, 'c')});
}

TEST(ListedWordsTest, RandomSequencesAgreeWithTheWordLinks) {
    const engine::TLetterList alphabet = Alphabet("ABC\xC4");
    const std::string pool = "ABCab\xC4\xE4 ";
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> words;
        // Mostly sorted runs (as a search reads them), sometimes shuffled.
        const bool shuffled = round % 3 == 0;
        std::string last;
        for (int i = 0; i < 300; ++i) {
            std::string w(1 + random() % 4, 'A');
            for (char& c : w) c = pool[random() % pool.size()];
            words.push_back(w);
        }
        if (!shuffled) std::sort(words.begin(), words.end());
        ExpectSameAnswers(alphabet, words);
    }
}

// Seen as a search calls it, marked or not, against the word links' rule: a word
// is listed again unless an earlier marked word equals it in any case. The words
// arrive in rising order for a while (the short way), then not.
TEST(ListedWordsTest, SeenAnswersAsTheDuplicatesRuleForMarkedAndUnmarkedWords) {
    const engine::TLetterList alphabet = Alphabet("ABC\xC4\xC6");
    const std::string pool = "ABCab\xC4\xE4\xC6\xE6 ";
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> words;
        for (int i = 0; i < 200; ++i) {
            std::string w(1 + random() % 3, 'A');
            for (char& c : w) c = pool[random() % (round % 2 ? 3 : pool.size())];
            words.push_back(w);
        }
        // Rising for a stretch, with repeats, then in any order.
        std::sort(words.begin(), words.begin() + static_cast<long>(random() % words.size()));
        engine::WordLinkList links;
        engine::ListedWords listed(alphabet);
        for (size_t i = 0; i < words.size(); ++i) {
            const bool marked = random() % 3 == 0;
            const bool inLinks = links.Contains(words[i]);
            ASSERT_EQ(listed.Seen(words[i], marked), inLinks)
                << "round " << round << " word " << i << " '" << words[i] << "'";
            if (!inLinks && marked) links.Insert(words[i], 0);
        }
    }
}

TEST(ListedWordsTest, ManyWordsOfOneLengthSpanChunks) {
    const engine::TLetterList alphabet = Alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    std::vector<std::string> words;
    for (int i = 0; i < 26 * 26 * 26; ++i)
        words.push_back({static_cast<char>('A' + i / 676), static_cast<char>('A' + i / 26 % 26),
                         static_cast<char>('A' + i % 26)});
    std::vector<std::string> replay = words;
    replay.insert(replay.end(), words.begin(), words.begin() + 2000);
    ExpectSameAnswers(alphabet, replay);
}

}  // namespace
