/*
 * Turns command-line arguments into one dictionary search, prints the words found and yields an
 * exit status. A table of option rows fills a CliOptions, the combinations are checked, and then a
 * dictionary is chosen and opened, so a mistake in usage is reported before any dictionary file is
 * touched. Control then goes to the synonym group, the anagram family or the mask search; the last
 * two send their words through StreamSink and end in Report. Text is UTF-8 at both ends and
 * Windows-1252 towards the engine. Words go to one Output and messages to another, and the status
 * is final only after the last flush.
 */
#include "solver/cli/SearchCli.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/Text.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "shared/LocaleLanguage.h"
#include "solver/engine/AnagramSearch.h"
#include "solver/engine/Dictionary.h"
#include "solver/engine/DictionaryChoice.h"
#include "solver/engine/LetterSetText.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SynonymLookup.h"

namespace cli {

namespace {

// Prefix of the messages on the error output. The usage text spells the name out itself, so a
// rename has to be made in both places.
constexpr const char* kProgram = "tarvix-search";

// The numbers in this text are typed by hand and must follow the code: 20 is the initial
// wordLimit, 3 for --min is the fallback in ListAnagrams, 1 to 6 is the check in the -d row, and
// 30 stands for engine::kMaxWordLength.
const char* const kUsage =
    "usage: tarvix-search [-d N] [--dir DIR] [-n LIMIT] [--set P=LETTERS]... [--no-synonyms] MASK\n"
    "       tarvix-search [-d N] [--dir DIR] --synonyms WORD [--sort]\n"
    "       tarvix-search [-d N] [--dir DIR] [-n LIMIT] [--no-synonyms] --anagram LETTERS [MASK]\n"
    "       tarvix-search [-d N] [--dir DIR] [-n LIMIT] [--no-synonyms] [--min N] --words-from "
    "LETTERS\n"
    "       tarvix-search [-d N] [--dir DIR] [-n LIMIT] --phrase LETTERS (--enum A,B[,C] | "
    "--max-words K [--min N])\n"
    "\n"
    "Lists the dictionary words that fit MASK: letters, '?' for one letter, '*' for\n"
    "any run of letters, '#' for one letter of the set given with --set, and blanks.\n"
    "LETTERS are letters of the dictionary and '?' for any one letter; blanks and\n"
    "hyphens are left out; at most 30.\n"
    "\n"
    "  -d N            dictionary: 1 German crossword, 2 German normal, 3 Danish,\n"
    "                  4 English, 5 Spanish, 6 Swedish (default: the solver's choice)\n"
    "  --dir DIR       folder of the dictionary files (default: beside the program,\n"
    "                  then the installation folder, then crossword-zemble/ in the\n"
    "                  data folders of XDG_DATA_DIRS)\n"
    "  -n LIMIT        list at most LIMIT words (default 20; 0 lists every match)\n"
    "  --set P=LETTERS the letters allowed at mask position P (1-based) where the mask\n"
    "                  has '#', e.g. --set 2=A-C,E or --set 2=AEIOU\n"
    "  --no-synonyms   no \" (s)\" marks\n"
    "  --synonyms WORD the first page of WORD's synonym group, as the solver shows it\n"
    "  --sort          with --synonyms: the group in alphabetical order\n"
    "  --anagram LETTERS\n"
    "                  the words made of exactly LETTERS; with MASK (letters, '?' and\n"
    "                  blanks, no '*') only those that fit it too\n"
    "  --words-from LETTERS\n"
    "                  the words made of some of LETTERS, each used at most as often\n"
    "                  as given; the longest first\n"
    "  --min N         with --words-from and --max-words: words of at least N letters\n"
    "                  (default 3)\n"
    "  --phrase LETTERS\n"
    "                  answers of several words that together use exactly LETTERS,\n"
    "                  one per line, the words separated by a blank\n"
    "  --enum A,B[,C]  with --phrase: two or three words of these lengths, in order\n"
    "  --max-words K   with --phrase: every set of up to K (2 or 3) words\n"
    "\n"
    "Exit status: 0 words listed, 1 none, 2 error.\n";

// The options as typed, before a dictionary is open, so nothing here has been checked against an
// alphabet. The optional members record whether an option was given at all, which the cross-checks
// need: "--min 3" with a plain mask is refused although 3 is also the default.
struct CliOptions {
    std::optional<int> dictionary;
    std::optional<std::string> dir;
    // 0 means no limit; the -n row refuses negative numbers.
    int wordLimit = 20;
    // Kept in the order given, duplicates included. When two name the same position, Run checks
    // both and the later one replaces the earlier.
    std::vector<std::pair<int, std::string>> sets;  // position, letters (UTF-8)
    bool synonyms = true;
    // When set, the run lists a synonym group and no mask is allowed.
    std::optional<std::string> synonymsOf;  // --synonyms WORD (UTF-8)
    bool sort = false;
    // --anagram, --words-from or --phrase, with its letters (UTF-8).
    std::optional<engine::AnagramKind> anagram;
    // The option's own spelling, for error messages, and its value. Both have meaning only while
    // anagram is set.
    std::string anagramOption, anagramLetters;
    // Empty means --enum was not given; after a successful parse it holds two or three lengths.
    std::vector<int> enumeration;   // --enum
    std::optional<int> maxWords;    // --max-words
    std::optional<int> minLetters;  // --min
    bool help = false;
    // Arguments that are neither options nor option values, in order: the masks.
    std::vector<std::string> operands;
};

// One option: its spellings, whether it takes a value, and what it does. apply
// returns an error text, empty on success. A new option is one more row.
struct OptionSpec {
    // Views of string literals, so they stay valid as long as the table does.
    std::vector<std::string_view> names;
    // When false, ParseArguments refuses "--name=value" and apply receives an empty string.
    bool takesValue;
    std::function<std::string(CliOptions&, const std::string&)> apply;
};

// The whole text must be one decimal number that fits an int: "", "12x", "+5" and an overflowing
// number all give nullopt. "-5" does parse, so each caller has to check its own range.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// --anagram, --words-from and --phrase: one of them per search.
std::function<std::string(CliOptions&, const std::string&)> AnagramOption(
    std::string name, engine::AnagramKind kind) {
    // Name and kind are captured by copy because the function lives on in the static option table
    // after these parameters are gone.
    return [name, kind](CliOptions& o, const std::string& v) -> std::string {
        // This also refuses the same option twice, unlike -d or -n, where the last one given wins.
        if (o.anagram) return name + " cannot go with " + o.anagramOption;
        o.anagram = kind;
        o.anagramOption = name;
        // An empty value, as in "--phrase=", is accepted here; ListAnagrams deals with it once the
        // letters are parsed.
        o.anagramLetters = v;
        return {};
    };
}

// Built at the first call and kept for the rest of the program, so the pointers FindOption hands
// out into it stay valid.
const std::vector<OptionSpec>& Options() {
    static const std::vector<OptionSpec> options = {
        {{"-d", "--dictionary"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             auto n = ParseInt(v);
             if (!n || *n < 1 || *n > 6) return "dictionary number must be 1 to 6, not '" + v + "'";
             o.dictionary = *n;
             return {};
         }},
        {{"--dir"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             // PathsIn looks at the last character of the folder, which an empty string does not
             // have.
             if (v.empty()) return "--dir needs a folder";
             o.dir = v;
             return {};
         }},
        {{"-n", "--limit"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             auto n = ParseInt(v);
             if (!n || *n < 0) return "word limit must be 0 or more, not '" + v + "'";
             o.wordLimit = *n;
             return {};
         }},
        {{"--set"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             // Split at the first '=': "2=A-C,E" gives position 2 and the letters "A-C,E". Without
             // an '=' the position becomes nullopt and the error returns before eq + 1 is used.
             const size_t eq = v.find('=');
             auto p = eq == std::string::npos ? std::nullopt
                                              : ParseInt(std::string_view(v).substr(0, eq));
             if (!p || *p < 1 || *p > engine::kMaxWordLength)
                 return "--set needs P=LETTERS with a position P from 1 to " +
                        std::to_string(engine::kMaxWordLength) + ", not '" + v + "'";
             // The letters are stored unchecked, since the alphabet and the mask are known only
             // after the dictionary is open.
             o.sets.emplace_back(*p, v.substr(eq + 1));
             return {};
         }},
        {{"--no-synonyms"},
         false,
         [](CliOptions& o, const std::string&) -> std::string {
             o.synonyms = false;
             return {};
         }},
        {{"--synonyms"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "--synonyms needs a word";
             o.synonymsOf = v;
             return {};
         }},
        {{"--sort"},
         false,
         [](CliOptions& o, const std::string&) -> std::string {
             o.sort = true;
             return {};
         }},
        {{"--anagram"}, true, AnagramOption("--anagram", engine::AnagramKind::Exact)},
        {{"--words-from"}, true, AnagramOption("--words-from", engine::AnagramKind::WordsFrom)},
        {{"--phrase"}, true, AnagramOption("--phrase", engine::AnagramKind::Phrase)},
        {{"--enum"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             // A second --enum replaces the first instead of adding to it.
             o.enumeration.clear();
             size_t from = 0;
             for (;;) {
                 const size_t comma = v.find(',', from);
                 // For the last piece comma is npos, and substr cuts the oversized count at the
                 // end of the text. "4,5" gives "4" with from 0, then "5" with from 2. A trailing
                 // comma leaves an empty piece, which ParseInt refuses.
                 auto n = ParseInt(std::string_view(v).substr(from, comma - from));
                 if (!n || *n < 1 || *n > engine::kMaxWordLength) {
                     // Dropping the lengths read so far makes the size check below fail, so a bad
                     // piece and a wrong number of pieces share one message.
                     o.enumeration.clear();
                     break;
                 }
                 o.enumeration.push_back(*n);
                 if (comma == std::string::npos) break;
                 from = comma + 1;
             }
             if (o.enumeration.size() < 2 || o.enumeration.size() > 3)
                 return "--enum needs two or three word lengths from 1 to " +
                        std::to_string(engine::kMaxWordLength) + " such as 4,5, not '" + v + "'";
             return {};
         }},
        {{"--max-words"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             auto n = ParseInt(v);
             if (!n || *n < 2 || *n > 3) return "--max-words must be 2 or 3, not '" + v + "'";
             o.maxWords = *n;
             return {};
         }},
        {{"--min"},
         true,
         [](CliOptions& o, const std::string& v) -> std::string {
             auto n = ParseInt(v);
             if (!n || *n < 1 || *n > engine::kMaxWordLength)
                 return "--min must be a number of letters from 1 to " +
                        std::to_string(engine::kMaxWordLength) + ", not '" + v + "'";
             o.minLetters = *n;
             return {};
         }},
        {{"-h", "--help"},
         false,
         [](CliOptions& o, const std::string&) -> std::string {
             o.help = true;
             return {};
         }},
    };
    return options;
}

// Matches the full spelling, so long options cannot be abbreviated. Returns nullptr for an unknown
// name.
const OptionSpec* FindOption(std::string_view name) {
    for (const auto& spec : Options())
        for (auto n : spec.names)
            if (n == name) return &spec;
    return nullptr;
}

// Empty on success, else the error text.
std::string ParseArguments(const std::vector<std::string>& args, CliOptions& options) {
    // Options and operands may be mixed in any order. The first error ends the parse with the
    // options partly filled, so the caller must not use them then.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Everything after "--" is an operand, even if it starts with '-'.
        if (arg == "--") {
            options.operands.insert(options.operands.end(), args.begin() + static_cast<long>(i) + 1,
                                    args.end());
            break;
        }
        // An empty argument and a lone "-" count as operands, not as options.
        if (arg.size() < 2 || arg[0] != '-') {
            options.operands.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            // The first '=' ends the name, so "--set=2=A-C" gives the name "--set" and the value
            // "2=A-C". "--sort=" counts as having a value, though an empty one, and is refused
            // below.
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
        } else if (arg.size() > 2 && FindOption(arg.substr(0, 2)) &&
                   FindOption(arg.substr(0, 2))->takesValue) {
            // Only a short option that takes a value is split here. Flags cannot be run together:
            // "-hx" keeps its whole text as the name and ends as an unknown option.
            name = arg.substr(0, 2);  // "-n50"
            value = arg.substr(2);
            hasValue = true;
        }
        const OptionSpec* spec = FindOption(name);
        if (!spec) return "unknown option '" + name + "'";
        if (spec->takesValue && !hasValue) {
            // The next argument is taken as the value whatever it looks like: in "-n -5" the "-5"
            // reaches the range check of -n and is refused there. Advancing i keeps it from being
            // read again as an argument of its own.
            if (i + 1 >= args.size()) return "option '" + name + "' needs a value";
            value = args[++i];
        } else if (!spec->takesValue && hasValue) {
            return "option '" + name + "' takes no value";
        }
        std::string error = spec->apply(options, value);
        if (!error.empty()) return error;
    }
    return {};
}

// The three files of a dictionary in a folder given on the command line: a host
// path, taken as it stands (any bytes, no Windows view of it).
struct HostDictionaryPaths {
    std::string word, synonym1, synonym2;
};
// The folder must not be empty. "/dicts" and "/dicts/" lead to the same three paths.
HostDictionaryPaths PathsIn(const std::string& dir, const shared::DictionaryInfo& d) {
    const std::string folder = dir.back() == '/' ? dir : dir + "/";
    return {folder + d.WordFile(), folder + d.SynonymFile1(), folder + d.SynonymFile2()};
}

// The dictionary number the solver would open: the saved choice, anything outside
// 2..6 being the first dictionary. With nothing saved, the one the solver chooses
// at its first start: the locale's language among the dictionaries found (in dir
// when one is given), else the first dictionary.
int DefaultDictionaryNumber(const std::optional<std::string>& dir) {
    // kSolverNotFound is passed as the fallback value, so getting it back means that no choice is
    // saved.
    const int32_t saved =
        shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo", shared::kSolverNotFound);
    if (saved != shared::kSolverNotFound) return shared::DictionaryByNumber(saved).Number;
    // With a folder given, the program and installation folders play no part, so they stay empty
    // and the installation path is not read.
    const std::string programDir = dir ? std::string() : shared::GetProgramDir();
    const std::string installPath =
        dir ? std::string() : shared::ReadProductString("Tarvix", "InstallDir", "Path");
    const int chosen =
        engine::ChooseDictionary(shared::LocaleLanguage(), [&](const shared::DictionaryInfo& d) {
            if (!dir) return engine::DictionaryFound(d, programDir, installPath);
            // A dictionary counts as found in the folder only when all three of its files can be
            // opened; a single missing synonym file rules it out.
            const HostDictionaryPaths paths = PathsIn(*dir, d);
            for (const std::string* path : {&paths.word, &paths.synonym1, &paths.synonym2}) {
                platform::BinaryFile file;
                if (!file.OpenHost(*path)) return false;
            }
            return true;
        });
    // 0 means that no dictionary was found. Number 1 is returned even then, and it is left to the
    // opening in Run to report files that are missing.
    return chosen != 0 ? chosen : 1;
}

// The letters of one --set, checked the way a user means them: letters of the
// alphabet, ranges "A-D" of two such letters in order, "' '" for a blank the
// alphabet has, separated by commas or blanks. Empty on success, else the error.
std::string CheckSetText(int position, const std::string& utf8, const std::string& ansi,
                         const engine::TLetterList& letters) {
    // Start of every message here, with the letters as the user typed them and not in their
    // converted form.
    const std::string what = "--set " + std::to_string(position) + "=" + utf8;
    if (ansi.empty()) return what + " gives no letters";
    // Turns one Windows-1252 byte back into UTF-8 for a message.
    auto letterName = [](unsigned char c) {
        return "'" + platform::AnsiToUtf8(std::string(1, static_cast<char>(c))) + "'";
    };
    // One byte is one letter, so k moves by 1 for a letter or separator and by 3 for a range or a
    // quoted blank. In "A-C,E" it goes from 0 to 3 past the range, to 4 past the comma and to 5,
    // the end.
    size_t k = 0;
    while (k < ansi.size()) {
        const auto c = static_cast<unsigned char>(ansi[k]);
        // A bare blank is a separator, which is why a blank meant as a letter has to be written in
        // quotes.
        if (c == ',' || c == ' ') {
            ++k;
            continue;
        }
        if (ansi.compare(k, 3, "' '") == 0) {
            if (!letters.HasLetter(' ')) return what + ": the dictionary has no blank in its words";
            k += 3;
            continue;
        }
        // The code is held as unsigned char: where char is signed, a letter above 0x7F such as 'Ä'
        // would turn negative and break the comparison of a range's ends.
        if (!letters.HasLetter(c))
            return what + ": " + letterName(c) + " is not a letter of the dictionary";
        if (k + 1 < ansi.size() && ansi[k + 1] == '-') {
            if (k + 2 >= ansi.size()) return what + ": a range needs a last letter";
            const auto last = static_cast<unsigned char>(ansi[k + 2]);
            if (!letters.HasLetter(last))
                return what + ": " + letterName(last) + " is not a letter of the dictionary";
            // The order is that of the Windows-1252 codes, not of a national alphabet: 'Ä' (0xC4)
            // comes after 'Z' (0x5A). Equal ends such as "A-A" pass.
            if (last < c)
                return what + ": the range " + letterName(c) + "-" + letterName(last) +
                       " runs backwards";
            k += 3;
            continue;
        }
        ++k;
    }
    return {};
}

// Typed text in Windows-1252, upper case; on a character that is neither a
// letter of the alphabet nor one of `others`, the error names it.
std::string ConvertTyped(const std::string& utf8, const engine::TLetterList& letters,
                         std::string_view others, std::string& mask) {
    // Characters are converted one at a time so that an error can name the very one that failed.
    // On an error the output holds just the part before it, and the callers give up.
    mask.clear();
    size_t i = 0;
    while (i < utf8.size()) {
        // The lead byte tells the length of the UTF-8 sequence: 'Ä' begins with 0xC3 and takes 2
        // bytes. A stray continuation byte is below 0xC0 and is tried on its own.
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        // A sequence cut off at the end of the text is shortened to the bytes that are left, so i
        // never passes the end.
        length = std::min(length, utf8.size() - i);
        const std::string character = utf8.substr(i, length);
        i += length;
        bool ok = true;
        const std::string ansi = platform::AnsiUpperCase(platform::Utf8ToAnsi(character, &ok));
        // Each typed character must become exactly one byte. Run depends on this when it uses the
        // position of --set as an index into the converted mask.
        if (!ok || ansi.size() != 1) return "'" + character + "' is not a letter of the dictionary";
        const unsigned char c = static_cast<unsigned char>(ansi[0]);
        if (others.find(static_cast<char>(c)) == std::string_view::npos && !letters.HasLetter(c))
            return "'" + platform::AnsiToUtf8(ansi) + "' is not a letter of the dictionary";
        mask += ansi;
    }
    return {};
}

// The mask in Windows-1252, upper case: letters of the alphabet, "?*#" and blanks.
std::string ConvertMask(const std::string& utf8, const engine::TLetterList& letters,
                        std::string& mask) {
    return ConvertTyped(utf8, letters, "?*# ", mask);
}

// True when no byte has its top bit set, and so for an empty text too. All bytes are ORed together
// and tested once at the end: "ÄRA" in Windows-1252 gives 0xC4 | 0x52 | 0x41 = 0xD7, whose top bit
// is set, so the result is false.
bool IsAscii(std::string_view text) {
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t v;
        // Copied with memcpy because the text may start at any address, and reading it through a
        // uint64_t pointer would need alignment.
        std::memcpy(&v, text.data() + i, 8);
        high |= v;
    }
    // The last bytes, at most seven, all go into the lowest byte of high, which the mask below
    // covers as well.
    for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ull) == 0;
}

