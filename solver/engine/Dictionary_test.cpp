#include "solver/engine/Dictionary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/testsupport/TempPrefix.h"
#include "solver/engine/DictionaryWriter.h"
#include "solver/engine/IndexLoop.h"

using namespace engine;

namespace {

std::string Le32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
            static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

std::string IndexRec(int32_t offset, int length, int position, char letter) {
    return Le32(offset) + static_cast<char>(length) + static_cast<char>(position) + letter;
}

std::string WordRec(const std::string& word, int32_t link = kNoSynonymMarker) {
    return word + std::string(1, '\0') + Le32(link);
}

void WriteScrambled(const std::string& path, std::string bytes) {
    engine::Scramble(bytes);
    testsupport::WriteHostFile(path, bytes);
}

std::string ReadUnscrambled(const std::string& path) {
    std::string bytes = testsupport::ReadHostFile(path);
    engine::Scramble(bytes);
    return bytes;
}

// Every record of a run, read with the buffered reader, up to the run's end
// (the P-th letter changes, an empty record, the end of the file).
std::vector<std::string> RunWords(Dictionary& d, int length, int position, unsigned char letter) {
    std::vector<std::string> out;
    WordRecordReader reader(d.WordFile(), d.RunOffsetOf(length, position, letter));
    WordRecord r;
    while (reader.Next(r) && static_cast<int>(r.word.size()) >= position &&
           static_cast<unsigned char>(r.word[position - 1]) == letter)
        out.push_back(r.word);
    return out;
}

std::vector<std::string> Stretch(Dictionary& d, int length) {
    std::vector<std::string> out;
    WordRecordReader reader(d.WordFile(), d.RunOffsetOf(length, 1, 'A'));
    WordRecord r;
    while (reader.Next(r) && !r.word.empty() && static_cast<int>(r.word.size()) <= length)
        out.push_back(r.word);
    return out;
}

class DictionaryTest : public ::testing::Test {
  protected:
    testsupport::TempPrefix prefix;
    std::string dir = prefix.Scratch() + "/dict";

