/*
 * These tests drive the mkdict library from single words up to the whole command. Entries are
 * folded to a profile, word lists and a thesaurus are parsed from literals, and groups are
 * compiled into a scratch folder. The compiled files are then read back, either by the small
 * parser below or by the solver's own loader. The command tests call RunCommandLine in process and
 * compare exit status, messages and output files, except for one that starts the built program.
 * Expected counts and offsets are written out by hand, so a change to the folding rules or to the
 * file layout has to be matched here.
 */
#include "tools/mkdict/Mkdict.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempPrefix.h"
#include "solver/engine/Dictionary.h"
#include "solver/engine/IndexLoop.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/WriterCheck.h"
#include "solver/engine/WriterWordFile.h"
#include "tools/mkdict/Folding.h"
#include "tools/mkdict/Sources.h"

namespace fs = std::filesystem;
using namespace mkdict;
using engine::IndexEntry;
using engine::ScheduleIndex;
using engine::VerifyWordFile;

namespace {

// One record of a synonym file: a zero-terminated text and the 32-bit link after it. The tests
// below expect -1 in group heads, the offset of the synonym's own group, or the marker for no
// group.
struct Entry {
    std::string text;
    int32_t link;
};

// Splits a synonym file into its records in file order, with no use of the loader, so that layout
// is checked independently. Scramble is applied to the raw bytes first; the same call turns plain
// bytes back into file bytes, as the damage test below relies on.
std::vector<Entry> ParseSynonymFile(const std::string& path) {
    std::string bytes = testsupport::ReadHostFile(path);
    Scramble(bytes);
    std::vector<Entry> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t zero = bytes.find('\0', pos);
        // The text ends at the zero byte and the link starts right after it. Each record must have
        // both, since the search result is used without a check.
        out.push_back(
            {bytes.substr(pos, zero - pos),
             engine::DecodeLink(reinterpret_cast<const unsigned char*>(bytes.data()) + zero + 1)});
        // One zero byte and four link bytes follow the text, so a record takes its text length
        // plus 5. An empty text at 0 therefore puts the next record at 5.
        pos = zero + 5;
    }
    return out;
}

// Turns a UTF-8 literal into the code points the folding functions take. A malformed literal is
// recorded as a test failure, but the test goes on with whatever was decoded.
std::u32string U(const std::string& utf8) {
    std::u32string out;
    EXPECT_TRUE(Decode(utf8, Encoding::Utf8, out));
    return out;
}

// Runs the command in process with string streams in place of the console. Both output strings are
// optional and are overwritten, not appended to, so one variable can serve several runs.
int RunMkdict(std::vector<std::string> args, std::string* err = nullptr,
              std::string* out = nullptr) {
    // The program name takes the place of argv[0]. It has to go in before the pointers are
    // collected, because an insertion moves the strings and would leave earlier c_str() pointers
    // dangling.
    args.insert(args.begin(), "mkdict");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o, e;
    const int rc = RunCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
    if (err) *err = e.str();
    if (out) *out = o.str();
    return rc;
}

}  // namespace

// ---------------------------------------------------------------------------
// Folding to a profile