// Lists each word as it is found; the output gathers them into large writes. The
// memo's lines are of no use here.
class StreamSink : public engine::ListingSink {
  public:
    // Keeps a reference to the output, which must outlive the sink.
    StreamSink(Output& out, bool synonyms) : FOut(out), FSynonyms(synonyms) {}
    void WordListed(int, std::string_view word, bool marked) override {
        // Most words are plain ASCII, the same bytes in both encodings: a listing
        // of every word should cost little more than writing it.
        if (IsAscii(word))
            FOut.Write(word);
        else
            FOut.Write(platform::AnsiToUtf8(word));
        // The mark needs both a marked word and synonyms switched on. Mark and line end go out in
        // one write, as this runs for every word listed.
        FOut.Write(marked && FSynonyms ? std::string_view(" (s)\n", 5) : std::string_view("\n", 1));
    }

  private:
    Output& FOut;
    bool FSynonyms;
};

// Returns the error status so that a caller can write "return Fail(...)". Callers that also print
// the usage text ignore the result and return the status themselves.
int Fail(Output& err, const std::string& message) {
    err << kProgram << ": " << message << '\n';
    return kExitError;
}

// Prints the first page of the word's group exactly as the synonym panel shows it.
int ListSynonymsOf(engine::Dictionary& dictionary, const std::string& wordUtf8, bool sort,
                   Output& out, Output& err) {
    bool ok = true;
    const std::string word = platform::AnsiUpperCase(platform::Utf8ToAnsi(wordUtf8, &ok));
    if (!ok) return Fail(err, "'" + wordUtf8 + "' cannot be a word of the dictionary");
    // The listing is complete before the first line is printed, so a group that cannot be read
    // produces an error and no partial output.
    const engine::SynonymListing listing = engine::ListSynonyms(dictionary, word, sort);
    switch (listing.status) {
        case engine::SynonymListingStatus::Listed:
            for (const std::string& line : listing.lines) out << platform::AnsiToUtf8(line) << '\n';
            return kExitListed;
        case engine::SynonymListingStatus::UnknownWord:
            err << kProgram << ": '" << wordUtf8 << "' is not in the dictionary\n";
            return kExitNoneListed;
        case engine::SynonymListingStatus::NoSynonyms:
            err << kProgram << ": '" << wordUtf8 << "' has no synonyms\n";
            return kExitNoneListed;
        // Leaves the switch for the damage message below. The two cases above are ordinary answers
        // with the status for nothing listed, while this one is an error.
        case engine::SynonymListingStatus::Unreadable:
            break;
    }
    return Fail(err, "damaged dictionary: the synonyms of '" + wordUtf8 + "' cannot be read");
}