    engine::CompileResult Compile(const std::vector<std::string>& words,
                                  const engine::Thesaurus& th = {},
                                  engine::WriterOptions options = {}, const std::string& where = "",
                                  const engine::FileBases& bases = {}) {
        return engine::CompileToDir(options, words, th, where.empty() ? dir : where, bases);
    }
    bool OpenFixture(Dictionary& d, int language = 9) {
        return d.OpenHostFiles(dir + "/test.cff", dir + "/tests1.ccf", dir + "/tests2.ccf",
                               language);
    }
    std::string WinDir(const std::string& host) {
        std::filesystem::create_directories(host);
        return platform::HostToWindows(host).value() + "\\";
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The letter list

TEST(LetterListTest, AddsOnceIndexesFromOneAndOverflowsAtFortyOne) {
    TLetterList l;
    l.ClearLetters();
    l.AddLetter('B');
    l.AddLetter('A');
    l.AddLetter('B');
    EXPECT_EQ(l.LetterCount(), 2);
    EXPECT_EQ(l.LetterIndex('B'), 1);
    EXPECT_EQ(l.LetterIndex('A'), 2);
    EXPECT_EQ(l.LetterIndex('C'), -1);
    EXPECT_FALSE(l.HasLetter(0));
    l.ClearLetters();
    EXPECT_EQ(l.LetterCount(), 0);
    EXPECT_FALSE(l.HasLetter('A'));
    for (int i = 0; i < MaxLetterList; ++i) l.AddLetter(static_cast<unsigned char>(0x41 + i));
    l.AddLetter(0x41);  // present: no overflow
    try {
        l.AddLetter(0xFF);
        FAIL() << "no overflow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MaxLetterList overflow.");
    }
    EXPECT_EQ(l.LetterCount(), MaxLetterList);
}

// ---------------------------------------------------------------------------
// The index loop's counters

TEST(IndexLoopTest, CountersDecideHowManyRecordsAreRead) {
    struct Case {
        int letters;
        char letter;
        int taken;  // records stored before the loop ends
    };
    // One letter, no 'A': every record completes a count: 30 groups of 31.
    // Two letters, all 'A': each one advances h and restarts the count, which
    // then never completes: 30 positions in each of 30 groups.
    // One letter, all 'A': each costs the 'A' step and a completed count.
    for (const Case& c :
         {Case{1, 'B', 930}, Case{2, 'A', 900}, Case{1, 'A', 450}, Case{0, 'B', 0}}) {
        IndexLoop loop(c.letters);
        int taken = 0;
        while (loop.WantsRecord() && loop.Take(3, 1, static_cast<unsigned char>(c.letter))) ++taken;
        EXPECT_EQ(taken, c.taken) << c.letters << " letters, letter " << c.letter;
        EXPECT_FALSE(loop.WantsRecord());
    }
}

TEST(IndexLoopTest, LengthOrPositionAboveThirtyEndsTheIndex) {
    for (auto [length, position] : {std::pair{31, 1}, std::pair{1, 31}, std::pair{255, 0}}) {
        IndexLoop loop(26);
        ASSERT_TRUE(loop.WantsRecord());
        EXPECT_TRUE(loop.Take(2, 1, 'B'));
        ASSERT_TRUE(loop.WantsRecord());
        EXPECT_FALSE(loop.Take(length, position, 'B'));
        EXPECT_FALSE(loop.WantsRecord());
    }
}

// ---------------------------------------------------------------------------
// Loading: alphabet and index

TEST_F(DictionaryTest, EveryWordIsFoundThroughEachOfItsRuns) {
    const std::vector<std::string> words = {"KAT", "HUND",   "AND", "ABE", "BAD",
                                            "ODA", "TO ORD", "A",   "GAS", "ALBA"};
    engine::Thesaurus th;
    th.groups.push_back({"HUND", {"VOVSE", "K\xD8TER"}});
    const auto out = Compile(words, th);
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d));
    EXPECT_EQ(d.Letters().AsString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");

    EXPECT_EQ(Stretch(d, 3), (std::vector<std::string>{"ABE", "AND", "BAD", "GAS", "KAT", "ODA"}));
    EXPECT_EQ(Stretch(d, 1), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Stretch(d, 6), (std::vector<std::string>{"TO ORD"}));
    EXPECT_EQ(RunWords(d, 3, 2, 'A'), (std::vector<std::string>{"BAD", "GAS", "KAT"}));
    EXPECT_EQ(RunWords(d, 3, 3, 'A'), (std::vector<std::string>{"ODA"}));
    EXPECT_EQ(RunWords(d, 4, 4, 'A'), (std::vector<std::string>{"ALBA"}));
    EXPECT_EQ(RunWords(d, 6, 4, 'O'), (std::vector<std::string>{"TO ORD"}));
    // No run: 0, and a reader made for it reads nothing.
    EXPECT_EQ(d.RunOffsetOf(3, 1, 'Z'), 0);
    EXPECT_EQ(d.RunOffsetOf(9, 1, 'A'), 0);
    EXPECT_TRUE(RunWords(d, 3, 1, 'Z').empty());
    EXPECT_EQ(d.RunOffsetOf(6, 3, ' '), 0);  // a blank has no runs

    // Links: the word that heads a group carries its offset.
    WordRecordReader reader(d.WordFile(), d.RunOffsetOf(4, 1, 'H'));
    WordRecord r;
    ASSERT_TRUE(reader.Next(r));
    EXPECT_EQ(r.word, "HUND");
    EXPECT_TRUE(r.hasSynonyms);
    EXPECT_EQ(r.link, out.GroupOffset("HUND"));
    EXPECT_GT(r.link, 0);
}

TEST_F(DictionaryTest, RunsKeyedFromTheEndStopAtTheirOwnLength) {
    // "*NG" keyed at -1 reads WordIndex[L][L]['G'] for every L: a following word of
    // another length that ends in G must not continue the run.
    Compile({"SANG", "GANG", "RING", "KING", "SLANG", "TING", "BRING", "LG"});
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d));
    for (int length = 2; length <= 5; ++length) {
        WordRecordReader reader(d.WordFile(), d.RunOffsetOf(length, length, 'G'));
        WordRecord r;
        int n = 0;
        while (reader.Next(r) && !r.word.empty() && r.word.back() == 'G') {
            EXPECT_EQ(static_cast<int>(r.word.size()), length) << r.word;
            ++n;
        }
        EXPECT_EQ(n, length == 2 ? 1 : length == 4 ? 5 : length == 5 ? 2 : 0);
    }
}