TEST(FoldingTest, ProfilesKeepTheirLettersAndFoldTheRest) {
    struct Case {
        const char* profile;
        const char* entry;  // UTF-8
        const char* word;   // Windows-1252, empty: dropped
    };
    // Some expected words are split into two literals because a hex escape takes in as many hex
    // digits as follow: \xDF directly before E would be read as one longer escape. The same entry
    // may appear under two profiles to show that the profile decides: Ärger gives AERGER in
    // de-crossword but keeps its Ä in de.
    const Case cases[] = {
        {"de-crossword", "Ärger", "AERGER"},
        {"de-crossword", "Straße", "STRASSE"},
        {"de-crossword", "Übel", "UEBEL"},
        {"de-crossword", "Café", "CAFE"},
        {"de", "Ärger", "\xC4RGER"},
        {"de", "Straße",
         "STRA\xDF"
         "E"},
        {"da", "blåbær",
         "BL\xC5"
         "B\xC6R"},
        {"da", "Müsli", "MUSLI"},
        {"da", "idé", "IDE"},
        {"en", "Ångström", "ANGSTROM"},
        {"en", "Dvořák", "DVORAK"},
        {"en", "encyclopædia", "ENCYCLOPAEDIA"},
        {"es", "año", "A\xD1O"},
        {"es", "pingüino", "PINGUINO"},
        {"sv", "smörgås", "SM\xD6RG\xC5S"},
        {"sv", "Øre", "ORE"},
        {"en", "o'clock", ""},
        {"en", "x-ray", ""},
        {"en", "R2D2", ""},
        {"en", "ice cream", ""},
        {"de", "Donaudampfschifffahrtsgesellschaft", ""},  // 34 letters
        {"en", "αβ", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        const FoldResult r = FoldWord(ProfileNamed(c.profile), U(c.entry), out);
        // An empty expected word stands for a dropped entry. Just the refusal is checked then, not
        // which reason was given.
        if (*c.word) {
            EXPECT_EQ(r, FoldResult::Ok) << c.entry;
            EXPECT_EQ(out, c.word) << c.entry;
        } else {
            EXPECT_NE(r, FoldResult::Ok) << c.entry << " -> " << out;
        }
    }
    EXPECT_THROW(ProfileNamed("fr"), InputError);
}

// Display texts follow looser rules than words: FoldSynonym takes no profile and lets spaces,
// hyphens and full stops through, where FoldWord refuses "ice cream" and "x-ray". Apostrophes and
// digits are still refused.
TEST(FoldingTest, SynonymsKeepPagingCharactersOnly) {
    std::string out;
    EXPECT_EQ(FoldSynonym(U("Groß-Britannien u.a."), out), FoldResult::Ok);
    EXPECT_EQ(out, "GRO\xDF-BRITANNIEN U.A.");
    EXPECT_EQ(FoldSynonym(U("año nuevo"), out), FoldResult::Ok);
    EXPECT_EQ(out, "ANO NUEVO");  // Ñ is no paging character
    EXPECT_EQ(FoldSynonym(U("wie wär's"), out), FoldResult::OtherCharacter);
    EXPECT_EQ(FoldSynonym(U("42"), out), FoldResult::OtherCharacter);
    EXPECT_EQ(FoldSynonym(U(std::string(120, 'a')), out), FoldResult::TooLong);
    EXPECT_EQ(CleanSynonym(U("city (generic term)")), U("city"));
    // Removing "(...)" leaves the blank before it and the two after it side by side. CleanSynonym
    // writes one space for such a run, and the blank before the last bracket is trimmed from the
    // end.
    EXPECT_EQ(CleanSynonym(U("im Jahre (...)  des Herrn (feierlich, ironisierend)")),
              U("im Jahre des Herrn"));
    EXPECT_EQ(CleanSynonym(U("möchten Sie ...")), U("möchten Sie"));
    // A text that is nothing but a remark cleans to the empty string, which is how a group can end
    // up without synonyms.
    EXPECT_EQ(CleanSynonym(U("(ugs.)")), U(""));
}

TEST(SourcesTest, EncodingsAndMalformedUtf8) {
    std::u32string out;
    EXPECT_TRUE(Decode("\xE5", EncodingNamed("ISO8859-1"), out));
    EXPECT_EQ(out, U"\u00E5");
    EXPECT_TRUE(Decode("\x80", EncodingNamed("windows-1252"), out));
    EXPECT_EQ(out, U"\u20AC");
    EXPECT_TRUE(Decode("\xA4", EncodingNamed("iso-8859-15"), out));
    EXPECT_EQ(out, U"\u20AC");
    // In order: a lead byte with nothing after it, a lead byte followed by a non-continuation
    // byte, a three-byte sequence cut short, an overlong slash, the surrogate U+D800, and a byte
    // that can never start a sequence.
    for (const char* bad : {"\xC3", "\xC3(", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF"})
        EXPECT_FALSE(Decode(bad, Encoding::Utf8, out)) << bad;
    EXPECT_THROW(EncodingNamed("EBCDIC"), InputError);

    // The input mixes both line ends, an empty line and blanks around a word. The empty line is
    // not an entry, so seven lines give six entries: two kept, one duplicate and three dropped for
    // three different reasons.
    const WordListResult list =
        FoldWordList("abend\r\nAbend\n\n  Bär \nR2D2\n\xC3(\nDonaudampfschifffahrtsgesellschaft\n",
                     Encoding::Utf8, ProfileNamed("de-crossword"));
    EXPECT_EQ(list.words, (std::vector<std::string>{"ABEND", "BAER"}));
    EXPECT_EQ(list.entriesRead, 6);
    EXPECT_EQ(list.duplicates, 1);
    EXPECT_EQ(list.dropped.at("other characters"), 1);
    EXPECT_EQ(list.dropped.at("too long"), 1);
    EXPECT_EQ(list.dropped.at("not UTF-8"), 1);
}

// One small thesaurus passes through each outcome ReadThesaurus counts. "Bank" folds onto the
// earlier BANK, so its riverbank joins that group. "ice cream" is no word, yet its meaning line
// must still be consumed or it would be taken for a headword line. "lonely" has just a bracketed
// remark and disappears.
TEST(SourcesTest, ThesaurusGroupsMergeCleanAndLink) {
    const std::string dat =
        "UTF-8\n"
        "bank|2\n"
        "(noun)|depository financial institution|bank building (generic term)|Bank\n"
        "(noun)|bank building|slope\n"
        "Bank|1\n"
        "(noun)|riverbank|SLOPE\n"
        "ice cream|1\n"
        "(noun)|frozen dessert\n"
        "slope|1\n"
        "(noun)|incline|bank|o'er\n"
        "lonely|1\n"
        "(adj)|(generic term)\n"
        "garbage line without count\n"
        "año|1\n"
        "-|año|tiempo\n";
    const ThesaurusResult t = ReadThesaurus(dat, ProfileNamed("es"));
    // Four heads fold to words of their own, but the emptied LONELY group is left out, which is
    // why AÑO is found at index 2 below.
    ASSERT_EQ(t.thesaurus.groups.size(), 3u);  // BANK (merged), SLOPE, AÑO
    const auto& bank = t.thesaurus.groups[0];
    EXPECT_EQ(bank.head, "BANK");
    std::vector<std::string> texts;
    for (const auto& s : bank.synonyms) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"DEPOSITORY FINANCIAL INSTITUTION", "BANK BUILDING",
                                               "SLOPE", "RIVERBANK"}));
    EXPECT_EQ(t.headwordsMerged, 1);
    EXPECT_EQ(t.headwordsDropped, 1);  // "ice cream"
    EXPECT_EQ(t.emptyGroups, 1);       // "lonely"
    EXPECT_EQ(t.malformedLines, 1);
    // "año" is displayed as ANO, which differs from the head AÑO. It is recognised as the head
    // through its word form, so comparing display texts alone would make this count 1.
    EXPECT_EQ(t.synonymsDropped.at("the head itself"), 2);  // "Bank", "año"
    EXPECT_EQ(t.synonymsDropped.at("repeated"), 2);         // "bank building", "SLOPE"
    // A synonym folded for display keeps the word it links to.
    const auto& ano = t.thesaurus.groups[2];
    EXPECT_EQ(ano.head, "A\xD1O");
    ASSERT_EQ(ano.synonyms.size(), 1u);
    EXPECT_EQ(ano.synonyms[0].text, "TIEMPO");
}