// Shared by the mask and the anagram searches, so -n and --no-synonyms act alike in both. Columns
// and kept links are switched off because StreamSink prints each word as it arrives and uses
// neither.
engine::SearchOptions ListingOptions(const CliOptions& options) {
    engine::SearchOptions searchOptions;
    searchOptions.wordLimit = options.wordLimit;
    searchOptions.synonymsOn = options.synonyms;
    searchOptions.layoutColumns = false;
    searchOptions.keepLinks = false;
    return searchOptions;
}

// The end of a listing: the end text on standard error and the exit status.
int Report(const engine::SearchOutcome& outcome, engine::Dictionary& dictionary, Output& out,
           Output& err) {
    // The listing is sent before any end text, so that on a terminal showing both outputs the
    // message follows the words.
    out.Flush();
    dictionary.CloseFiles();
    const engine::SearchEndTexts texts = engine::SearchEndTextsFor(shared::kLangEnglish);
    // Reaching the limit is a note, not a failure: with words listed the status stays kExitListed,
    // and a script reading the words does not find this text among them.
    if (outcome.end == engine::SearchEnd::LimitReached) err << texts.TextMoreWords << '\n';
    if (outcome.listed == 0) {
        err << texts.TextNoWords << '\n';
        return kExitNoneListed;
    }
    return kExitListed;
}