TEST_F(DictionaryTest, BufferedReaderGivesTheRecordsOfReadWordRecord) {
    std::vector<std::string> words;
    for (int i = 0; i < 1500; ++i) {  // several buffers' worth in one run
        std::string w = "A";
        for (int v = i, n = 0; n < 5; ++n, v /= 7) w += static_cast<char>('B' + v % 7);
        words.push_back(w);
    }
    engine::Thesaurus th;
    th.groups.push_back({"ABBBBB", {"X"}});
    Compile(words, th);
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d));
    const int32_t offset = d.RunOffsetOf(6, 1, 'A');
    WordRecordReader reader(d.WordFile(), offset);
    platform::BinaryFile same;  // the reader moves the word file's position
    ASSERT_TRUE(same.OpenHost(dir + "/test.cff"));
    ASSERT_TRUE(same.Seek(offset));
    WordRecord a, b;
    int n = 0;
    for (;;) {
        const bool more = reader.Next(a);
        ReadWordRecord(same, b);
        ASSERT_EQ(a.word, b.word);
        ASSERT_EQ(a.link, b.link);
        ASSERT_EQ(a.hasSynonyms, b.hasSynonyms);
        if (!more) break;
        ++n;
    }
    EXPECT_GT(n, 1500 * 6);  // every block of length 6 up to the end of the file
}

TEST_F(DictionaryTest, DanishSeedingPutsAeOeAaAfterZAndTheHeaderAfterThem) {
    engine::WriterOptions o;
    o.language = 6;
    o.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5";
    Compile({"\xC6"
             "BLE"},
            {}, o);
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d, 6));
    EXPECT_EQ(d.Letters().AsString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5");
    EXPECT_EQ(RunWords(d, 4, 1, 0xC6), (std::vector<std::string>{"\xC6"
                                                                 "BLE"}));

    o.alphabet =
        "\xC4"
        "AB";
    Compile({"\xC4"
             "BA"},
            {}, o);
    ASSERT_TRUE(OpenFixture(d, 6));
    EXPECT_EQ(d.Letters().LetterCount(), 30);
    EXPECT_EQ(d.Letters().LetterIndex(0xC4), 30);
    EXPECT_EQ(RunWords(d, 3, 1, 0xC4), (std::vector<std::string>{"\xC4"
                                                                 "BA"}));
    // The same header under another language keeps header order.
    o.language = 9;
    Compile({"\xC4"
             "BA"},
            {}, o);
    ASSERT_TRUE(OpenFixture(d, 9));
    EXPECT_EQ(d.Letters().AsString(),
              "\xC4"
              "AB");
}

TEST_F(DictionaryTest, HandWrittenIndexFollowsTheLoopRules) {
    // Header "AB"; word records after an index of hand-made records.
    const std::string header = std::string("AB") + '\0';
    const int32_t words = static_cast<int32_t>(header.size() + 7 * 7);
    std::string index = IndexRec(words, 2, 1, 'A') +        // stored
                        IndexRec(words + 100, 0, 1, 'B') +  // length 0: skipped
                        IndexRec(words + 200, 2, 0, 'B') +  // position 0: skipped
                        IndexRec(words + 300, 2, 1, 'Q') +  // not in the alphabet: skipped
                        IndexRec(words + 7, 2, 1, 'B') +    // stored: reading went on
                        IndexRec(0, 31, 1, 'B') +           // ends the index
                        IndexRec(words, 3, 3, 'B');         // never read
    WriteScrambled(dir + "/test.cff", header + index + WordRec("AB") + WordRec("BA"));
    WriteScrambled(dir + "/tests1.ccf", "");
    WriteScrambled(dir + "/tests2.ccf", "");
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d));
    EXPECT_EQ(d.RunOffsetOf(2, 1, 'A'), words);
    EXPECT_EQ(d.RunOffsetOf(2, 1, 'B'), words + 7);
    EXPECT_EQ(d.RunOffsetOf(3, 3, 'B'), 0);
    EXPECT_EQ(RunWords(d, 2, 1, 'B'), (std::vector<std::string>{"BA"}));
}