// ---------------------------------------------------------------------------
// The compiled files

TEST(CompileTest, SynonymFilesHoldTheSameGroupsAtTheSameOffsets) {
    testsupport::TempPrefix prefix;
    Thesaurus th;
    // The texts run from SRH (449 is 17 * 26 + 7) down to SAA. Being given in descending order,
    // they show whether a file kept the order or sorted it.
    std::vector<Synonym> many;  // 450 distinct synonyms, given in reverse order
    for (int i = 449; i >= 0; --i)
        many.emplace_back(std::string("S") + static_cast<char>('A' + i / 26 % 26) +
                          static_cast<char>('A' + i % 26));
    // VOVSE is given twice on purpose: the writer keeps repeats, so removing them is left to
    // ReadThesaurus.
    th.groups.push_back({"HUND", {"VOVSE", "K\xD8TER", "HUNDEDYR", "VOVSE"}});
    th.groups.push_back({"HUNDEDYR", {"HUND"}});
    th.groups.push_back({"STOR", many});
    // The first synonym is shown as ÄRGER but is looked up as AERGER, the head of the next group.
    th.groups.push_back({"\xC4RGER", {{"\xC4RGER", "AERGER"}, {"VERDRUSS"}}});
    th.groups.push_back({"AERGER", {"ZORN"}});
    const CompileResult out = CompileToDir({}, {"HUND", "KAT", "AERGER"}, th, prefix.Scratch());

    const auto a = ParseSynonymFile(out.synonymPath1), b = ParseSynonymFile(out.synonymPath2);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0].text, "");  // the empty group at 0
    EXPECT_EQ(a[0].link, -1);
    // The empty group at the start takes 5 bytes, one zero and a four-byte link, so the first real
    // group begins at 5.
    EXPECT_EQ(out.GroupOffset("HUND"), 5);
    EXPECT_EQ(out.GroupOffset("KAT"), -1);
    // File 1 keeps the given order (repeats and all); file 2 sorts each group.
    EXPECT_EQ(a[2].text, "VOVSE");
    // Records 0 and 1 are the empty group and the head HUND, so HUND's four synonyms are records 2
    // to 5. Record 6 is the head HUNDEDYR and record 7 its synonym HUND.
    EXPECT_EQ(a[3].text, "K\xD8TER");
    EXPECT_EQ(b[2].text, "HUNDEDYR");
    EXPECT_EQ(b[3].text, "K\xD8TER");
    EXPECT_EQ(b[4].text, "VOVSE");
    EXPECT_EQ(b[5].text, "VOVSE");
    // Links: a synonym with a group of its own carries that group's offset.
    EXPECT_EQ(a[4].link, out.GroupOffset("HUNDEDYR"));
    // VOVSE heads no group, so it carries the marker in place of an offset.
    EXPECT_EQ(a[2].link, engine::kNoSynonymMarker);
    EXPECT_EQ(a[7].link, out.GroupOffset("HUND"));
    // The 450 synonyms: offsets reported in file order, the same groups in file 2.
    ASSERT_EQ(out.synonymOffsets[2].size(), 450u);
    const int32_t stor = out.GroupOffset("STOR");
    // The first synonym follows the head's record: four letters of STOR, a zero byte and a
    // four-byte link.
    EXPECT_EQ(out.synonymOffsets[2][0], stor + 5 + 4);
    size_t headAt = 0;
    // Walks both files in step and rebuilds each record's byte offset in file 1 from the text
    // lengths. Heads must fall on the same record numbers in both files even though the synonyms
    // between them are ordered differently; the record at STOR's offset is remembered for the
    // checks below.
    for (size_t i = 0, pos = 0; i < a.size(); pos += a[i].text.size() + 5, ++i) {
        EXPECT_EQ(a[i].link == -1, b[i].link == -1) << i;
        if (static_cast<int32_t>(pos) == stor) headAt = i;
    }
    EXPECT_EQ(a[headAt].text, "STOR");
    EXPECT_EQ(a[headAt + 1].text, many[0].text);
    // The texts were given in descending order, so an ascending pair right after the head shows
    // that file 2 was sorted.
    EXPECT_LT(b[headAt + 1].text, b[headAt + 2].text);
    // A display text linked through its key.
    const int32_t aerger = out.GroupOffset("AERGER");
    bool found = false;
    for (const auto& e : a) found |= e.text == "\xC4RGER" && e.link == aerger;
    EXPECT_TRUE(found);

    // The word file's links.
    engine::Dictionary d;
    // Reads the same files through the solver's loader, so the word file's links are checked by
    // the code that will use them.
    ASSERT_TRUE(d.OpenHostFiles(out.wordPath, out.synonymPath1, out.synonymPath2, 9));
    // Starts at the run of four-letter words with H in position 1, where HUND is the one match.
    // Its link must be 5, the group offset found above.
    engine::WordRecordReader r(d.WordFile(), d.RunOffsetOf(4, 1, 'H'));
    engine::WordRecord rec;
    ASSERT_TRUE(r.Next(rec));
    EXPECT_EQ(rec.link, 5);
    // KAT has no group, so its record must say that it has no synonyms.
    engine::WordRecordReader k(d.WordFile(), d.RunOffsetOf(3, 1, 'K'));
    ASSERT_TRUE(k.Next(rec));
    EXPECT_FALSE(rec.hasSynonyms);
}

