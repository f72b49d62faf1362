/*
 * Tests three separate parts of the engine: the word-link list, the choice of result tab and the
 * message texts by language code. The list tests move from a handful of fixed words, through
 * random operations mirrored in a std::map, to a load large enough to cross its storage limits.
 * Each test builds its own objects, so they share no state and can run in any order. Accented
 * letters are written as hex escapes, which fixes their Windows-1252 bytes whatever the encoding
 * of the source.
 */
#include "solver/engine/WordLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/Text.h"
#include "solver/engine/ResultTabs.h"
#include "solver/engine/SearchTexts.h"

using engine::WordLinkList;

TEST(WordLinkList, SortedCaseInsensitiveAndRefusesDuplicates) {
    WordLinkList links;
    EXPECT_GE(links.Add("PEAR", 30), 0);
    EXPECT_GE(links.Add("apple", 10), 0);
    EXPECT_GE(links.Add("\xC6LE", 50), 0);  // Æ sorts after the plain letters
    EXPECT_GE(links.Add("Mango", 20), 0);
    EXPECT_EQ(links.Add("APPLE", 99), -1);   // the same word in other case
    EXPECT_EQ(links.Add("\xE6le", 99), -1);  // æ is Æ without regard to case
    ASSERT_EQ(links.Count(), 4);
    // Strings gives back the spelling that was added, not the upper-case key the list sorts by.
    EXPECT_EQ(links.Strings(0), "apple");
    EXPECT_EQ(links.Strings(1), "Mango");
    EXPECT_EQ(links.Strings(2), "PEAR");
    EXPECT_EQ(links.Strings(3), "\xC6LE");
    EXPECT_EQ(links.ObjectOf("Apple")->SynonymLink, 10);  // the first link stays
    EXPECT_EQ(links.IndexOf("pear"), 2);
    EXPECT_EQ(links.IndexOf("PLUM"), -1);
    EXPECT_EQ(links.ObjectOf("PLUM"), nullptr);
    int index = -1;
    // BANANA falls between apple at 0 and Mango at 1, so a failed search must still set index,
    // here to 1.
    EXPECT_FALSE(links.Find("BANANA", index));
    EXPECT_EQ(index, 1);  // where it would go
    links.Delete(0);
    EXPECT_FALSE(links.Contains("APPLE"));
    links.Clear();
    EXPECT_EQ(links.Count(), 0);
}

// Words added in bulk (as a search adds them) and one by one, deleted and looked
// up in any order keep the sorted order of a plain sorted list, the first link of
// each word, and refuse every case variant of a word present.
TEST(WordLinkList, BulkAndSingleAddsAgreeWithASortedMap) {
    // The fixed seed makes each run draw the same sequence, so a failure can be repeated.
    std::mt19937 rng(7);
    // These nine characters fold to five upper-case ones: A, B, C, Æ and É. Words of one to four
    // letters therefore have at most 5 + 25 + 125 + 625 = 780 keys, and 3000 steps meet many
    // duplicates and case variants.
    const std::string letters = "abcAB\xE6\xC6\xE9\xC9";
    auto randomWord = [&] {
        std::string w;
        for (int i = 1 + static_cast<int>(rng() % 4); i > 0; --i)
            w += letters[rng() % letters.size()];
        return w;
    };
    WordLinkList links;
    // std::string compares its bytes as unsigned values, so the map puts Æ (C6) and É (C9) after
    // the plain letters, the order the list must produce.
    std::map<std::string, std::pair<std::string, int32_t>> expected;  // key -> word, link
    for (int step = 0; step < 3000; ++step) {
        const std::string w = randomWord();
        const std::string key = platform::AnsiUpperCase(w);
        // Taken before the switch, because the cases below change the map.
        const bool fresh = !expected.count(key);
        switch (rng() % 6) {
            case 0:
            case 1:
            case 2:
                EXPECT_EQ(links.Insert(w, step), fresh) << w;
                if (fresh) expected[key] = {w, step};
                break;
            case 3: {
                const int index = links.Add(w, step);
                if (fresh) {
                    expected[key] = {w, step};
                    // The distance is measured after the word has entered the map, so it is the
                    // place the word has just taken, which Add must report.
                    EXPECT_EQ(index, std::distance(expected.begin(), expected.find(key)));
                } else {
                    EXPECT_EQ(index, -1);
                }
                break;
            }
            case 4:
                // Only a word that is present is deleted, so IndexOf cannot give -1 here. The
                // extra one-in-four draw keeps deletions rarer than additions and lets the list
                // grow.
                if (!fresh && rng() % 4 == 0) {
                    links.Delete(links.IndexOf(w));
                    expected.erase(key);
                }
                break;
            default: {
                const engine::TStrObj* object = links.ObjectOf(w);
                // A mismatch stops the test here; otherwise expected[key] below could quietly
                // create an entry for a word that was never added.
                ASSERT_EQ(object != nullptr, !fresh) << w;
                if (object) {
                    EXPECT_EQ(object->SynonymLink, expected[key].second);
                }
                EXPECT_EQ(links.Contains(w), !fresh);
            }
        }
    }
    ASSERT_EQ(links.Count(), static_cast<int>(expected.size()));
    int i = 0;
    for (const auto& [key, entry] : expected) {
        EXPECT_EQ(links.Strings(i), entry.first);
        EXPECT_EQ(links.Objects(i)->SynonymLink, entry.second);
        ++i;
    }
}

