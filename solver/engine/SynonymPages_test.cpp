#include "solver/engine/SynonymPages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Paths.h"
#include "platform/testsupport/TempPrefix.h"
#include "solver/engine/DictionaryWriter.h"

using namespace engine;

namespace {

// Three letters for a number, so synonyms are made of word characters only.
std::string Code(int i) {
    std::string s(3, 'A');
    for (int k = 2; k >= 0; --k, i /= 26)
        s[static_cast<size_t>(k)] = static_cast<char>('A' + i % 26);
    return s;
}

// Synonym i (1-based) of a generated group; every tenth one leads to HUND's group.
std::string Syn(int i) { return "S" + Code(i); }
std::vector<engine::Synonym> Synonyms(int count, int length = 4) {
    std::vector<engine::Synonym> out;
    for (int i = 1; i <= count; ++i) {
        std::string text =
            length == 4 ? Syn(i) : Code(i) + std::string(static_cast<size_t>(length - 3), 'Y');
        out.push_back(i % 10 == 0 ? engine::Synonym(text, "HUND") : engine::Synonym(text));
    }
    return out;
}
std::string Line(const engine::Synonym& s) {
    return s.LinkKey() == "HUND" ? s.text + " (s)" : s.text;
}

// A dictionary written into a fresh prefix and opened by the loader.
struct Fixture {
    explicit Fixture(const engine::Thesaurus& th, std::vector<std::string> words = {})
        : thesaurus(th) {
        for (const auto& g : th.groups) words.push_back(g.head);
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        const std::string dir = prefix.Scratch() + "/dict";
        result = engine::CompileToDir({}, words, th, dir);
        const std::string folder =
            platform::IncludeTrailingBackslash(*platform::HostToWindows(dir));
        EXPECT_EQ(dictionary.Open("test", "tests1", "tests2", 9, folder, folder),
                  Dictionary::OpenResult::Ok);
    }

    // The lines a page of group g shows: heading, empty line, synonyms first..last (1-based).
    std::vector<std::string> Page(size_t g, int first, int last) const {
        const auto& group = thesaurus.groups[g];
        std::vector<std::string> lines{"** " + group.head + " **", ""};
        for (int i = first; i <= last; ++i)
            lines.push_back(Line(group.synonyms[static_cast<size_t>(i - 1)]));
        return lines;
    }
    int32_t SynonymOffset(size_t g, int i) const {
        return result.synonymOffsets[g][static_cast<size_t>(i - 1)];
    }

    testsupport::TempPrefix prefix;
    engine::Thesaurus thesaurus;
    engine::CompileResult result;
    Dictionary dictionary;
};

SynonymButtons Buttons(bool first, bool next, bool sort = true) {
    return {first, first, next, next, sort};
}

struct CountingProgress : SynonymScanProgress {
    int begins = 0, steps = 0, ends = 0;
    void Begin() override { ++begins; }
    void Step() override { ++steps; }
    void End() override { ++ends; }
};

engine::Thesaurus BigGroupThesaurus(int count, bool last) {
    engine::Thesaurus th;
    th.groups.push_back({"HUND", {"VOVSE", "K\xD8TER"}});
    th.groups.push_back({"BIG", Synonyms(count)});
    if (!last) th.groups.push_back({"ZZZ", {"ZA", "ZB"}});
    return th;
}

TEST(SynonymPages, SmallGroupShowsOnOnePageWithMarkedAndUnmarkedSynonyms) {
    Fixture f(BigGroupThesaurus(150, false));
    SynonymPager pager(f.dictionary);
    ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("BIG"), true));
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 150));
    EXPECT_EQ(pager.Buttons(), Buttons(false, false));
    EXPECT_EQ(pager.SynonymGroupOffset, f.result.GroupOffset("BIG"));
    // Just after the last entry read: the next group's head.
    EXPECT_EQ(pager.SynonymNextOffset, f.result.GroupOffset("ZZZ") + 8);

    // Marked synonyms carry HUND's link, unmarked ones the marker.
    ASSERT_EQ(pager.SynonymWordLinks.Count(), 150);
    EXPECT_EQ(pager.SynonymWordLinks.ObjectOf(Syn(10))->SynonymLink, f.result.GroupOffset("HUND"));
    EXPECT_EQ(pager.SynonymWordLinks.ObjectOf(Syn(11))->SynonymLink, kNoSynonymMarker);
    EXPECT_EQ(pager.Lines()[11], Syn(10) + " (s)");
    EXPECT_EQ(pager.Lines()[12], Syn(11));
}