// The index table is built for alphabets from one letter up to 40, each with 465 pairs of length
// and position (1 + 2 + ... + 30) per letter. Three letters thus give 1395 entries. From three
// letters on, the schedule must hold one entry more than the table.
TEST(CompileTest, IndexOrderFitsTheLoopForEveryAlphabetSize) {
    for (int letters : {1, 2, 3, 4, 26, 29, 40}) {
        std::string alphabet = "A";
        // The further letters are consecutive bytes from 0xC1 on, so forty letters end at 0xE7 and
        // stay within one byte. They are cast to unsigned char below because plain char may be
        // signed.
        for (int i = 1; i < letters; ++i) alphabet += static_cast<char>(0xC0 + i);
        engine::TLetterList list;
        for (char c : alphabet) list.AddLetter(static_cast<unsigned char>(c));
        std::vector<IndexEntry> table;
        for (int l = 1; l <= 30; ++l)
            for (int p = 1; p <= l; ++p)
                for (char c : alphabet)
                    table.push_back({1, static_cast<unsigned char>(l),
                                     static_cast<unsigned char>(p), static_cast<unsigned char>(c)});
        const auto ordered = ScheduleIndex(table, letters);
        if (letters >= 3) {
            ASSERT_EQ(ordered.size(), table.size() + 1) << letters;
            // The extra entry comes last and has length 31, one more than the longest word, so it
            // cannot be mistaken for a real one.
            EXPECT_EQ(ordered.back().length, 31);
        }
        // Whatever the alphabet, the words compile (falling back to the runs alone).
        std::vector<std::string> words;
        // One letter allows 450 'A' records at most: fewer lengths then.
        for (int l = 1; l <= (letters == 1 ? 20 : 30); ++l)
            words.push_back(std::string(static_cast<size_t>(l), alphabet.back()));
        words.push_back("A");
        testsupport::TempPrefix prefix;
        Options o;
        o.alphabet = alphabet;
        EXPECT_NO_THROW(CompileToDir(o, words, {}, prefix.Scratch())) << letters;
    }
}

