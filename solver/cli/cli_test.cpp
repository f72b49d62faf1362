/*
 * Runs the tarvix-search command against small dictionaries compiled on the spot and checks its
 * listing, its messages and its exit status. Most tests go through Search, which calls
 * RunSearchCli in-process with string outputs; where real file descriptors matter, they start the
 * built program or drive FdOutput directly. The CliTest fixture supplies a default English
 * dictionary, which a test may replace by calling Compile again before it searches. AnagramCliTest
 * builds on that fixture with words that share their letters.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "platform/Paths.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/ScopedEnv.h"
#include "platform/testsupport/TempPrefix.h"
#include "shared/ComRegUnit.h"
#include "solver/cli/SearchCli.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

// What one in-process run left behind. The two texts are kept apart so that a test can show that
// an error put nothing into the listing.
struct CliRun {
    int status;
    std::string out, err;
};

// Takes the arguments without a program name. The outputs are new for each call, but dictionary
// files and registry values written earlier in the same test still count.
CliRun Search(const std::vector<std::string>& args) {
    cli::StringOutput out, err;
    const int status = cli::RunSearchCli(args, out, err);
    return {status, out.Text(), err.Text()};
}

// English dictionary (number 4) files in a scratch folder of a fresh prefix.
class CliTest : public ::testing::Test {
  protected:
    // CAT has a synonym group and COT and CUT have none, so one mask shows words with and without
    // the mark. PUSS is a synonym but not a word of the list, so no listing contains it.
    void SetUp() override {
        dir = prefix.Scratch() + "/dicts";
        engine::Thesaurus thesaurus;
        thesaurus.groups.push_back({"CAT", {"PUSS"}});
        Compile({"CAT", "COT", "CUT", "DOG", "ACE", "AXE", "APE", "CAFE", "SPHINX"}, thesaurus,
                {"us3", "uss3a", "uss3b"});
    }
    // Writes the dictionary files named by bases into dir, replacing those of the same name. The
    // words need not be sorted: SetUp gives DOG before ACE, and the listing still comes by length
    // and then by alphabet.
    void Compile(const std::vector<std::string>& words, const engine::Thesaurus& thesaurus,
                 engine::FileBases bases, engine::WriterOptions options = {}) {
        engine::CompileToDir(options, words, thesaurus, dir, bases);
    }

    testsupport::TempPrefix prefix;
    // A host path without a trailing slash; tests append names such as "/us3.cff" to it.
    std::string dir;
};

}  // namespace

TEST_F(CliTest, ListsWordsWithMarksAndExitsLikeGrep) {
    // The small letters of the mask find words stored in capitals.
    CliRun run = Search({"-d", "4", "--dir", dir, "c?t"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "CAT (s)\nCOT\nCUT\n");
    EXPECT_EQ(run.err, "");

    // The joined spellings -d4 and --dir=DIR mean the same as the separate ones, and --no-synonyms
    // drops the mark, not the word.
    run = Search({"-d4", "--dir=" + dir, "--no-synonyms", "C?T"});
    EXPECT_EQ(run.out, "CAT\nCOT\nCUT\n");

    // The end text goes to err, so a program reading the listing gets an empty one.
    run = Search({"-d", "4", "--dir", dir, "Q*"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Sorry - No words were found...\n");

    // Three words fit A?E. A limit of 2 keeps the first two in listing order, and a listing cut by
    // the limit is still a success.
    run = Search({"-d", "4", "--dir", dir, "-n", "2", "A?E"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ACE\nAPE\n");
    EXPECT_EQ(run.err, "More words were found...\n");

    // 0 lists every match; an empty mask searches as "*", shortest first.
    run = Search({"-d", "4", "--dir", dir, "-n", "0", ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ACE\nAPE\nAXE\nCAT (s)\nCOT\nCUT\nDOG\nCAFE\nSPHINX\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, LetterSetsSwitchAdvancedModeOn) {
    // Without --set, '#' is '?'.
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "A#E"}).out, "ACE\nAPE\nAXE\n");
    // Positions count in the mask as typed: the '#' of "**A#E" is position 4.
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--set", "2=c, x", "A#E"}).out, "ACE\nAXE\n");
    // The range stands for A, B, C and D. Of ACE, APE and AXE, ACE alone has one of these in the
    // middle.
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--set", "2=A-D", "A#E"}).out, "ACE\n");
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--set", "4=P", "**A#E"}).out, "APE\n");
    // The set stays with its '#' when the stars before it collapse.
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--set", "3=H", "**#*"}).out, "SPHINX\n");
}

TEST_F(CliTest, DefaultsFollowTheSolver) {
    // No -d and no saved choice: the dictionary the solver chooses at its first
    // start, by the locale among those found; no --dir: beside the program, then
    // the installation folder of the registry, then the data folders.
    Compile({"HUND", "KATZE"}, {}, {"d_kss", "d_cs1", "d_cs2"},
            {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 7, " ", true});
    // The registry holds a Windows path with a trailing backslash, so the host folder is converted
    // first. The searches below that give no --dir find their files through this value.
    shared::WriteProductString("Tarvix", "InstallDir", "Path",
                               platform::IncludeTrailingBackslash(*platform::HostToWindows(dir)));
    {
        // The other locale variables would win over LANG, so they are passed as null; otherwise
        // the settings of the machine running the test could decide.
        testsupport::ScopedEnv german({{"LANGUAGE", nullptr},
                                       {"LC_ALL", nullptr},
                                       {"LC_MESSAGES", nullptr},
                                       {"LANG", "de_DE.UTF-8"}});
        EXPECT_EQ(Search({"*"}).out, "HUND\nKATZE\n");
    }
    {
        // LC_ALL outranks LANG, so LANG needs no entry here.
        testsupport::ScopedEnv swedish(
            {{"LANGUAGE", nullptr}, {"LC_ALL", "sv_SE.UTF-8"}, {"LC_MESSAGES", nullptr}});
        EXPECT_EQ(Search({"C?T"}).out, "CAT (s)\nCOT\nCUT\n");  // no Swedish: English
        // In a folder given with --dir, among the dictionaries there.
        const std::string other = prefix.Scratch() + "/other";
        // Dictionary words are single bytes, with 0xC5 for Å, while the listing is UTF-8, so the
        // same letter is expected below as C3 85.
        engine::CompileToDir({"ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC4\xC5\xD6", 6, " ", true}, {"\xC5L"},
                             {}, other, {"SV3", "SVs3a", "SVs3b"});
        EXPECT_EQ(Search({"--dir", other, "*"}).out, "\xC3\x85L\n");
        // Without this file the Swedish dictionary no longer counts as found. The fallback,
        // dictionary 1, has no files in this folder either, which makes it an error.
        std::filesystem::rename(other + "/SV3.cff", other + "/gone");
        EXPECT_EQ(Search({"--dir", other, "*"}).status, 2);  // nothing there: dictionary 1
    }
    // Both locale scopes have ended, so the saved number decides, whatever locale the test runs
    // under.
    shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", 4);
    EXPECT_EQ(Search({"C?T"}).out, "CAT (s)\nCOT\nCUT\n");
    shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", 7);  // out of range: 1
    EXPECT_EQ(Search({"*"}).out, "HUND\nKATZE\n");
}

// Rows without --dir fail on the arguments themselves. For the letter limit, the stars of a mask
// count for nothing: a star, 16 letters, a star and 15 question marks ask for 16 + 15 = 31
// letters, one too many.
TEST_F(CliTest, ErrorsExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, looked up anywhere in the error text, so the wording
        // around it is free to change.
        std::string message;
    } cases[] = {
        {{"-d", "4", "--dir", dir, "C\xC3\xA7T"},
         "'\xC3\x87' is not a letter of the dictionary"},  // ç -> Ç
        {{"-d", "4", "--dir", dir, "C\xE2\x82\xACT"},
         "'\xE2\x82\xAC' is not a letter of the dictionary"},  // €
        {{"-d", "4", "--dir", dir, "C\xE2\x88\x9ET"},
         "'\xE2\x88\x9E' is not a letter of the dictionary"},  // ∞
        {{"-d", "4", "--dir", dir, "C1T"}, "'1' is not a letter of the dictionary"},
        {{"-d", "7", "--dir", dir, "CAT"}, "dictionary number must be 1 to 6, not '7'"},
        {{"-d", "x", "CAT"}, "dictionary number must be 1 to 6"},
        {{"-n", "-1", "CAT"}, "word limit must be 0 or more"},
        {{"--set", "32=A", "CAT"}, "position P from 1 to 30"},
        {{"--set", "31=A", "CAT"}, "position P from 1 to 30"},
        {{"--set", "A", "CAT"}, "--set needs P=LETTERS"},
        {{"-d", "4", "--dir", dir, "--set", "2=\xC3\x86", "A#E"},
         "'\xC3\x86' is not a letter of the dictionary"},
        // Letter sets as the user means them, and where the mask has a '#'.
        {{"-d", "4", "--dir", dir, "--set", "2=", "A#E"}, "--set 2= gives no letters"},
        {{"-d", "4", "--dir", dir, "--set", "2=1-9", "A#E"}, "'1' is not a letter"},
        {{"-d", "4", "--dir", dir, "--set", "2=Z-A", "A#E"}, "the range 'Z'-'A' runs backwards"},
        {{"-d", "4", "--dir", dir, "--set", "2=A-", "A#E"}, "a range needs a last letter"},
        {{"-d", "4", "--dir", dir, "--set", "1=A", "A#E"}, "the mask has no '#' at position 1"},
        {{"-d", "4", "--dir", dir, "--set", "4=A", "A#E"}, "the mask has no '#' at position 4"},
        {{"-d", "4", "--dir", dir, std::string(31, '?')},
         "the mask asks for 31 letters; words have at most 30"},
        {{"-d", "4", "--dir", dir, "*" + std::string(16, 'A') + "*" + std::string(15, '?')},
         "the mask asks for 31 letters"},
        {{"--frobnicate", "CAT"}, "unknown option '--frobnicate'"},
        {{"--no-synonyms=1", "CAT"}, "takes no value"},
        {{"-n"}, "option '-n' needs a value"},
        {{}, "no mask given"},
        {{"A", "B"}, "more than one mask given"},
        {{"-d", "3", "--dir", dir, "CAT"},
         "dictionary files dk3.cff, dks3a.ccf and dks3b.ccf not found"},
    };
    for (const auto& c : cases) {
        CliRun run = Search(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        // rfind with start position 0 can match at the very beginning only, which makes this a
        // test of the prefix.
        EXPECT_EQ(run.err.rfind("tarvix-search: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // An error has to be noticed before the first word is listed, or a reader of the output
        // would take a partial listing for an answer.
        EXPECT_EQ(run.out, "") << c.message;
    }
}

// --dir is a folder of this machine, whatever its name holds.
TEST_F(CliTest, DirIsAHostPathWithAnyName) {
    // Each name is legal on the host but awkward elsewhere: a quote, a Windows separator,
    // wildcards, a colon, non-ASCII letters, bytes that are not UTF-8, and a name that looks like
    // a drive. Treating --dir as a Windows path or a pattern would miss the folder.
    for (const std::string& name :
         {std::string("quote\"d"), std::string("back\\slash"), std::string("star*and?mark"),
          std::string("colon:here"), std::string("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"),
          std::string("not utf8 \xFF\xFE"), std::string("C:")}) {
        const std::string odd = prefix.Scratch() + "/" + name;
        std::filesystem::create_directories(odd);
        // The compiled files are copied byte for byte, so the name of the folder is the one thing
        // that differs from the default case.
        for (const char* f : {"/us3.cff", "/uss3a.ccf", "/uss3b.ccf"})
            testsupport::WriteHostFile(odd + f, testsupport::ReadHostFile(dir + f));
        CliRun run = Search({"-d", "4", "--dir", odd, "C?T"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, "CAT (s)\nCOT\nCUT\n") << name;
        // With a trailing slash too.
        run = Search({"-d", "4", "--dir", odd + "/", "C?T"});
        EXPECT_EQ(run.status, 0) << name;
    }
}

// A FIFO or a device in place of a dictionary file: refused at once, status 2.
TEST_F(CliTest, NonRegularDictionaryFilesAreRefused) {
    const std::string path = dir + "/us3.cff";
    // The regular file has to go first, since mkfifo and symlink fail when the name exists.
    unlink(path.c_str());
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    // Mode 0600 lets the owner read it, which rules out missing permission as the reason for the
    // refusal.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    CliRun run = Search({"-d", "4", "--dir", dir, "C?T"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
    unlink(path.c_str());
    // A link to a device needs no special rights, unlike creating a device node. The check has to
    // look at the target of the link; reading /dev/zero would never reach an end.
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    run = Search({"-d", "4", "--dir", dir, "C?T"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

// Starts the real program, because the failure has to come from a file descriptor. /dev/full can
// be opened, but writes to it fail for lack of space.
TEST_F(CliTest, WriteErrorsExitWithTwo) {
    const std::string program = std::string(ZEMBLE_BIN_DIR) + "/tarvix-search";
    testsupport::ProgramRun run =
        testsupport::RunProgram({program, "-d", "4", "--dir", dir, "C?T"}, "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("write error"), std::string::npos) << run.err;
    // The synonym page is output too, so a failed write has to change its status in the same way.
    run = testsupport::RunProgram({program, "-d", "4", "--dir", dir, "--synonyms", "CAT"},
                                  "/dev/full");
    EXPECT_EQ(run.status, 2);
    // The same search without the full device succeeds, which shows that the 2 above came from the
    // writing and not from the search.
    run = testsupport::RunProgram({program, "-d", "4", "--dir", dir, "C?T"});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(CliTest, DamagedDictionaryIsAnError) {
    // An index cut short: the loader's own message, status 2.
    const std::string path = dir + "/us3.cff";
    // The whole file is kept in memory so that the second cut starts from the intact bytes, not
    // from the 40 already left.
    std::string bytes = testsupport::ReadHostFile(path);
    testsupport::WriteHostFile(path, bytes.substr(0, 40));
    CliRun run = Search({"-d", "4", "--dir", dir, "C?T"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Fejl i MyBlockRead 1"), std::string::npos) << run.err;

    // Word records cut off: the runs end there; no crash, nothing listed.
    testsupport::WriteHostFile(path, bytes.substr(0, bytes.size() - 30));
    run = Search({"-d", "4", "--dir", dir, "-n", "0", "*"});
    // Either 0 or 1 will do: records that stop early count as the end of the list, not as an
    // error.
    EXPECT_LE(run.status, 1);
}

// Help that was asked for is a result, so it needs no mask and ends with 0.
TEST_F(CliTest, HelpGoesToStandardOutput) {
    CliRun run = Search({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage: tarvix-search"), std::string::npos);
}

TEST_F(CliTest, SynonymsPrintTheFirstPageAsThePanelShowsIt) {
    // TOM is both a synonym of CAT and the head of its own group, so it carries the mark inside
    // CAT's page. The page keeps the order given here unless --sort is used.
    engine::Thesaurus thesaurus;
    thesaurus.groups.push_back({"CAT", {"PUSS", "TOM", "FELINE"}});
    thesaurus.groups.push_back({"TOM", {"CAT"}});
    Compile({"CAT", "TOM", "DOG"}, thesaurus, {"us3", "uss3a", "uss3b"});

    CliRun run = Search({"-d", "4", "--dir", dir, "--synonyms", "cat"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "** CAT **\n\nPUSS\nTOM (s)\nFELINE\n");
    // The second file holds the same group in alphabetical order.
    run = Search({"-d", "4", "--dir", dir, "--synonyms", "CAT", "--sort"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "** CAT **\n\nFELINE\nPUSS\nTOM (s)\n");

    // DOG is in the dictionary without a group and ZEBRA is not in it at all; both count as
    // nothing found, not as an error.
    run = Search({"-d", "4", "--dir", dir, "--synonyms", "DOG"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no synonyms"), std::string::npos);
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--synonyms", "ZEBRA"}).status, 1);

    // --sort orders a synonym page and means nothing for a mask search. --synonyms already names
    // its word, so a mask beside it is one argument too many.
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--sort", "C?T"}).status, 2);
    EXPECT_EQ(Search({"-d", "4", "--dir", dir, "--synonyms", "CAT", "C?T"}).status, 2);
}

// Anagrams of one word, words from a set of letters and answers of several words.
class AnagramCliTest : public CliTest {
  protected:
    // The base SetUp has to run first, as it sets dir. The second Compile then writes this word
    // list over the default one. EVIL, LEVI, LIVE, VEIL and VILE share their letters, and PAUL
    // MARTIN has a blank inside.
    void SetUp() override {
        CliTest::SetUp();
        engine::Thesaurus thesaurus;
        thesaurus.groups.push_back({"LIVE", {"EXIST"}});
        thesaurus.groups.push_back({"PALM", {"HAND"}});
        Compile({"EVIL", "LIVE", "VEIL", "VILE", "LEVI", "ATE", "EAT", "TEA", "PALM", "LAMP",
                 "TURIN", "RUIN", "TAP", "IVE", "PAUL MARTIN"},
                thesaurus, {"us3", "uss3a", "uss3b"});
    }
    // Takes the arguments by value, since the dictionary options are inserted in front of them.
    CliRun Anagram(std::vector<std::string> args) {
        args.insert(args.begin(), {"-d", "4", "--dir", dir});
        return Search(args);
    }
};

TEST_F(AnagramCliTest, ListsEachModeWithMarksLimitsAndStatus) {
    // Blanks and hyphens between the letters are skipped and small letters are accepted, so this
    // asks for the anagrams of EVIL.
    CliRun run = Anagram({"--anagram", "e-vi l"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "EVIL\nLEVI\nLIVE (s)\nVEIL\nVILE\n");
    EXPECT_EQ(Anagram({"--anagram", "ELIV", "?I??"}).out, "LIVE (s)\nVILE\n");
    EXPECT_EQ(Anagram({"--no-synonyms", "--anagram", "EL??", "?I??"}).out, "LIVE\nVILE\n");
    EXPECT_EQ(Anagram({"--anagram", "PAULMARTIN"}).out, "PAUL MARTIN\n");

    // The limit and the end texts work as in a mask search.
    run = Anagram({"-n", "2", "--anagram", "LIVE"});
    EXPECT_EQ(run.out, "EVIL\nLEVI\n");
    EXPECT_EQ(run.err, "More words were found...\n");
    run = Anagram({"--anagram", "QQQ"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Sorry - No words were found...\n");

    EXPECT_EQ(Anagram({"-n", "0", "--words-from", "LIVETA"}).out,
              "EVIL\nLEVI\nLIVE (s)\nVEIL\nVILE\nATE\nEAT\nIVE\nTEA\n");
    // Against the listing above, --min 4 drops the three-letter words ATE, EAT, IVE and TEA.
    EXPECT_EQ(Anagram({"-n", "0", "--min", "4", "--words-from", "LIVETA"}).out,
              "EVIL\nLEVI\nLIVE (s)\nVEIL\nVILE\n");

    // The nine letters split into 4 + 5: LAMP or PALM uses four, and the rest makes TURIN.
    EXPECT_EQ(Anagram({"-n", "3", "--phrase", "TRAMP UNLI", "--enum", "4,5"}).out,
              "LAMP TURIN\nPALM TURIN\n");
    // Three words from the letters of TEA and five from those of LIVE give 3 x 5 = 15 answers.
    // Each pair comes once, and LIVE has no synonym mark here.
    EXPECT_EQ(Anagram({"-n", "0", "--phrase", "LIVE TEA", "--max-words", "2"}).out,
              "ATE EVIL\nATE LEVI\nATE LIVE\nATE VEIL\nATE VILE\nEAT EVIL\nEAT LEVI\nEAT LIVE\n"
              "EAT VEIL\nEAT VILE\nTEA EVIL\nTEA LEVI\nTEA LIVE\nTEA VEIL\nTEA VILE\n");
    // Two words of at least four letters need eight, but LIVETEA has seven, so there is no answer.
    EXPECT_EQ(Anagram({"--phrase", "LIVETEA", "--max-words", "3", "--min", "4"}).status, 1);
}

// The lengths 4,3 and also 1,2,3,1 add up to the seven letters of LIVETEA, so those rows fail on
// the mix of options or the number of lengths, not on a wrong sum.
TEST_F(AnagramCliTest, UsageErrorsExitWithTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--anagram", "LI1E"}, "--anagram: '1' is not a letter of the dictionary"},
        {{"--anagram", "L\xC3\x86VE"}, "'\xC3\x86' is not a letter of the dictionary"},
        {{"--words-from", " - "}, "--words-from needs letters"},
        {{"--anagram", std::string(31, 'A')}, "more than 30 letters"},
        {{"--anagram", "LIVE", "?I*"}, "the mask of --anagram takes letters, '?' and blanks"},
        {{"--anagram", "LIVE", "?I???"}, "the mask has room for 5 letters; --anagram gives 4"},
        {{"--anagram", "LIVE", "--min", "3"}, "--anagram takes no --enum, --max-words or --min"},
        {{"--anagram", "LIVE", "A", "B"}, "--anagram takes at most one mask"},
        {{"--words-from", "LIVE", "L???"}, "--words-from takes no mask"},
        {{"--phrase", "LIVETEA"}, "--phrase needs either --enum A,B[,C] or --max-words K"},
        {{"--phrase", "LIVETEA", "--enum", "4,3", "--max-words", "2"}, "either --enum"},
        {{"--phrase", "LIVETEA", "--enum", "4,3", "--min", "3"}, "--min goes with --max-words"},
        {{"--phrase", "LIVETEA", "--enum", "7"}, "--enum needs two or three word lengths"},
        {{"--phrase", "LIVETEA", "--enum", "1,2,3,1"}, "--enum needs two or three"},
        {{"--phrase", "LIVETEA", "--enum", "4,x"}, "--enum needs two or three"},
        {{"--phrase", "LIVETEA", "--max-words", "4"}, "--max-words must be 2 or 3"},
        {{"--words-from", "LIVE", "--min", "0"}, "--min must be a number of letters"},
        {{"--anagram", "LIVE", "--words-from", "LIVE"}, "--words-from cannot go with --anagram"},
        {{"--anagram", "LIVE", "--set", "1=A"}, "--set goes with a mask, not with --anagram"},
        {{"--anagram", "LIVE", "--synonyms", "LIVE"}, "--synonyms cannot go with --anagram"},
        {{"--min", "3", "L*"}, "--min goes with --words-from or --phrase"},
        {{"--enum", "3,4", "L*"}, "--enum and --max-words go with --phrase"},
    };
    // The checks match those of ErrorsExitWithTwo, but Anagram puts a valid dictionary in front,
    // so each row fails on its own arguments.
    for (const auto& c : cases) {
        CliRun run = Anagram(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.err.rfind("tarvix-search: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.message;
    }
}

// The program (huge-page scratch, reads of up to a megabyte, its own output
// buffer) lists what the engine lists in-process, for listings far larger than
// any of its buffers.
TEST_F(CliTest, TheProgramListsWhatTheEngineListsInProcess) {
    // The fixed seed gives the same words on each run. The letters come from the generator by
    // remainder, not through a distribution, whose results may differ between libraries.
    std::mt19937 random(5);
    std::vector<std::string> words;
    engine::Thesaurus thesaurus;
    for (int i = 0; i < 40000; ++i) {
        // Lengths run from 3 to 11, as the remainder is 0 to 8. The A's are placeholders that the
        // next loop overwrites.
        std::string w(3 + random() % 9, 'A');
        for (char& c : w) c = static_cast<char>('A' + random() % 26);
        words.push_back(w);
        // Every seventh word gets synonyms, so marked and unmarked lines mix throughout the
        // listing.
        if (i % 7 == 0) thesaurus.groups.push_back({w, {"SYN"}});
    }
    Compile(words, thesaurus, {"us3", "uss3a", "uss3b"});
    const std::string program = std::string(ZEMBLE_BIN_DIR) + "/tarvix-search";
    for (const char* mask : {"*", "*Q*", "A*E*", "??X??*"}) {
        // The in-process result serves as the reference; limit 0 makes both sides list every
        // match.
        const CliRun inProcess = Search({"-d", "4", "--dir", dir, "-n", "0", mask});
        const std::string listing = prefix.Scratch() + "/listing";
        const testsupport::ProgramRun run =
            testsupport::RunProgram({program, "-d", "4", "--dir", dir, "-n", "0", mask}, listing);
        EXPECT_EQ(run.status, inProcess.status) << mask;
        EXPECT_EQ(testsupport::ReadHostFile(listing), inProcess.out) << mask;
        // Two empty listings would be equal as well, so this makes sure there was something to
        // compare.
        EXPECT_GT(inProcess.out.size(), 1000u) << mask;
    }
}

TEST(Output, PassesLargeWritesWholeAndKeepsTheFirstError) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // 300,000 bytes are more than a pipe holds by default on Linux, so the writer would block for
    // good without a thread that drains it.
    std::string large(300 * 1000, 'x');
    // Line ends all through the text show that they neither split nor reorder the data when line
    // buffering is off.
    for (size_t i = 0; i < large.size(); i += 7) large[i] = '\n';
    std::string received;
    // The loop ends when read returns 0, which happens once the write end is closed. The close
    // below therefore has to come before the join.
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    });
    {
        cli::FdOutput out(fds[1], /*lineBuffered=*/false);
        out << "head\n";
        out << large;
        out << 't' << std::string_view("ail");
        // Pushes out what is still buffered while the descriptor is open; without it the short
        // pieces after the large block could be lost.
        EXPECT_TRUE(out.Flush());
        // Ends the reader and at the same time makes the next write fail with EBADF.
        close(fds[1]);
        out << "lost";
        EXPECT_FALSE(out.Flush());
        EXPECT_EQ(out.Error(), EBADF);
        // Once a write has failed, later flushes report failure too, although more text was
        // accepted in between.
        out << "still lost";
        EXPECT_FALSE(out.Flush());
    }
    // The join has to come before received is looked at, since the thread appends to it until
    // then.
    reader.join();
    close(fds[0]);
    EXPECT_EQ(received, "head\n" + large + "tail");
}