TEST(SynonymPages, LongGroupPagesForwardToTheEndAndBackToTheFirstPage) {
    Fixture f(BigGroupThesaurus(450, false));
    SynonymPager pager(f.dictionary);
    const int32_t big = f.result.GroupOffset("BIG");
    ASSERT_TRUE(pager.ShowSynonyms(big, true));
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 200));
    EXPECT_EQ(pager.Buttons(), Buttons(false, true));
    EXPECT_EQ(pager.SynonymNextOffset, f.SynonymOffset(1, 201));

    uint64_t revision = pager.PageRevision();
    ASSERT_TRUE(pager.sbNextClick());
    EXPECT_GT(pager.PageRevision(), revision);
    EXPECT_EQ(pager.Lines(), f.Page(1, 201, 401));  // a later page: its first entry and 200 more
    EXPECT_EQ(pager.Buttons(), Buttons(true, true));

    ASSERT_TRUE(pager.sbNextClick());
    EXPECT_EQ(pager.Lines(), f.Page(1, 402, 450));
    EXPECT_EQ(pager.Buttons(), Buttons(true, false));
    EXPECT_EQ(pager.SynonymNextOffset, f.result.GroupOffset("ZZZ") + 8);

    ASSERT_TRUE(pager.sbFirstClick());
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 200));
    EXPECT_EQ(pager.Buttons(), Buttons(false, true));

    // Previous from the second page: the bytes before its end hold fewer than 800
    // zero bytes, so the candidate lies before the head and the first page is shown.
    pager.sbNextClick();
    ASSERT_TRUE(pager.sbPrevClick());
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 200));
    EXPECT_EQ(pager.Buttons(), Buttons(false, true));
    EXPECT_EQ(pager.SynonymGroupOffset, big);
}

TEST(SynonymPages, LastPageShowsTheLast200SynonymsOrTheRest) {
    for (const bool lastGroupOfFile : {false, true}) {
        SCOPED_TRACE(lastGroupOfFile ? "last group of the file" : "a group follows");
        Fixture f(BigGroupThesaurus(450, lastGroupOfFile));
        SynonymPager pager(f.dictionary);
        ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("BIG"), true));

        CountingProgress progress;
        ASSERT_TRUE(pager.sbLastClick(&progress));
        EXPECT_EQ(pager.Lines(), f.Page(1, 251, 450));
        EXPECT_EQ(pager.Buttons(), Buttons(true, false));
        const int64_t end =
            lastGroupOfFile ? f.result.synonymFileSize : f.result.GroupOffset("ZZZ") + 8;
        EXPECT_EQ(pager.SynonymNextOffset, end);
        // 250 synonyms read, plus the next head when a group follows.
        EXPECT_EQ(progress.begins, 1);
        EXPECT_EQ(progress.steps, 25);
        EXPECT_EQ(progress.ends, 1);

        // From the second page the rest fits on the page after it.
        pager.sbFirstClick();
        pager.sbNextClick();
        ASSERT_TRUE(pager.sbLastClick());
        EXPECT_EQ(pager.Lines(), f.Page(1, 402, 450));
        EXPECT_EQ(pager.Buttons(), Buttons(true, false));
    }
}