// The first half expects refusals before anything reaches the folder. The second half writes a
// good dictionary, damages it one byte at a time and expects VerifyWordFile to notice.
TEST(CompileTest, RefusesBadInputAndDamagedOutput) {
    testsupport::TempPrefix prefix;
    const std::string dir = prefix.Scratch();
    // One bad word is enough to refuse the whole list: a digit here, then 31 letters where 30 is
    // the longest allowed, then a leading space.
    EXPECT_THROW(CompileToDir({}, {"ABC", "A1"}, {}, dir), InputError);
    EXPECT_THROW(CompileToDir({}, {std::string(31, 'A')}, {}, dir), InputError);
    EXPECT_THROW(CompileToDir({}, {" AB"}, {}, dir), InputError);
    Options noA;
    noA.alphabet = "BCD";
    // The word fits its alphabet, so it is the missing A that is refused.
    EXPECT_THROW(CompileToDir(noA, {"BCD"}, {}, dir), InputError);
    Options tooMany;
    tooMany.language = 6;
    tooMany.alphabet = "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B";
    EXPECT_THROW(CompileToDir(tooMany, {"ABC"}, {}, dir), InputError);
    EXPECT_TRUE(fs::is_empty(dir));  // nothing half-written

    // The check through the loader catches a damaged word or link.
    const CompileResult out = CompileToDir({}, {"ABE", "KAT", "BAD"}, {}, dir);
    std::string bytes = testsupport::ReadHostFile(out.wordPath);
    Scramble(bytes);
    // Keeps the undamaged plain bytes, so that the second damage is tested alone and not on top of
    // the first.
    const std::string good = bytes;
    // Writes the current state of the plain bytes over the word file, scrambled again, and runs
    // the check. It works on a copy, so later edits can still search for readable words.
    auto verify = [&] {
        std::string s = bytes;
        Scramble(s);
        testsupport::WriteHostFile(out.wordPath, s);
        VerifyWordFile(
            out.wordPath, out.synonymPath1, out.synonymPath2, 9, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
            {"ABE", "KAT", "BAD"},
            {engine::kNoSynonymMarker, engine::kNoSynonymMarker, engine::kNoSynonymMarker});
    };
    // The untouched bytes must pass first; otherwise the failures below could come from the
    // rewriting and not from the damage.
    EXPECT_NO_THROW(verify());
    // KAT becomes CAT, which still has valid letters and the same length, so a comparison with the
    // expected words is needed to catch it.
    bytes[bytes.rfind("KAT")] = 'C';
    EXPECT_THROW(verify(), CompileError);
    bytes = good;
    bytes[bytes.rfind("BAD") + 4] = 0x01;  // a link
    EXPECT_THROW(verify(), CompileError);
}