TEST_F(DictionaryTest, WordIndexIsClearedAtEveryLoad) {
    Compile({"LANGEORD", "KORT"});
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d));
    ASSERT_NE(d.RunOffsetOf(8, 1, 'L'), 0);
    Compile({"KORT"});
    ASSERT_TRUE(OpenFixture(d));
    EXPECT_EQ(d.RunOffsetOf(8, 1, 'L'), 0);
    EXPECT_EQ(d.RunOffsetOf(8, 1, 'A'), 0);
    EXPECT_TRUE(Stretch(d, 8).empty());
}

TEST_F(DictionaryTest, ReadWordRecordAtTheEndAndTheTwoByteMarker) {
    const std::string path = dir + "/words.bin";
    WriteScrambled(path, WordRec("AB", static_cast<int32_t>(0x0000FEFE)) + WordRec("CD", 0x1234));
    platform::BinaryFile f;
    ASSERT_TRUE(f.OpenHost(path));
    std::string w;
    bool syn = true;
    int32_t link = 7;
    ReadWordRecord(f, w, syn, link);
    EXPECT_EQ(w, "AB");
    EXPECT_FALSE(syn);  // FE FE 00 00: the first two bytes decide
    EXPECT_EQ(link, 0x0000FEFE);
    ReadWordRecord(f, w, syn, link);
    EXPECT_EQ(w, "CD");
    EXPECT_TRUE(syn);
    EXPECT_EQ(link, 0x1234);
    ReadWordRecord(f, w, syn, link);
    EXPECT_EQ(w, "");
    EXPECT_FALSE(syn);
    EXPECT_EQ(link, 0);
}

// ---------------------------------------------------------------------------
// Damage: the specified error or fewer words, never a crash or a hang