// Zero bytes in [from, to) of the unscrambled first synonym file.
int ZeroBytes(const Fixture& f, int64_t from, int64_t to) {
    std::string bytes = testsupport::ReadHostFile(f.result.synonymPath1);
    engine::Scramble(bytes);
    return static_cast<int>(std::count(bytes.begin() + from, bytes.begin() + to, '\0'));
}

TEST(SynonymPages, PreviousGoesBackAbout800ZeroBytesAndRealignsOnAnEntry) {
    Fixture f(BigGroupThesaurus(1500, false));
    SynonymPager pager(f.dictionary);
    ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("BIG"), true));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(pager.sbNextClick());
    ASSERT_EQ(pager.Lines()[2], Syn(1005));  // pages 1-200, 201-401, ..., 1005-1205
    const int32_t end = pager.SynonymNextOffset;

    ASSERT_TRUE(pager.sbPrevClick());
    // The page starts on an entry of the group, about 800 zero bytes before the end
    // of the page that was on show, and shows its first entry and 200 more.
    const std::string first = pager.Lines().at(2).substr(0, 4);
    const int k = static_cast<int>(std::find(f.result.synonymOffsets[1].begin(),
                                             f.result.synonymOffsets[1].end(),
                                             pager.SynonymNextOffset) -
                                   f.result.synonymOffsets[1].begin()) -
                  200;  // SynonymNextOffset is the start of synonym k + 201 (1-based)
    ASSERT_EQ(first, Syn(k));
    EXPECT_LT(k, 1005);
    EXPECT_EQ(pager.Lines(), f.Page(1, k, k + 200));
    const int zeros = ZeroBytes(f, f.SynonymOffset(1, k), end);
    EXPECT_GE(zeros, 790);
    EXPECT_LT(zeros, kPrevZeroBytes);
    EXPECT_EQ(pager.Buttons(), Buttons(true, true));
}

TEST(SynonymPages, AnEntryCutOffByTheWindowEndsThePageBeforeIt) {
    // Head and synonym lengths chosen so that the 5200-byte window ends inside the
    // letters, inside the link, or exactly after an entry.
    struct Case {
        const char* head;
        int length;
        int shown;  // synonyms on the first page
    } cases[] = {{"LONG", 28, 157}, {"LONGS", 24, 178}, {"LONG", 24, 179}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.head) + " " + std::to_string(c.length));
        engine::Thesaurus th;
        th.groups.push_back({"HUND", {"VOVSE"}});
        th.groups.push_back({c.head, Synonyms(260, c.length)});
        Fixture f(th);
        SynonymPager pager(f.dictionary);
        ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset(c.head), true));
        EXPECT_EQ(pager.Lines(), f.Page(1, 1, c.shown));
        EXPECT_EQ(pager.SynonymNextOffset, f.SynonymOffset(1, c.shown + 1));
        EXPECT_EQ(pager.SynonymWordLinks.Count(), c.shown);
        EXPECT_EQ(pager.Buttons(), Buttons(false, true));

        ASSERT_TRUE(pager.sbNextClick());
        EXPECT_EQ(pager.Lines(), f.Page(1, c.shown + 1, 260));
        EXPECT_EQ(pager.Buttons(), Buttons(true, false));
    }
}