// ---------------------------------------------------------------------------
// The command

TEST(CommandLineTest, BuildsFromFilesAndReportsBadInputWithStatusTwo) {
    testsupport::TempPrefix prefix;
    const std::string dir = prefix.Scratch();
    // Five entries: three are kept, x-ray is dropped for its hyphen, and Hund repeats hund. The
    // report is checked for these numbers.
    testsupport::WriteHostFile(dir + "/words", "hund\nkat\nblåbær\nx-ray\nHund\n");
    testsupport::WriteHostFile(dir + "/latin1",
                               "hund\nbl\xE5"
                               "b\xE6r\n");
    testsupport::WriteHostFile(dir + "/th.dat", "ISO8859-1\nhund|1\n(noun)|vovse|k\xF8ter\n");
    const std::vector<std::string> common = {"--out",  dir + "/out", "--base", "dk3",
                                             "--syn1", "dks3a",      "--syn2", "dks3b"};
    // Appends the output arguments that most runs share. The cases that test those arguments
    // themselves spell them out instead.
    auto args = [&](std::vector<std::string> a) {
        a.insert(a.end(), common.begin(), common.end());
        return a;
    };

    std::string err, out;
    // This run must succeed before the rest means anything, so it is an ASSERT and prints the
    // command's error text.
    ASSERT_EQ(RunMkdict(args({"--profile", "da", "--words", dir + "/words", "--thesaurus",
                              dir + "/th.dat", "--plain-list", dir + "/plain.txt"}),
                        &err, &out),
              0)
        << err;
    EXPECT_NE(out.find("5 entries read, 3 kept, 1 repeats"), std::string::npos) << out;
    EXPECT_NE(out.find("1 other characters"), std::string::npos) << out;
    EXPECT_EQ(testsupport::ReadHostFile(dir + "/plain.txt"), "HUND\nKAT\nBLÅBÆR\n");
    for (const char* f : {"/out/dk3.cff", "/out/dks3a.ccf", "/out/dks3b.ccf"})
        EXPECT_TRUE(fs::exists(dir + f)) << f;
    // No temporary file may be left beside the finished ones.
    for (const auto& e : fs::directory_iterator(dir + "/out"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
    engine::Dictionary d;
    ASSERT_TRUE(
        d.OpenHostFiles(dir + "/out/dk3.cff", dir + "/out/dks3a.ccf", dir + "/out/dks3b.ccf", 6));
    // The Danish profile has the 26 basic letters and Æ, Ø and Å.
    EXPECT_EQ(d.Letters().LetterCount(), 29);
    // BLÅBÆR is the six-letter word ending in R. It is found only if both special letters were
    // folded to one letter each.
    EXPECT_NE(d.RunOffsetOf(6, 6, 'R'), 0);

    EXPECT_EQ(RunMkdict(args(
                  {"--profile", "da", "--words", dir + "/latin1", "--words-encoding", "latin1"})),
              0);
    // Without an encoding the list is read as UTF-8. The line with the Latin-1 bytes is dropped
    // and hund is left, which is enough for a dictionary.
    EXPECT_EQ(RunMkdict(args({"--profile", "da", "--words", dir + "/latin1"}), &err),
              0);  // undecodable lines dropped
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    };
    // Each case pairs arguments with a part of the expected message, so a run that fails for
    // another reason is noticed. The thesaurus serves as a word list in one of them: neither its
    // encoding line nor the lines with bars fold to words, which leaves nothing to compile.
    const Bad bad[] = {
        {args({"--profile", "xx", "--words", dir + "/words"}), "unknown profile"},
        {args({"--profile", "da", "--words", dir + "/missing"}), "cannot read the word list"},
        {args({"--profile", "da", "--words", dir + "/words", "--thesaurus", dir + "/missing"}),
         "cannot read the thesaurus"},
        {args({"--profile", "da", "--words", dir + "/th.dat", "--words-encoding", "klingon"}),
         "unknown encoding"},
        {args({"--profile", "en", "--words", dir + "/th.dat"}), "fits the profile"},
        {{"--profile", "da", "--words", dir + "/words"}, "--out is missing"},
        {args({"--profile", "da", "--words", dir + "/words", "--bogus", "1"}), "unknown argument"},
        {args({"--profile", "da", "--words", dir + "/words", "--language", "six"}), "--language"},
        {{"--profile", "da", "--words"}, "needs a value"},
        // Outputs are checked before the work, with the reason.
        {{"--profile", "da", "--words", dir + "/words", "--out", dir + "/words", "--base", "b",
          "--syn1", "s1", "--syn2", "s2"},
         "is not a folder"},
        {{"--profile", "da", "--words", dir + "/words", "--out", dir + "/words/sub", "--base", "b",
          "--syn1", "s1", "--syn2", "s2"},
         "cannot be created"},
        {{"--profile", "da", "--words", dir + "/words", "--out", dir + "/o2", "--base", "b",
          "--syn1", "same", "--syn2", "same"},
         "--syn1 and --syn2 name the same file"},
        {args({"--profile", "da", "--words", dir + "/words", "--plain-list", dir}), "is a folder"},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(RunMkdict(b.args, &err), 2) << b.message;
        EXPECT_NE(err.find(b.message), std::string::npos) << err;
    }
    // The clash of names must be found before a file is written.
    EXPECT_FALSE(fs::exists(dir + "/o2/same.ccf"));
}

// Inputs that are not regular files are refused at once (a FIFO without a writer
// would block, /dev/zero would never end); a device as the plain list is written
// into, never replaced; a write error is a failure.
TEST(CommandLineTest, NonRegularInputsAndOutputs) {
    testsupport::TempPrefix prefix;
    const std::string dir = prefix.Scratch();
    testsupport::WriteHostFile(dir + "/words", "hund\nkat\n");
    const std::string fifo = dir + "/fifo";
    // Nothing opens this FIFO for writing, so a command that tried to read it would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto args = [&](std::vector<std::string> a) {
        for (const char* c : {"--profile", "da", "--out"}) a.push_back(c);
        a.push_back(dir + "/out");
        for (const char* c : {"--base", "dk3", "--syn1", "dks3a", "--syn2", "dks3b"})
            a.push_back(c);
        return a;
    };
    std::string err;
    for (const std::vector<std::string>& input :
         {std::vector<std::string>{"--words", fifo},
          {"--words", "/dev/zero"},
          {"--words", dir + "/words", "--thesaurus", fifo},
          {"--words", dir + "/words", "--thesaurus", "/dev/zero"}}) {
        EXPECT_EQ(RunMkdict(args(input), &err), 2) << input.back();
        EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    }
    // Succeeds, and the stat below shows that the path is still a character device. Replacing the
    // plain list by a rename would have put a regular file there.
    EXPECT_EQ(RunMkdict(args({"--words", dir + "/words", "--plain-list", "/dev/null"}), &err), 0)
        << err;
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Writes to /dev/full fail with "No space left on device". That is no fault in the arguments,
    // hence status 1 and not 2.
    EXPECT_EQ(RunMkdict(args({"--words", dir + "/words", "--plain-list", "/dev/full"}), &err), 1);
    EXPECT_NE(err.find("No space"), std::string::npos) << err;

    // The report on a full device: the build is done, the report lost, status 1.
    std::vector<std::string> argv = args({"--words", dir + "/words"});
    // The string streams of RunMkdict cannot run full, so this case needs a real process. The path
    // of the built program takes the place of argv[0].
    argv.insert(argv.begin(), std::string(ZEMBLE_BIN_DIR) + "/mkdict");
    const testsupport::ProgramRun run = testsupport::RunProgram(argv, "/dev/full");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write the report"), std::string::npos) << run.err;
}

