#include "solver/engine/SynonymLookup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Paths.h"
#include "platform/testsupport/TempPrefix.h"
#include "solver/engine/DictionaryWriter.h"
#include "solver/engine/SearchRun.h"

using namespace engine;

namespace {

// Memo lines joined as the window's text.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The double click a user makes on the character at position: the blank-delimited
// word the window selects, handed to the handler.
TextSelection ClickAt(const std::string& text, size_t position) {
    return DoubleClickSelection(text, static_cast<int>(position));
}

TEST(SynonymLookup, DoubleClickSelectsTheBlankDelimitedWord) {
    const std::string text = "** HUND **\n\nTO ORD (s)\r\nABC   \tDEF (s)";
    struct Case {
        size_t position;
        TextSelection expected;
    } cases[] = {
        {0, {0, 2}},    // "**"
        {4, {3, 4}},    // HUND, from its middle
        {10, {10, 0}},  // the line break
        {11, {11, 0}},  // the empty line
        {12, {12, 2}},  // TO
        {16, {15, 3}},  // ORD
        {19, {19, 3}},  // (s)
        {22, {22, 0}},  // CR
        {24, {24, 3}},  // ABC up to the blank
        {28, {28, 0}},  // padding blank
        {30, {30, 0}},  // the TAB
        {31, {31, 3}},  // DEF after the TAB
        {36, {35, 3}},  // the last (s) up to the end of the text
        {38, {38, 0}},  // the end of the text
        {99, {38, 0}},  // past it
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClickAt(text, c.position), c.expected)
            << c.position << " '" << text.substr(c.position, 1) << "'";
    EXPECT_EQ(DoubleClickSelection(text, -3), (TextSelection{0, 0}));
}

TEST(SynonymLookup, TheWordOfASelection) {
    const std::string text = "ALFA (s)   \tTO ORD (s)\nSOL\n (s)\n\t(s)";
    auto wordAt = [&](const std::string& selected, int occurrence = 1,
                      int maxChars = kResultMemoSelection) {
        size_t at = std::string::npos;
        for (int i = 0; i < occurrence; ++i) at = text.find(selected, at + 1);
        return DoubleClickWord(text, static_cast<int>(at), static_cast<int>(selected.size()),
                               maxChars);
    };
    EXPECT_EQ(wordAt("ALFA"), "ALFA");
    EXPECT_EQ(wordAt("(s)", 1), "ALFA");    // column 1: back to the line's start
    EXPECT_EQ(wordAt("(s)", 2), "TO ORD");  // column 2: back to the TAB
    EXPECT_EQ(wordAt("ORD"), "ORD");        // one part of a word of several parts
    EXPECT_EQ(wordAt(" (s) ", 1), "ALFA");  // a selection with its blanks is trimmed
    EXPECT_EQ(wordAt("(s)", 3), "");        // a marker alone on its line
    EXPECT_EQ(wordAt("(s)", 4), "");        // right after a TAB
    EXPECT_EQ(wordAt("SOL"), "SOL");

    // At most 39 (result memos) or 99 (Memo1) characters are taken.
    const std::string long1(120, 'X');
    EXPECT_EQ(DoubleClickWord(long1, 0, 120, kResultMemoSelection), std::string(39, 'X'));
    EXPECT_EQ(DoubleClickWord(long1, 0, 120, kSynonymMemoSelection), std::string(99, 'X'));
    // Nothing selected, or a selection outside the text.
    EXPECT_EQ(DoubleClickWord(text, 3, 0, 39), "");
    EXPECT_EQ(DoubleClickWord(text, -1, 4, 39), "");
    EXPECT_EQ(DoubleClickWord(text, 500, 4, 39), "");
    EXPECT_EQ(DoubleClickWord(text, static_cast<int>(text.size()) - 2, 50, 39), "s)");
}

TEST(SynonymLookup, FindSynonymWordFindsTheFirstOccurrenceWithoutRegardToCase) {
    WordLinkList list;
    AddSynonymWord(list, "HEST", 10);
    AddSynonymWord(list, "hest", 20);
    AddSynonymWord(list, "HEST", 30);
    AddSynonymWord(list,
                   "\xC6"
                   "BLE",
                   40);
    ASSERT_EQ(list.Count(), 4);
    for (const char* word : {"HEST", "hest", "Hest"}) {
        const int index = FindSynonymWord(list, word);
        ASSERT_GE(index, 0) << word;
        EXPECT_EQ(list.Objects(index)->SynonymLink, 10) << word;
    }
    EXPECT_EQ(list.Objects(FindSynonymWord(list,
                                           "\xE6"
                                           "ble"))
                  ->SynonymLink,
              40);  // ANSI upper case
    EXPECT_EQ(FindSynonymWord(list, "HES"), -1);
    EXPECT_EQ(FindSynonymWord(list, ""), -1);

    // Only the marked texts held: up to four marks are tried, a fifth is not.
    WordLinkList marked;
    marked.Add("KO\xA4\xA4\xA4\xA4", 50);
    marked.Add("SO\xA4\xA4\xA4\xA4\xA4", 60);
    const int ko = FindSynonymWord(marked, "ko");
    ASSERT_GE(ko, 0);
    EXPECT_EQ(marked.Objects(ko)->SynonymLink, 50);
    EXPECT_EQ(FindSynonymWord(marked, "SO"), -1);
}

std::vector<engine::Synonym> Filler(int count) {
    std::vector<engine::Synonym> out;
    for (int i = 1; i <= count; ++i) {
        std::string text = "S" + std::string(1, static_cast<char>('A' + i / 26 % 26)) +
                           static_cast<char>('A' + i % 26) + std::to_string(i);
        out.push_back(i % 3 == 0 ? engine::Synonym(text, "HUND") : engine::Synonym(text));
    }
    return out;
}

// Words starting with H, each (but HAT) the head of a group of its own; a search
// for H* lays them out in two columns.
struct LookupFixture {
    LookupFixture() {
        const std::vector<std::string> heads = {"HUND", "HEST", "HANE",  "HARE",  "HAVRE",
                                                "HULE", "HELT", "HJEM",  "HYLDE", "HAVN",
                                                "HOLM", "HOSE", "HA HA", "HVALP"};
        for (const auto& h : heads) {
            if (h == "HUND")
                th.groups.push_back(
                    {h, {"HEST", "VOVSE", "HA HA", engine::Synonym("hest", "HANE"), "K\xD8TER"}});
            else
                th.groups.push_back({h, {"X" + h}});
        }
        th.groups.push_back({"BIG", Filler(250)});
        std::vector<std::string> words = heads;
        words.push_back("HAT");
        words.push_back("BIG");
        const std::string dir = prefix.Scratch() + "/dict";
        result = engine::CompileToDir({}, words, th, dir);
        const std::string folder =
            platform::IncludeTrailingBackslash(*platform::HostToWindows(dir));
        EXPECT_EQ(dictionary.Open("test", "tests1", "tests2", 9, folder, folder),
                  Dictionary::OpenResult::Ok);
    }