TEST(SynonymPages, RepeatedSynonymsAreStoredWithTheRepeatMark) {
    engine::Thesaurus th;
    th.groups.push_back({"HUND",
                         {"VOVSE", engine::Synonym("K\xD8TER", "KAT"),
                          engine::Synonym("vovse", "KAT"), engine::Synonym("VOVSE", "KAT")}});
    th.groups.push_back({"KAT", {"MIS"}});
    th.groups.push_back({"VOVSE", {"HUND"}});
    Fixture f(th);
    SynonymPager pager(f.dictionary);
    ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("HUND"), true));
    EXPECT_EQ(pager.Lines(), (std::vector<std::string>{"** HUND **", "", "VOVSE (s)",
                                                       "K\xD8TER (s)", "vovse (s)", "VOVSE (s)"}));
    const WordLinkList& links = pager.SynonymWordLinks;
    ASSERT_EQ(links.Count(), 4);
    EXPECT_EQ(links.ObjectOf("VOVSE")->SynonymLink, f.result.GroupOffset("VOVSE"));
    EXPECT_EQ(links.ObjectOf("vovse\xA4")->SynonymLink, f.result.GroupOffset("KAT"));
    EXPECT_EQ(links.ObjectOf("VOVSE\xA4\xA4")->SynonymLink, f.result.GroupOffset("KAT"));
    EXPECT_EQ(AddSynonymWord(pager.SynonymWordLinks, "Vovse", 7), "Vovse\xA4\xA4\xA4");
}

// Copy n of a word used to try n texts, each hashed in full, and to re-sort the
// list after every add: 5000 copies took minutes. Remembering the marks per word
// makes each copy one try.
TEST(SynonymPages, ManyCopiesOfOneWordEachTakeOneTry) {
    WordLinkList list;
    RepeatMarks marks;
    ASSERT_EQ(AddSynonymWord(list, "MIS\xA4", 1, marks), "MIS\xA4");
    constexpr size_t kCopies = 5000;
    for (size_t i = 0; i < kCopies; ++i) {
        const std::string text = AddSynonymWord(list, i % 2 ? "mis" : "MIS", 2, marks);
        // "MIS¤" was taken first, so the second copy skips it.
        const size_t want = i == 0 ? 0 : i + 1;
        ASSERT_EQ(text.size(), 3 + want) << i;
        ASSERT_EQ(text.find_first_not_of('\xA4', 3), std::string::npos) << i;
    }
    EXPECT_EQ(list.Count(), static_cast<int>(kCopies) + 1);
    EXPECT_EQ(list.ObjectOf("MIS\xA4")->SynonymLink, 1);
    // A fresh run of adds to the same list finds the free text as well.
    EXPECT_EQ(AddSynonymWord(list, "Mis", 3).size(), 3 + kCopies + 1);
}

TEST(SynonymPages, SortShowsTheSameGroupFromTheOtherFileFromItsFirstPage) {
    engine::Thesaurus th;
    th.groups.push_back({"HUND", {"VOVSE", "K\xD8TER", "BASSE", "MYNDE"}});
    th.groups.push_back({"BIG", Synonyms(300)});
    std::reverse(th.groups[1].synonyms.begin(), th.groups[1].synonyms.end());
    Fixture f(th);
    SynonymPager pager(f.dictionary);
    const int32_t big = f.result.GroupOffset("BIG");
    ASSERT_TRUE(pager.ShowSynonyms(big, true));
    ASSERT_TRUE(pager.sbNextClick());
    EXPECT_EQ(pager.Lines()[2].substr(0, 4), Syn(100));  // the reversed order: 300 down to 1

    ASSERT_TRUE(pager.sbSortClick());
    EXPECT_FALSE(pager.UseSynonymFile1);
    EXPECT_EQ(pager.Lines().at(0), "** BIG **");
    EXPECT_EQ(pager.Lines().at(2), Syn(1));
    EXPECT_EQ(pager.Lines().at(201).substr(0, 4), Syn(200));
    EXPECT_EQ(pager.Buttons(), Buttons(false, true));
    EXPECT_EQ(pager.SynonymGroupOffset, big);

    ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("HUND"), true));
    EXPECT_EQ(pager.Lines(),
              (std::vector<std::string>{"** HUND **", "", "BASSE", "K\xD8TER", "MYNDE", "VOVSE"}));
    ASSERT_TRUE(pager.sbSortClick());
    EXPECT_TRUE(pager.UseSynonymFile1);
    EXPECT_EQ(pager.Lines(),
              (std::vector<std::string>{"** HUND **", "", "VOVSE", "K\xD8TER", "BASSE", "MYNDE"}));
}