// The options that go with --anagram, --words-from and --phrase, and only with
// them; empty when they agree.
std::string CheckAnagramOptions(const CliOptions& options) {
    // Either of the two options that shape a phrase. They are refused wherever --phrase is
    // missing, not silently ignored.
    const bool phraseOptions = !options.enumeration.empty() || options.maxWords;
    if (!options.anagram) {
        if (phraseOptions) return "--enum and --max-words go with --phrase";
        if (options.minLetters) return "--min goes with --words-from or --phrase";
        return {};
    }
    const std::string& name = options.anagramOption;
    if (options.synonymsOf) return "--synonyms cannot go with " + name;
    if (!options.sets.empty()) return "--set goes with a mask, not with " + name;
    switch (*options.anagram) {
        case engine::AnagramKind::Exact:
            if (phraseOptions || options.minLetters)
                return "--anagram takes no --enum, --max-words or --min";
            if (options.operands.size() > 1) return "--anagram takes at most one mask";
            break;
        case engine::AnagramKind::WordsFrom:
            if (phraseOptions) return "--words-from takes no --enum or --max-words";
            if (!options.operands.empty()) return "--words-from takes no mask";
            break;
        case engine::AnagramKind::Phrase:
            if (!options.operands.empty()) return "--phrase takes no mask";
            // Both sides are equal when neither option is given (true, true) and when both are
            // (false, false), so exactly one of them gets past this line.
            if (options.enumeration.empty() == !options.maxWords)
                return "--phrase needs either --enum A,B[,C] or --max-words K";
            // Exactly one of the two is present here, so a missing --max-words means --enum, which
            // already fixes every word's length.
            if (options.minLetters && !options.maxWords)
                return "--min goes with --max-words, not --enum";
            break;
    }
    return {};
}