// Both lists feed one set of seen words. From the first come COLOR, CAFE and ZEBRA, while it's is
// dropped and Color repeats. The second adds COLOUR and AESTHETE; its color, café and zebra repeat
// the first list, and Æsthete folds onto its own Aesthete.
TEST(CommandLineTest, SeveralWordListsCompileToTheirFoldedUnion) {
    testsupport::TempPrefix prefix;
    const std::string dir = prefix.Scratch();
    // The second list repeats words of the first in another case and spelling and
    // in its own encoding; a word repeated within one list counts once too.
    testsupport::WriteHostFile(dir + "/american", "color\nCafé\nit's\nzebra\nColor\n");
    testsupport::WriteHostFile(dir + "/british",
                               "COLOUR\ncolor\ncaf\xE9\nzebra\nAesthete\n\xC6sthete\n");
    std::string err, out;
    ASSERT_EQ(
        RunMkdict({"--profile", "en", "--words", dir + "/american", "--words", dir + "/british",
                   "--words-encoding", "latin1", "--out", dir + "/out", "--base", "us3", "--syn1",
                   "uss3a", "--syn2", "uss3b", "--plain-list", dir + "/plain.txt"},
                  &err, &out),
        0)
        << err;
    // The plain list keeps the order in which the words were first met, across both lists.
    EXPECT_EQ(testsupport::ReadHostFile(dir + "/plain.txt"),
              "COLOR\nCAFE\nZEBRA\nCOLOUR\nAESTHETE\n");
    EXPECT_NE(out.find("5 entries read, 3 kept, 1 repeats"), std::string::npos) << out;
    EXPECT_NE(out.find("6 entries read, 2 kept, 4 repeats"), std::string::npos) << out;
    EXPECT_NE(out.find("5 words from 2 word lists"), std::string::npos) << out;

    engine::Dictionary d;
    ASSERT_TRUE(
        d.OpenHostFiles(dir + "/out/us3.cff", dir + "/out/uss3a.ccf", dir + "/out/uss3b.ccf", 9));
    // Gathers the words a search lists. Each is copied into a string, because a string_view does
    // not own its text.
    struct Collect : engine::ListingSink {
        std::vector<std::string> words;
        void WordListed(int, std::string_view w, bool) override { words.emplace_back(w); }
    } sink;
    engine::WordLinkList links;
    engine::SearchOptions options;
    options.wordLimit = 0;
    options.layoutColumns = false;
    engine::ExecuteSearch(d, engine::PrepareSearch("*", {}, false), options, links, sink);
    // The same five words as in the plain list, but ordered by length and alphabetically within a
    // length: CAFE has 4 letters, COLOR and ZEBRA 5, COLOUR 6 and AESTHETE 8.
    EXPECT_EQ(sink.words,
              (std::vector<std::string>{"CAFE", "COLOR", "ZEBRA", "COLOUR", "AESTHETE"}));

    // An encoding belongs to the list before it: one in front of every list, or a
    // second one for the same list, is refused.
    const std::vector<std::string> tail = {"--out",  dir + "/out", "--base", "us3",
                                           "--syn1", "uss3a",      "--syn2", "uss3b"};
    // The output arguments are complete in both cases, so the misplaced encoding is the one thing
    // left to refuse.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--profile", "en", "--words-encoding", "latin1", "--words",
                                   dir + "/british"},
          std::vector<std::string>{"--profile", "en", "--words", dir + "/british",
                                   "--words-encoding", "latin1", "--words-encoding", "UTF-8"}}) {
        args.insert(args.end(), tail.begin(), tail.end());
        EXPECT_EQ(RunMkdict(args, &err), 2);
        EXPECT_NE(err.find("must follow the --words"), std::string::npos) << err;
    }
}