TEST(SynonymPages, AGroupOfExactly200EndsWithItsPage) {
    engine::Thesaurus th;
    th.groups.push_back({"HUND", {"VOVSE"}});
    th.groups.push_back({"BIG", Synonyms(200)});
    th.groups.push_back({"NEXT", {"NA", "NB"}});
    Fixture f(th);
    SynonymPager pager(f.dictionary);
    ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("BIG"), true));
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 200));
    EXPECT_EQ(pager.Buttons(), Buttons(false, false));

    // A later page never starts at another group's head.
    const uint64_t revision = pager.PageRevision();
    EXPECT_FALSE(pager.ShowSynonyms(f.result.GroupOffset("NEXT"), false));
    EXPECT_EQ(pager.PageRevision(), revision);
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 200));
}

TEST(SynonymPages, FailedPagesLeaveTheMemoAndForgetGroupDisablesEverything) {
    Fixture f(BigGroupThesaurus(250, false));
    SynonymPager pager(f.dictionary);
    ASSERT_TRUE(pager.ShowSynonyms(f.result.GroupOffset("BIG"), true));
    pager.sbNextClick();
    const auto lines = pager.Lines();
    const uint64_t revision = pager.PageRevision();

    // Not a head entry, and past the end of the file.
    for (const int32_t offset :
         {f.SynonymOffset(1, 3), static_cast<int32_t>(f.result.synonymFileSize), -1}) {
        EXPECT_FALSE(pager.ShowSynonyms(offset, true));
        EXPECT_EQ(pager.Lines(), lines);
        EXPECT_EQ(pager.SynonymWordLinks.Count(), 50);
        EXPECT_EQ(pager.PageRevision(), revision);
        EXPECT_EQ(pager.SynonymGroupOffset, offset);  // recorded before the read
        EXPECT_FALSE(pager.Buttons().sbFirst);
        EXPECT_FALSE(pager.Buttons().sbPrev);
    }

    pager.ShowSynonyms(f.result.GroupOffset("BIG"), true);
    pager.ForgetGroup();
    EXPECT_EQ(pager.SynonymGroupOffset, -1);
    EXPECT_EQ(pager.Buttons(), SynonymButtons{});
    EXPECT_EQ(pager.Lines(), f.Page(1, 1, 200));  // the memo stays
    EXPECT_FALSE(pager.sbFirstClick());
    EXPECT_FALSE(pager.sbSortClick());
    EXPECT_FALSE(pager.UseSynonymFile1);
    EXPECT_EQ(pager.Buttons(), SynonymButtons{});

    pager.DictionaryLoaded();
    EXPECT_TRUE(pager.UseSynonymFile1);
    EXPECT_TRUE(pager.Lines().empty());
    EXPECT_EQ(pager.SynonymWordLinks.Count(), 0);
    EXPECT_EQ(pager.SynonymNextOffset, -1);
}

// ---------------------------------------------------------------------------
// Hand-made synonym files

std::string Entry(const std::string& text, int32_t link) {
    std::string out = text;
    out += '\0';
    const auto u = static_cast<uint32_t>(link);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
    return out;
}

struct HandMadeFiles {
    HandMadeFiles(std::string bytes1, std::string bytes2) {
        engine::Scramble(bytes1);
        engine::Scramble(bytes2);
        testsupport::WriteHostFile(prefix.Scratch() + "/a.ccf", bytes1);
        testsupport::WriteHostFile(prefix.Scratch() + "/b.ccf", bytes2);
        EXPECT_TRUE(file1.OpenHost(prefix.Scratch() + "/a.ccf"));
        EXPECT_TRUE(file2.OpenHost(prefix.Scratch() + "/b.ccf"));
    }
    testsupport::TempPrefix prefix;
    platform::BinaryFile file1, file2;
};