// Enough words to fill the small first text block and a large one to the byte
// (eight letters each), then an empty word, then words that no longer fit a
// small table's filter: each is found and keeps its place.
TEST(WordLinkList, WordsAcrossTextBlocksAndFilterSizes) {
    WordLinkList links;
    std::vector<std::string> words;
    // Writes i in base 26 with A as zero, padded to eight letters: 0 gives AAAAAAAA and 27 gives
    // AAAAAABB. Rising numbers thus give rising keys, even when the first letter is made lower
    // case.
    auto word = [](int i, bool lower) {
        std::string w(8, 'A');
        for (int j = 7; j >= 0; --j, i /= 26)
            w[static_cast<size_t>(j)] = static_cast<char>('A' + i % 26);
        if (lower) w[0] = static_cast<char>(w[0] + 32);
        return w;
    };
    // 512 words of 8 bytes are 4096 bytes, the first block; 8192 more are 65536, one large block.
    // All are upper case, so each is its own key and is stored once.
    for (int i = 0; i < 512 + 8192; ++i) words.push_back(word(i, false));
    words.emplace_back();
    // Every third number gets a lower-case first letter, so its spelling differs from its key and
    // both must be stored.
    for (int i = 512 + 8192; i < 60000; ++i) words.push_back(word(i, i % 3 == 0));
    // The link is the place in words, which runs one ahead of the word's number after the empty
    // word.
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_TRUE(links.Insert(words[i], static_cast<int32_t>(i))) << i;
    ASSERT_EQ(links.Count(), static_cast<int>(words.size()));
    for (size_t i = 0; i < words.size(); i += 7) {
        ASSERT_NE(links.ObjectOf(words[i]), nullptr) << i;
        EXPECT_EQ(links.ObjectOf(words[i])->SynonymLink, static_cast<int32_t>(i));
        // The upper-case form has the same key, so it must be refused even for words added with a
        // lower-case letter.
        EXPECT_FALSE(links.Insert(platform::AnsiUpperCase(words[i]), -1)) << i;
    }
    EXPECT_EQ(links.Strings(0), "");
    EXPECT_EQ(links.Strings(1), "AAAAAAAA");
    // The last number, 59999, gives AAAADKTR, the highest key of all.
    EXPECT_EQ(links.Strings(links.Count() - 1), words.back());
    EXPECT_FALSE(links.Contains("ZZZZZZZZ"));
}