    // A search for mask into the tab's memo and word links, as the window runs it.
    std::string Search(const std::string& mask) {
        SearchOptions options;
        options.wordLimit = 20;
        options.measure = [](std::string_view s) { return static_cast<int>(s.size()) * 8; };
        options.memoWidth = 800;
        tabWordLinks.Clear();
        ExecuteSearch(dictionary, PrepareSearch(mask, {}, false), options, tabWordLinks, memo);
        return Join(memo.lines);
    }

    // A double click on the occurrence of needle that ends with mark (e.g. "HUND (s)"
    // clicked on "(s)" or on "HUND") in a result memo or in Memo1.
    bool ClickResult(const std::string& text, const std::string& needle, size_t offsetInNeedle) {
        const size_t at = text.find(needle);
        EXPECT_NE(at, std::string::npos) << needle;
        if (at == std::string::npos) return false;
        const TextSelection s = ClickAt(text, at + offsetInNeedle);
        return MemoDblClick(pager, tabWordLinks, text, s.start, s.length);
    }
    bool ClickMemo1(size_t line, size_t column) {
        const std::string text = pager.MemoText();
        size_t at = 0;
        for (size_t i = 0; i < line; ++i) at = text.find('\n', at) + 1;
        const TextSelection s = ClickAt(text, at + column);
        return Memo1DblClick(pager, text, s.start, s.length);
    }