TEST_F(DictionaryTest, DamagedHeadersAndIndexesGiveTheirErrors) {
    WriteScrambled(dir + "/tests1.ccf", "");
    WriteScrambled(dir + "/tests2.ccf", "");
    struct Case {
        std::string bytes;
        const char* error;
    };
    std::string fortyOne;
    for (int i = 0; i < 41; ++i) fortyOne += static_cast<char>(0x41 + i);
    const Case cases[] = {
        {std::string("AB") + '\0' + IndexRec(9, 1, 1, 'A') + "\x01\x02",
         "Fejl i MyBlockRead 1"},                     // cut-off index
        {std::string("AB"), "Fejl i MyBlockRead 1"},  // no zero byte, no index
        {fortyOne + '\0', "MaxLetterList overflow."},
    };
    for (const Case& c : cases) {
        WriteScrambled(dir + "/test.cff", c.bytes);
        Dictionary d;
        try {
            OpenFixture(d);
            ADD_FAILURE() << "no error for " << c.bytes.size() << " bytes";
        } catch (const EDictionaryError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // An empty file has no letters, so the counted loop reads no index at all.
    WriteScrambled(dir + "/test.cff", "");
    {
        Dictionary d;
        ASSERT_TRUE(OpenFixture(d));
        EXPECT_EQ(d.Letters().LetterCount(), 0);
    }
    // Under the Danish seeding the same file still has 29 letters, so the index
    // it lacks is reported.
    {
        Dictionary d;
        try {
            OpenFixture(d, 6);
            ADD_FAILURE() << "no error for an empty Danish word file";
        } catch (const EDictionaryError& e) {
            EXPECT_STREQ(e.what(), "Fejl i MyBlockRead 1");
        }
        EXPECT_EQ(d.Letters().AsString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5");
    }
    // The entries read before the damage stay.
    WriteScrambled(dir + "/test.cff", std::string("AB") + '\0' + IndexRec(77, 1, 1, 'A') + "\x01");
    Dictionary d;
    EXPECT_THROW(OpenFixture(d), EDictionaryError);
    EXPECT_EQ(d.RunOffsetOf(1, 1, 'A'), 77);
}

TEST_F(DictionaryTest, HugeOrEndlessHeadersFailAtOnce) {
    WriteScrambled(dir + "/tests1.ccf", "");
    WriteScrambled(dir + "/tests2.ccf", "");
    const auto error = [&] {
        Dictionary d;
        try {
            OpenFixture(d);
        } catch (const EDictionaryError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Sparse files of zeros (0xA7 once unscrambled: one letter, over and over):
    // larger than 32-bit offsets reach, or just large, they fail without being
    // read through.
    for (const int64_t size : {(int64_t{4} << 30) + 1, int64_t{1} << 30}) {
        SCOPED_TRACE(size);
        const std::string path = dir + "/test.cff";
        testsupport::WriteHostFile(path, "");
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        EXPECT_EQ(error(), size > kMaxFileSize ? kFileTooLargeText : kShortIndexText);
    }
    // A synonym file too large for its links is no dictionary either.
    WriteScrambled(dir + "/test.cff", std::string("A") + '\0' + IndexRec(0, 31, 1, 'A'));
    EXPECT_EQ(error(), "no error");
    ASSERT_EQ(truncate((dir + "/tests2.ccf").c_str(), kMaxFileSize + 1), 0);
    EXPECT_EQ(error(), kFileTooLargeText);
    WriteScrambled(dir + "/tests2.ccf", "");
    // A header of one letter repeated past any alphabet's length, then a zero
    // byte and an index, is damage too.
    WriteScrambled(dir + "/test.cff",
                   std::string(kMaxHeaderBytes, 'A') + '\0' + IndexRec(0, 31, 1, 'A'));
    EXPECT_EQ(error(), kShortIndexText);
}

TEST_F(DictionaryTest, DamagedRunsEndLikeTheEndOfTheFile) {
    const std::string header = std::string("AB") + '\0';
    const int32_t base = static_cast<int32_t>(header.size() + 6 * 7);
    const std::string records = WordRec("AB") + std::string(40, 'B') /* no zero byte */;
    const int32_t size = static_cast<int32_t>(header.size() + 6 * 7 + records.size());
    const std::string index =
        IndexRec(base, 2, 1, 'A') +       // AB, then the record without zero
        IndexRec(size + 50, 2, 1, 'B') +  // past the end
        IndexRec(-5, 2, 2, 'B') +         // negative
        IndexRec(size - 3, 2, 2, 'A') +   // three bytes before the end
        IndexRec(size, 2, 1, 'A' + 25) +  // exactly the end (Z: not in alphabet)
        IndexRec(0, 31, 0, 'B');
    WriteScrambled(dir + "/test.cff", header + index + records);
    WriteScrambled(dir + "/tests1.ccf", "");
    WriteScrambled(dir + "/tests2.ccf", "");
    Dictionary d;
    ASSERT_TRUE(OpenFixture(d));
    for (int32_t offset : {base, size + 50, -5, size - 3, size, size - 1}) {
        WordRecordReader reader(d.WordFile(), offset);
        ASSERT_TRUE(d.WordFile().Seek(std::max(offset, 0)));
        WordRecord a, b;
        std::vector<std::string> got;
        while (reader.Next(a)) got.push_back(a.word);
        if (offset == base)
            EXPECT_EQ(got, (std::vector<std::string>{"AB"}));
        else
            EXPECT_TRUE(got.empty()) << offset;
        EXPECT_EQ(a.word, "");
        EXPECT_EQ(a.link, 0);
        if (offset > 0) {
            for (size_t i = 0; i <= got.size(); ++i) ReadWordRecord(d.WordFile(), b);
            EXPECT_EQ(b.word, "");  // the byte-wise reader ends at the same place
        }
    }
    // A link cut off by the end of the file.
    WriteScrambled(dir + "/words.bin", WordRec("AB") + "CD" + '\0' + "\x01\x02");
    platform::BinaryFile f;
    ASSERT_TRUE(f.OpenHost(dir + "/words.bin"));
    WordRecordReader reader(f, 1);  // in the middle of "AB": "B" is a record
    WordRecord r;
    EXPECT_TRUE(reader.Next(r));
    EXPECT_EQ(r.word, "B");
    EXPECT_FALSE(reader.Next(r));
}

TEST_F(DictionaryTest, EveryCutAndFlippedByteOfAFixtureIsSurvived) {
    engine::Thesaurus th;
    th.groups.push_back({"ABE", {"KAT"}});
    Compile({"ABE", "KAT", "BAD", "ODA", "ALBA", "A", "KATTE"}, th);
    const std::string good = ReadUnscrambled(dir + "/test.cff");
    std::mt19937 random(12345);
    int serial = 0;
    auto exercise = [&](const std::string& bytes) {
        // A fresh name each time: replacing one file over and over makes the file
        // system flush it at every close.
        const std::string path = dir + "/damaged" + std::to_string(serial++) + ".cff";
        WriteScrambled(path, bytes);
        struct Remove {
            std::string p;
            ~Remove() { std::filesystem::remove(p); }
        } remove{path};
        Dictionary d;
        try {
            if (!d.OpenHostFiles(path, dir + "/tests1.ccf", dir + "/tests2.ccf", 9)) return;
        } catch (const EDictionaryError&) {
            return;  // the specified error
        }
        int64_t records = 0;
        for (int length = 1; length <= kMaxWordLength; ++length) {
            for (int p = 1; p <= length; ++p) {
                for (int li = 1; li <= d.Letters().LetterCount(); ++li) {
                    if (d.RunOffset(length, p, li) == 0) continue;
                    WordRecordReader reader(d.WordFile(), d.RunOffset(length, p, li));
                    WordRecord r;
                    while (reader.Next(r)) {
                        ASSERT_LE(r.word.size(), 30u);
                        ++records;
                    }
                }
            }
        }
        // Reading to the end of the file from each run is bounded by the file.
        ASSERT_LE(records, static_cast<int64_t>(bytes.size()) * 465 * 40);
    };
    for (size_t cut = 0; cut < good.size(); cut += 3) exercise(good.substr(0, cut));
    for (int i = 0; i < 300; ++i) {
        std::string bytes = good;
        bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        exercise(bytes);
    }
}

// ---------------------------------------------------------------------------
// Open: the program's folder first, then the install path

TEST_F(DictionaryTest, OpenTakesAllThreeFromOnePlace) {
    const std::string progHost = prefix.Scratch() + "/prog", instHost = prefix.Scratch() + "/inst";
    const engine::FileBases bases{"dk3", "dks3a", "dks3b"};
    engine::WriterOptions prog, inst;
    prog.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    inst.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // tells the two apart
    engine::Thesaurus instTh;
    instTh.groups.push_back({"INST", {"ALLATION"}});
    Compile({"PROG"}, {}, prog, progHost, bases);
    Compile({"INST"}, instTh, inst, instHost, bases);
    const std::string progWin = WinDir(progHost), instWin = WinDir(instHost);

    Dictionary d;
    ASSERT_EQ(d.Open("dk3", "dks3a", "dks3b", 9, progWin, instWin), Dictionary::OpenResult::Ok);
    EXPECT_EQ(d.Letters().LetterCount(), 26);

    // Any one file missing beside the program: all three come from the install path.
    for (const char* missing : {"/dks3a.ccf", "/dks3b.ccf", "/dk3.cff"}) {
        std::filesystem::rename(progHost + missing, progHost + "/moved");
        ASSERT_EQ(d.Open("dk3", "dks3a", "dks3b", 9, progWin, instWin), Dictionary::OpenResult::Ok)
            << missing;
        EXPECT_EQ(d.Letters().LetterCount(), 25) << missing;
        EXPECT_EQ(d.SynonymFile1().Size(),
                  static_cast<int64_t>(std::filesystem::file_size(instHost + "/dks3a.ccf")));
        std::filesystem::rename(progHost + "/moved", progHost + missing);
    }

    // Names match whatever their case on disk; the install path is joined as it
    // stands (no separator is added).
    std::filesystem::rename(instHost + "/dk3.cff", instHost + "/DK3.CFF");
    ASSERT_EQ(d.Open("dk3", "dks3a", "DKS3B", 9, "", instWin), Dictionary::OpenResult::Ok);
    EXPECT_EQ(d.Letters().LetterCount(), 25);
    EXPECT_EQ(d.Open("dk3", "dks3a", "dks3b", 9, "", instWin.substr(0, instWin.size() - 1)),
              Dictionary::OpenResult::NotFound);
    EXPECT_FALSE(d.IsOpen());
    EXPECT_EQ(d.RunOffsetOf(4, 1, 'I'), 0);
    EXPECT_EQ(d.Open("nix", "dks3a", "dks3b", 9, progWin, instWin),
              Dictionary::OpenResult::NotFound);
    EXPECT_TRUE(d.CloseFiles());
}

// Installed dictionaries lie in "crossword-zemble" below the system's data
// folders; they come after the program's folder and the install path, and the
// first data folder that holds all three files wins.
TEST_F(DictionaryTest, OpenFallsBackToTheDataFoldersInTheirOrder) {
    const std::string progHost = prefix.Scratch() + "/prog", dataA = prefix.Scratch() + "/a",
                      dataB = prefix.Scratch() + "/b";
    const engine::FileBases bases{"us3", "uss3a", "uss3b"};
    engine::WriterOptions prog, a, b;
    prog.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    a.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    b.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWX";
    Compile({"PROG"}, {}, prog, progHost, bases);
    Compile({"DATA"}, {}, a, dataA + "/crossword-zemble", bases);
    Compile({"DATA"}, {}, b, dataB + "/crossword-zemble", bases);
    setenv("XDG_DATA_DIRS", (prefix.Scratch() + "/none:" + dataA + ":" + dataB).c_str(), 1);
    const std::string progWin = WinDir(progHost), nowhere = WinDir(prefix.Scratch()) + "x\\";

    Dictionary d;
    ASSERT_EQ(d.Open("us3", "uss3a", "uss3b", 9, progWin, nowhere), Dictionary::OpenResult::Ok);
    EXPECT_EQ(d.Letters().LetterCount(), 26);
    ASSERT_EQ(d.Open("us3", "uss3a", "uss3b", 9, nowhere, nowhere), Dictionary::OpenResult::Ok);
    EXPECT_EQ(d.Letters().LetterCount(), 25);
    // A data folder missing one of the three is passed over for the next.
    std::filesystem::remove(dataA + "/crossword-zemble/uss3b.ccf");
    ASSERT_EQ(d.Open("us3", "uss3a", "uss3b", 9, nowhere, nowhere), Dictionary::OpenResult::Ok);
    EXPECT_EQ(d.Letters().LetterCount(), 24);
    EXPECT_EQ(
        d.SynonymFile2().Size(),
        static_cast<int64_t>(std::filesystem::file_size(dataB + "/crossword-zemble/uss3b.ccf")));
    std::filesystem::remove(dataB + "/crossword-zemble/us3.cff");
    EXPECT_EQ(d.Open("us3", "uss3a", "uss3b", 9, nowhere, nowhere),
              Dictionary::OpenResult::NotFound);
    EXPECT_FALSE(d.IsOpen());
}

// A FIFO (an open would block) or a link to a device (reads never end) under a
// dictionary's name ends the load with an error that names it, at once; a folder
// under the name is no file, as on Windows.
TEST_F(DictionaryTest, FilesThatAreNotRegularEndTheLoad) {
    const std::string progHost = prefix.Scratch() + "/prog";
    Compile({"PROG"}, {}, {}, progHost, {"dk3", "dks3a", "dks3b"});
    const std::string progWin = WinDir(progHost);
    Dictionary d;
    std::filesystem::remove(progHost + "/dks3b.ccf");
    ASSERT_EQ(mkfifo((progHost + "/dks3b.ccf").c_str(), 0600), 0);
    try {
        d.Open("dk3", "dks3a", "dks3b", 9, progWin, progWin);
        ADD_FAILURE() << "a FIFO was opened";
    } catch (const EDictionaryError& e) {
        EXPECT_NE(std::string(e.what()).find("dks3b.ccf is not a regular file"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(d.IsOpen());
    std::filesystem::remove(progHost + "/dks3b.ccf");
    std::filesystem::create_symlink("/dev/zero", progHost + "/dks3b.ccf");
    EXPECT_THROW(d.Open("dk3", "dks3a", "dks3b", 9, progWin, progWin), EDictionaryError);
    std::filesystem::remove(progHost + "/dks3b.ccf");
    std::filesystem::create_directory(progHost + "/dks3b.ccf");
    EXPECT_EQ(d.Open("dk3", "dks3a", "dks3b", 9, progWin, progWin),
              Dictionary::OpenResult::NotFound);
}