TEST(ResultTabs, RingOfSeven) {
    engine::ResultTabs tabs;
    std::vector<int> chosen;
    std::vector<bool> opened;
    bool firstCaptionEmpty = true;
    for (int search = 0; search < 16; ++search) {
        // Only the first search passes true, as when the first tab has no caption yet.
        auto choice = tabs.ChooseTab(firstCaptionEmpty);
        firstCaptionEmpty = false;
        chosen.push_back(choice.tab);
        opened.push_back(choice.opened);
    }
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1}));
    // The first search takes tab 0 without opening it, the next six each open one, and from the
    // eighth on the tabs are reused in turn.
    EXPECT_EQ(opened, (std::vector<bool>{false, true, true, true, true, true, true, false, false,
                                         false, false, false, false, false, false, false}));
    EXPECT_EQ(tabs.TabsInUse, 7);
}

TEST(SearchTexts, ByLanguageInWindows1252) {
    EXPECT_EQ(engine::SearchEndTextsFor(9).TextMoreWords, "More words were found...");
    EXPECT_EQ(engine::SearchEndTextsFor(29).TextNoWords, "Sorry - No words were found...");
    EXPECT_EQ(engine::SearchEndTextsFor(6).TextNoWords, "Desv\xE6rre - Ingen ord blev fundet...");
    EXPECT_EQ(engine::SearchEndTextsFor(7).TextMoreWords, "Mehrere W\xF6rter wurden gefunden...");
    EXPECT_EQ(engine::SearchEndTextsFor(7).TextAborted, "Search aborted by user...");
    EXPECT_EQ(engine::SearchEndTextsFor(10).TextAborted, "Cancelar por el usador...");
    EXPECT_EQ(engine::EscapeHint(7), "Press <escape> to stop the search...");
    EXPECT_EQ(engine::EscapeHint(10), "Teclear <escape> para cancelar la b\xFAsqueda...");
    EXPECT_EQ(engine::InternalErrorText(10),
              "An internal error has occured. Quit the program and start over again.");
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows, and the e of the next part is one.
    EXPECT_EQ(engine::InternalErrorText(6),
              "Der er opst\xE5"
              "et en intern fejl. Luk programmet helt ned og start forfra.");
}

// Every end text, escape hint and internal-error text, byte for byte, for the four
// language branches (29 stands for any other code).
TEST(SearchTexts, EveryTextOfEveryLanguage) {
    struct Row {
        int language;
        const char *more, *none, *aborted, *hint, *internal;
    } rows[] = {
        {6, "Der findes flere ord...", "Desv\xE6rre - Ingen ord blev fundet...",
         "S\xF8gningen blev abrudt i utide...", "Tryk <escape> for at afbryde s\xF8gningen...",
         "Der er opst\xE5"
         "et en intern fejl. Luk programmet helt ned og start forfra."},
        {7, "Mehrere W\xF6rter wurden gefunden...", "Bedaure - Keine W\xF6rter wurden gefunden.",
         "Search aborted by user...", "Press <escape> to stop the search...",
         "Ein interner Fehler hat sich ergeben. Abbrechen und wieder vorn vorne anfangen."},
        {10, "Existen m\xE1s palabras...", "Lo siento. No existe ninguna palabra...",
         "Cancelar por el usador...", "Teclear <escape> para cancelar la b\xFAsqueda...",
         "An internal error has occured. Quit the program and start over again."},
        {9, "More words were found...", "Sorry - No words were found...",
         "Search aborted by user...", "Press <escape> to stop the search...",
         "An internal error has occured. Quit the program and start over again."},
        {29, "More words were found...", "Sorry - No words were found...",
         "Search aborted by user...", "Press <escape> to stop the search...",
         "An internal error has occured. Quit the program and start over again."},
    };
    // The language code is added to each message, since a failed comparison alone would not tell
    // which row it came from.
    for (const Row& r : rows) {
        const engine::SearchEndTexts texts = engine::SearchEndTextsFor(r.language);
        EXPECT_EQ(texts.TextMoreWords, r.more) << r.language;
        EXPECT_EQ(texts.TextNoWords, r.none) << r.language;
        EXPECT_EQ(texts.TextAborted, r.aborted) << r.language;
        EXPECT_EQ(engine::EscapeHint(r.language), r.hint) << r.language;
        EXPECT_EQ(engine::InternalErrorText(r.language), r.internal) << r.language;
    }
}