    testsupport::TempPrefix prefix;
    engine::Thesaurus th;
    engine::CompileResult result;
    Dictionary dictionary;
    SynonymPager pager{dictionary};
    WordLinkList tabWordLinks;
    LinesSink memo;
};

TEST(SynonymLookup, DoubleClicksInAResultMemo) {
    LookupFixture f;
    const std::string text = f.Search("H*");
    // Two columns: word, padding, three blanks, TAB, word.
    ASSERT_NE(text.find("   \t"), std::string::npos) << text;

    // Column 1: the word itself and its "(s)".
    EXPECT_TRUE(f.ClickResult(text, "HUND (s)", 1));
    EXPECT_EQ(f.pager.Lines().at(0), "** HUND **");
    EXPECT_TRUE(f.ClickResult(text, "HANE (s)", 6));
    EXPECT_EQ(f.pager.Lines().at(0), "** HANE **");

    // Column 2: the last word of a line that has a TAB, clicked on its "(s)".
    const std::string line =
        *std::find_if(f.memo.lines.rbegin(), f.memo.lines.rend(),
                      [](const std::string& l) { return l.find('\t') != std::string::npos; });
    const std::string second = line.substr(line.rfind('\t') + 1);
    ASSERT_EQ(second.substr(second.size() - 4), " (s)") << line;
    const std::string word = second.substr(0, second.size() - 4);
    EXPECT_TRUE(f.ClickResult(text, "\t" + second, second.size() - 1));
    EXPECT_EQ(f.pager.Lines().at(0), "** " + word + " **");
    EXPECT_EQ(f.pager.SynonymGroupOffset, f.result.GroupOffset(word));

    // A word of several parts: only its "(s)" leads to the group.
    const uint64_t revision = f.pager.PageRevision();
    EXPECT_FALSE(f.ClickResult(text, "HA HA (s)", 0));
    EXPECT_FALSE(f.ClickResult(text, "HA HA (s)", 3));
    EXPECT_EQ(f.pager.PageRevision(), revision);
    EXPECT_TRUE(f.ClickResult(text, "HA HA (s)", 7));
    EXPECT_EQ(f.pager.Lines().at(0), "** HA HA **");

    // Words without synonyms, padding blanks and the TAB do nothing.
    const uint64_t after = f.pager.PageRevision();
    EXPECT_FALSE(f.ClickResult(text, "HAT", 1));
    EXPECT_FALSE(f.ClickResult(text, "   \t", 1));
    EXPECT_FALSE(f.ClickResult(text, "   \t", 3));
    EXPECT_EQ(f.pager.PageRevision(), after);

    // After another search on another tab, a click looks up that tab's own words.
    WordLinkList otherTab;
    EXPECT_EQ(MemoDblClickLink(otherTab, "HUND (s)", 5, 3), -1);
    EXPECT_EQ(MemoDblClickLink(f.tabWordLinks, "HUND (s)", 5, 3), f.result.GroupOffset("HUND"));
}

TEST(SynonymLookup, DoubleClicksInTheSynonymMemo) {
    LookupFixture f;
    ASSERT_TRUE(f.pager.ShowSynonyms(f.result.GroupOffset("HUND"), true));
    ASSERT_EQ(f.pager.Lines(), (std::vector<std::string>{"** HUND **", "", "HEST (s)", "VOVSE",
                                                         "HA HA (s)", "hest (s)", "K\xD8TER"}));
    const uint64_t start = f.pager.PageRevision();
    // The heading, the empty line and synonyms without a group do nothing.
    for (const auto& [line, column] :
         std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 4}, {1, 0}, {3, 1}, {6, 2}})
        EXPECT_FALSE(f.ClickMemo1(line, column)) << line << ":" << column;
    EXPECT_FALSE(f.ClickMemo1(4, 0));  // "HA" of "HA HA"
    EXPECT_EQ(f.pager.PageRevision(), start);

    // The second "hest" leads to the group of the first one, from its word or "(s)".
    ASSERT_TRUE(f.ClickMemo1(5, 6));
    EXPECT_EQ(f.pager.Lines().at(0), "** HEST **");
    ASSERT_TRUE(f.pager.ShowSynonyms(f.result.GroupOffset("HUND"), true));
    ASSERT_TRUE(f.ClickMemo1(5, 1));
    EXPECT_EQ(f.pager.Lines().at(0), "** HEST **");

    // A word of several parts through its "(s)".
    ASSERT_TRUE(f.pager.ShowSynonyms(f.result.GroupOffset("HUND"), true));
    ASSERT_TRUE(f.ClickMemo1(4, 7));
    EXPECT_EQ(f.pager.Lines().at(0), "** HA HA **");

    // From a later page, a synonym's own group opens at its first page.
    ASSERT_TRUE(f.pager.ShowSynonyms(f.result.GroupOffset("BIG"), true));
    ASSERT_TRUE(f.pager.sbNextClick());
    ASSERT_TRUE(f.pager.Buttons().sbFirst);
    ASSERT_EQ(f.pager.Lines().at(2),
              f.th.groups.back().synonyms[200].text + " (s)");  // synonym 201
    ASSERT_TRUE(f.ClickMemo1(2, 1));
    EXPECT_EQ(f.pager.Lines().at(0), "** HUND **");
    EXPECT_FALSE(f.pager.Buttons().sbFirst);
    EXPECT_FALSE(f.pager.Buttons().sbPrev);
    EXPECT_TRUE(f.pager.Buttons().sbSort);
}

TEST(SynonymLookup, ListSynonymsForTheCommandLine) {
    LookupFixture f;
    SynonymListing listing = ListSynonyms(f.dictionary, " hund ", false);
    EXPECT_EQ(listing.status, SynonymListingStatus::Listed);
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"** HUND **", "", "HEST (s)", "VOVSE",
                                                       "HA HA (s)", "hest (s)", "K\xD8TER"}));
    EXPECT_FALSE(listing.more);

    listing = ListSynonyms(f.dictionary, "HUND", true);
    // The second file's order, as mkdict collates it.
    EXPECT_EQ(listing.lines, (std::vector<std::string>{"** HUND **", "", "hest (s)", "HA HA (s)",
                                                       "HEST (s)", "K\xD8TER", "VOVSE"}));

    listing = ListSynonyms(f.dictionary, "big", false);
    EXPECT_EQ(listing.lines.size(), 202u);
    EXPECT_TRUE(listing.more);
    EXPECT_EQ(ListSynonyms(f.dictionary, "HA HA", false).lines.at(0), "** HA HA **");

    EXPECT_EQ(ListSynonyms(f.dictionary, "HAT", false).status, SynonymListingStatus::NoSynonyms);
    for (const char* unknown : {"HUNDE", "HUN", "XYZ", "", "1"})
        EXPECT_EQ(ListSynonyms(f.dictionary, unknown, false).status,
                  SynonymListingStatus::UnknownWord)
            << unknown;
}

}  // namespace