// --anagram, --words-from and --phrase: the letters and the mask checked against
// the dictionary, an index of just the words they can use, and the listing.
int ListAnagrams(engine::Dictionary& dictionary, const CliOptions& options, Output& out,
                 Output& err) {
    const engine::TLetterList& alphabet = dictionary.Letters();
    const std::string& name = options.anagramOption;
    std::string ansi;
    // Besides the letters, '?', blanks and hyphens get through to ParseAnagramLetters, so a phrase
    // can be typed the way it is written.
    if (std::string error = ConvertTyped(options.anagramLetters, alphabet, "? -", ansi);
        !error.empty())
        return Fail(err, name + ": " + error);
    const engine::ParsedLetters parsed = engine::ParseAnagramLetters(ansi, alphabet);
    switch (parsed.status) {
        case engine::LettersStatus::Ok:
            break;
        case engine::LettersStatus::NotALetter:  // ruled out by the conversion
        case engine::LettersStatus::Empty:
            return Fail(err, name + " needs letters");
        case engine::LettersStatus::TooMany:
            return Fail(err, name + " gives more than " + std::to_string(engine::kMaxWordLength) +
                                 " letters; words have at most " +
                                 std::to_string(engine::kMaxWordLength));
    }

    engine::AnagramQuery query;
    query.kind = *options.anagram;
    query.letters = parsed.letters;
    query.lengths = options.enumeration;
    // With --phrase the value is missing only when --enum gave the lengths, because
    // CheckAnagramOptions insists on one of the two; the 2 just fills the field.
    query.maxWords = options.maxWords.value_or(2);
    query.minLetters = options.minLetters.value_or(3);
    // CheckAnagramOptions lets an operand through only with --anagram, and at most one, so
    // operands[0] is the whole mask.
    if (!options.operands.empty()) {
        std::string mask;
        if (std::string error = ConvertTyped(options.operands[0], alphabet, "? ", mask);
            !error.empty()) {
            // '*' and '#' are valid in an ordinary mask, so calling them "not a letter" would
            // mislead; they get a message of their own.
            const bool star = options.operands[0].find_first_of("*#") != std::string::npos;
            return Fail(err, star ? "the mask of --anagram takes letters, '?' and blanks" : error);
        }
        engine::LetterSets sets{};
        engine::NormalizeMask(mask, sets, false);
        const auto room = static_cast<int>(
            std::count_if(mask.begin(), mask.end(), [](char c) { return c != ' '; }));
        if (room != query.letters.total)
            return Fail(err, "the mask has room for " + std::to_string(room) +
                                 " letters; --anagram gives " +
                                 std::to_string(query.letters.total));
        query.mask = std::move(mask);
    }

    // The filter is derived from the query, so the letters, lengths and mask must all be in place
    // before this line.
    const engine::AnagramIndex index =
        engine::AnagramIndex::Build(dictionary, engine::FilterFor(query));
    engine::WordLinkList links;
    StreamSink sink(out, options.synonyms);
    const engine::SearchOutcome outcome =
        engine::ExecuteAnagramSearch(index, query, ListingOptions(options), links, sink);
    return Report(outcome, dictionary, out, err);
}