TEST(SynonymPages, FirstAndSortShowAGroupAtOffsetZero) {
    std::string a = Entry("ALPHA", kHeadLink), b = a;
    for (int i = 1; i <= 250; ++i) {
        a += Entry(Syn(i), i == 7 ? 0 : kNoSynonymMarker);
        b += Entry(Syn(251 - i), kNoSynonymMarker);
    }
    HandMadeFiles files(a, b);
    SynonymPager pager(files.file1, files.file2);
    ASSERT_TRUE(pager.ShowSynonyms(0, true));
    EXPECT_EQ(pager.Lines().at(0), "** ALPHA **");
    EXPECT_EQ(pager.Lines().at(8), Syn(7) + " (s)");  // a link to offset 0 is a link
    ASSERT_TRUE(pager.sbNextClick());
    EXPECT_EQ(pager.Lines().at(2), Syn(201));

    ASSERT_TRUE(pager.sbFirstClick());
    EXPECT_EQ(pager.Lines().at(2), Syn(1));
    EXPECT_EQ(pager.Buttons(), Buttons(false, true));

    ASSERT_TRUE(pager.sbSortClick());
    EXPECT_EQ(pager.Lines().at(0), "** ALPHA **");
    EXPECT_EQ(pager.Lines().at(2), Syn(250));
    EXPECT_EQ(pager.SynonymGroupOffset, 0);

    // Previous from the second page lands at the head at offset 0.
    ASSERT_TRUE(pager.sbNextClick());
    ASSERT_TRUE(pager.sbPrevClick());
    EXPECT_EQ(pager.Lines().at(2), Syn(250));
    EXPECT_EQ(pager.Lines().size(), 202u);  // a first page: 200 synonyms
    EXPECT_EQ(pager.Buttons(), Buttons(false, true));
}

// The 800th zero byte back from the page's end is the first byte of region; the
// zero bytes that follow a word character and another zero within three bytes, or
// that have a word character four bytes on, cannot end an entry.
TEST(SynonymPages, PreviousRealignsOnTheFirstZeroThatCanEndAnEntry) {
    const std::string fe(4, '\xFE');
    // In each region the last zero byte is the one the page is aligned on.
    const struct {
        const char* what;
        std::string region;
    } cases[] = {
        {"accepted at once", std::string{'\0', 'B', '\xFE', '\xFE', '\xFE'}},
        {"d = 1", std::string{'\0', 'B', '\0'} + fe},
        {"d = 2", std::string{'\0', 'B', 'C', '\0'} + fe},
        {"d = 3", std::string{'\0', 'B', 'C', 'D', '\0'} + fe},
        {"d = 2 after a byte that is no word character", std::string{'\0', '\x01', 'B', '\0'} + fe},
        {"a word character at z + 4",
         std::string{'\0', '\x01', '\x02', '\x03', 'S', 'Y', 'Y', '\0'} + fe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = Entry("HEAD", kHeadLink) + Entry("SPRE", kNoSynonymMarker);
        bytes += c.region;
        const auto zeros = static_cast<int>(std::count(c.region.begin(), c.region.end(), '\0'));
        for (int i = 1; i <= kPrevZeroBytes - zeros; ++i) bytes += Entry(Syn(i), kNoSynonymMarker);
        ASSERT_LT(bytes.size(), static_cast<size_t>(kPrevScanSize));
        HandMadeFiles files(bytes, bytes);
        SynonymPager pager(files.file1, files.file2);
        ASSERT_TRUE(pager.ShowSynonyms(0, true));
        pager.SynonymNextOffset = static_cast<int32_t>(bytes.size());

        // The page starts right after the region, with the first filler entry.
        ASSERT_TRUE(pager.sbPrevClick());
        EXPECT_EQ(pager.Lines().at(0), "** HEAD **");
        EXPECT_EQ(pager.Lines().at(2), Syn(1));
        EXPECT_EQ(pager.Lines().size(), 203u);  // its first entry and 200 more
    }
}

TEST(SynonymPages, DamagedFilesNeverCrashOrHang) {
    const std::string head = Entry("HEAD", kHeadLink);
    std::string many;
    for (int i = 1; i <= 300; ++i) many += Entry(Syn(i), kNoSynonymMarker);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"head cut inside its link", head.substr(0, 7)},
        {"head without a zero byte", std::string(9000, 'A')},
        {"synonym without a zero byte to the end",
         head + many.substr(0, 2000) + std::string(12000, 'B')},
        {"long group cut inside a link", head + many.substr(0, many.size() - 2)},
        {"long group cut inside letters", head + many + "SXYZ"},
        {"zero bytes only", std::string(20000, '\0')},
        {"links past the end", head + Entry("SA", 0x7FFFFFF0) + Entry("SB", -7) + many},
        {"a head in the middle of a page",
         head + many.substr(0, 900) + Entry("NEW", kHeadLink) + many},
        {"a head at every zero", std::string(6000, '\xFF')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandMadeFiles files(c.bytes, c.bytes.substr(0, c.bytes.size() / 2));
        SynonymPager pager(files.file1, files.file2);
        pager.ShowSynonyms(0, true);
        for (int round = 0; round < 2; ++round) {
            CountingProgress progress;
            pager.sbLastClick(&progress);
            EXPECT_EQ(progress.ends, 1);
            pager.sbPrevClick();
            pager.sbNextClick();
            pager.sbNextClick();
            pager.sbPrevClick();
            pager.sbFirstClick();
            pager.sbSortClick();
            pager.sbNextClick();
            pager.sbLastClick();
        }
        for (const int32_t offset : {-5, 1, 3, 5199, 5200, 0x7FFFFFFF}) {
            pager.ShowSynonyms(offset, true);
            pager.ShowSynonyms(offset, false);
            pager.SynonymNextOffset = offset;
            pager.sbPrevClick();
            pager.SynonymNextOffset = offset;
            pager.sbLastClick();
            pager.SynonymNextOffset = offset;
            pager.sbNextClick();
        }
        // A shown page never holds more than a heading, an empty line and 201 synonyms.
        EXPECT_LE(pager.Lines().size(), 203u);
    }

    // A file that is not open reads nothing.
    platform::BinaryFile closed1, closed2;
    SynonymPager pager(closed1, closed2);
    EXPECT_FALSE(pager.ShowSynonyms(0, true));
    EXPECT_FALSE(pager.sbLastClick());
    pager.SynonymNextOffset = 100;
    EXPECT_FALSE(pager.sbPrevClick());
}

TEST(SynonymPages, ParseSynonymEntryNeverReadsPastTheWindow) {
    const std::string bytes = Entry("ABC", 0x01020304) + "DE";
    const auto* w = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string word;
    int32_t link = -9;
    size_t cursor = 0;
    ASSERT_TRUE(ParseSynonymEntry(w, bytes.size(), cursor, word, link));
    EXPECT_EQ(word, "ABC");
    EXPECT_EQ(link, 0x01020304);
    EXPECT_EQ(cursor, 8u);
    EXPECT_FALSE(ParseSynonymEntry(w, bytes.size(), cursor, word, link));  // letters to the end
    EXPECT_EQ(cursor, 8u);
    EXPECT_EQ(word, "DE");
    EXPECT_EQ(link, 0);
    for (size_t count = 0; count < 8; ++count) {  // the entry cut anywhere
        cursor = 0;
        EXPECT_FALSE(ParseSynonymEntry(w, count, cursor, word, link)) << count;
        EXPECT_EQ(cursor, 0u);
    }
}

TEST(SynonymPages, StepProgressRunsToTheMaximumAndStartsOver) {
    EXPECT_EQ(StepProgress(0), 10);
    EXPECT_EQ(StepProgress(95), 100);
    EXPECT_EQ(StepProgress(100), 0);
}

}  // namespace