// Returns the exit status but does not make sure that the output arrived; RunSearchCli does that
// afterwards.
int Run(const std::vector<std::string>& args, Output& out, Output& err) {
    CliOptions options;
    if (std::string error = ParseArguments(args, options); !error.empty()) {
        Fail(err, error);
        err << kUsage;
        return kExitError;
    }
    // Help is honoured after a successful parse and before the combinations are checked: "--help
    // --sort" prints the usage text, while an unknown option next to --help is still an error.
    if (options.help) {
        out << kUsage;
        return kExitListed;
    }
    if (std::string error = CheckAnagramOptions(options); !error.empty()) {
        Fail(err, error);
        err << kUsage;
        return kExitError;
    }
    if (options.synonymsOf && !options.operands.empty()) {
        Fail(err, "--synonyms takes no mask");
        err << kUsage;
        return kExitError;
    }
    if (options.sort && !options.synonymsOf) {
        Fail(err, "--sort goes with --synonyms");
        err << kUsage;
        return kExitError;
    }
    // From here on a plain search has exactly one operand, which the use of operands[0] further
    // down relies on.
    if (!options.synonymsOf && !options.anagram && options.operands.size() != 1) {
        Fail(err, options.operands.empty() ? "no mask given" : "more than one mask given");
        err << kUsage;
        return kExitError;
    }

    try {
        // The registry is read only when no dictionary is named: a search from a
        // script should cost no more than the search.
        const shared::DictionaryInfo& files = shared::DictionaryByNumber(
            options.dictionary ? *options.dictionary : DefaultDictionaryNumber(options.dir));
        engine::Dictionary dictionary;
        // Collects the places searched, for the error message alone.
        std::string where;
        bool opened = false;
        if (options.dir) {
            const HostDictionaryPaths paths = PathsIn(*options.dir, files);
            opened = dictionary.OpenHostFiles(paths.word, paths.synonym1, paths.synonym2,
                                              files.LanguageCode);
            where = *options.dir;
        } else {
            const std::string programDir = shared::GetProgramDir();
            const std::string installPath =
                shared::ReadProductString("Tarvix", "InstallDir", "Path");
            // Any result other than Ok is treated alike and reported as files not found.
            opened = dictionary.Open(files.WordBase, files.SynonymBase1, files.SynonymBase2,
                                     files.LanguageCode, programDir,
                                     installPath) == engine::Dictionary::OpenResult::Ok;
            where = platform::AnsiToUtf8(programDir);
            // An empty installation folder names the files relative to the current one.
            if (installPath.empty())
                where += ", the current folder";
            else if (installPath != programDir)
                where += ", " + platform::AnsiToUtf8(installPath);
            for (const std::string& dir : engine::InstalledDictionaryDirs()) where += ", " + dir;
        }
        if (!opened)
            return Fail(err, "dictionary files " + files.WordFile() + ", " + files.SynonymFile1() +
                                 " and " + files.SynonymFile2() + " not found in " + where);

        if (options.synonymsOf)
            return ListSynonymsOf(dictionary, *options.synonymsOf, options.sort, out, err);
        if (options.anagram) return ListAnagrams(dictionary, options, out, err);

        std::string mask;
        if (std::string error = ConvertMask(options.operands[0], dictionary.Letters(), mask);
            !error.empty())
            return Fail(err, error);
        // No word is longer than 30 letters: a longer mask can find nothing, and the
        // user should hear why.
        if (const int letters = engine::CountMask(mask).nonStars; letters > engine::kMaxWordLength)
            return Fail(err, "the mask asks for " + std::to_string(letters) +
                                 " letters; words have at most " +
                                 std::to_string(engine::kMaxWordLength));
        // Indexed by mask position counted from 0, while --set counts from 1.
        engine::LetterSets sets{};
        for (const auto& [position, letters] : options.sets) {
            bool ok = true;
            const std::string ansi = platform::AnsiUpperCase(platform::Utf8ToAnsi(letters, &ok));
            // Tested against the mask as typed, before PrepareSearch receives it, and '*' counts
            // as one position. For "K#T" with "--set 2=AE" the byte at index 1 is '#', so the
            // letters go to sets[1]. The size test comes first because it guards the index.
            if (static_cast<size_t>(position) > mask.size() ||
                mask[static_cast<size_t>(position - 1)] != '#')
                return Fail(err, "--set " + std::to_string(position) +
                                     ": the mask has no '#' at position " +
                                     std::to_string(position));
            if (!ok)
                return Fail(err, "--set " + std::to_string(position) + "=" + letters +
                                     " names no letter of the dictionary");
            if (std::string error = CheckSetText(position, letters, ansi, dictionary.Letters());
                !error.empty())
                return Fail(err, error);
            engine::LetterSet set = engine::ParseDescription(ansi, dictionary.Letters());
            // CheckSetText passes a text made of nothing but commas and blanks, so emptiness is
            // tested on the parsed set.
            if (set.IsEmpty())
                return Fail(err, "--set " + std::to_string(position) + "=" + letters +
                                     " names no letter of the dictionary");
            sets[static_cast<size_t>(position - 1)] = set;
        }

        // The mask is moved away here, so every check that reads it has to come before. The search
        // counts as advanced as soon as one --set was given.
        const engine::PreparedSearch search =
            engine::PrepareSearch(std::move(mask), sets, /*advanced=*/!options.sets.empty());
        engine::WordLinkList links;
        StreamSink sink(out, options.synonyms);
        const engine::SearchOutcome outcome =
            engine::ExecuteSearch(dictionary, search, ListingOptions(options), links, sink);
        return Report(outcome, dictionary, out, err);
    } catch (const std::exception& e) {
        // Words found before the damage showed are still sent, ahead of the message; the status is
        // an error all the same.
        out.Flush();
        return Fail(err, std::string("damaged dictionary: ") + platform::AnsiToUtf8(e.what()));
    }
}

}  // namespace

// Runs the command and settles the final status. Output holds words back in its buffer, so a short
// listing may meet its first write error only in this last flush.
int RunSearchCli(const std::vector<std::string>& args, Output& out, Output& err) {
    int status = Run(args, out, err);
    // Words that did not arrive were not listed: a full disk or a closed pipe is an
    // error, as it is for grep.
    if (!out.Flush()) {
        const int why = out.Error();
        err << kProgram << ": write error";
        if (why != 0) err << ": " << std::strerror(why);
        err << '\n';
        // Replaces whatever status the run had, even that of a successful listing.
        status = kExitError;
    }
    return status;
}

// Skips argv[0], the program name. With no further arguments the list is empty and the run ends
// with "no mask given".
int RunSearchCli(int argc, const char* const* argv, Output& out, Output& err) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return RunSearchCli(args, out, err);
}

}  // namespace cli
