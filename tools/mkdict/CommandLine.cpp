// The mkdict command: arguments, the build, and the report of what it did.
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/Text.h"
#include "tools/mkdict/Mkdict.h"

namespace mkdict {

namespace {

// The letters beyond ASCII are written as UTF-8 bytes. A hex escape takes in every hex digit after
// it, so a plain character from 0-9 or A-F right behind one would have to start a new string
// piece.
constexpr char kUsage[] =
    "usage: mkdict --profile P --words FILE [--words-encoding ENC]\n"
    "              [--words FILE [--words-encoding ENC]]... [--thesaurus FILE]\n"
    "              --out DIR --base NAME --syn1 NAME --syn2 NAME\n"
    "              [--plain-list FILE] [--language CODE]\n"
    "Several word lists compile to their union; --words-encoding (default UTF-8)\n"
    "names the encoding of the --words before it.\n"
    "profiles: de-crossword (A-Z, AE OE UE SS), de (A-Z \xC3\x84 \xC3\x96 \xC3\x9C \xC3\x9F),\n"
    "          da (A-Z \xC3\x86 \xC3\x98 \xC3\x85), en (A-Z), es (A-Z \xC3\x91), sv (A-Z \xC3\x85 "
    "\xC3\x84 \xC3\x96)\n"
    "Writes DIR/NAME.cff, DIR/SYN1.ccf and DIR/SYN2.ccf.\n";

// Units are decimal: 999 gives "999 bytes", 1234567 gives "1.2 MB". The unit is picked before
// rounding, so 999999 gives "1000.0 kB".
std::string Size(int64_t bytes) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1);
    if (bytes >= 1000000)
        s << bytes / 1e6 << " MB";
    else if (bytes >= 1000)
        s << bytes / 1e3 << " kB";
    else
        s << bytes << " bytes";
    return s.str();
}

// Joins the reasons as in "12 other characters, 3 too long". When the list is empty, first is
// still true at the end and "none" is printed.
void Reasons(std::ostream& out, const std::vector<std::pair<std::string, int64_t>>& reasons) {
    bool first = true;
    for (const auto& [reason, count] : reasons) {
        out << (first ? "" : ", ") << count << " " << reason;
        first = false;
    }
    if (first) out << "none";
}

// Pairs the request's word lists with their statistics by position, so both must be in the same
// order; BuildDictionary fills them that way. The file sizes and record counts come from the
// compile result, the reading counts from the build.
void Report(std::ostream& out, const BuildRequest& req, const BuildStats& s) {
    const CompileResult& r = s.result;
    out << "mkdict: profile " << req.profile << "\n";
    for (size_t i = 0; i < s.wordLists.size() && i < req.wordLists.size(); ++i) {
        const WordListStats& list = s.wordLists[i];
        out << "  word list " << req.wordLists[i].path << " (" << req.wordLists[i].encoding
            << "): " << list.entriesRead << " entries read, " << list.wordsKept << " kept, "
            << list.duplicates << " repeats after folding\n";
        out << "    dropped: ";
        Reasons(out, list.dropped);
        out << "\n";
    }
    // With a single list this total would repeat the count of kept words above.
    if (s.wordLists.size() > 1)
        out << "  " << s.wordsKept << " words from " << s.wordLists.size() << " word lists\n";
    out << "  alphabet: " << r.loadedAlphabet.size() << " letters "
        << platform::AnsiToUtf8(r.loadedAlphabet) << "\n";
    if (!req.thesaurusPath.empty()) {
        out << "  thesaurus " << req.thesaurusPath << ": " << s.headwordsRead << " headwords read, "
            << r.groupCount << " groups (" << s.headwordsMerged << " merged, " << s.headwordsDropped
            << " not a word, " << s.emptyGroups << " without synonyms)\n";
        out << "    synonyms: " << s.synonymsRead << " read, " << s.synonymsKept
            << " kept; dropped: ";
        Reasons(out, s.synonymsDropped);
        out << "\n";
    } else {
        out << "  no thesaurus: the synonym files hold no group\n";
    }
    out << "  " << r.wordPath << ": " << Size(r.wordFileSize) << " (" << r.recordCount
        << " word records, " << r.indexRecords << " index records); " << r.linkedWords
        << " words with synonyms\n";
    out << "  " << r.synonymPath1 << ", " << r.synonymPath2 << ": " << Size(r.synonymFileSize)
        << " each, " << r.synonymCount << " synonyms\n";
    if (!req.plainListPath.empty()) out << "  plain list " << req.plainListPath << "\n";
    out << "  checked through the loader; " << std::fixed << std::setprecision(2) << s.seconds
        << " s\n";
}

}  // namespace

// Returns 0 for success or help, 2 for bad arguments or input, and 1 for other failures. Parsing
// fills the request; what is missing is checked after the loop, so the order of options is free
// except that --words-encoding belongs to the --words before it.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    BuildRequest req;
    // Each option maps to the field it fills, so a new plain text option needs one line here and a
    // mention in the usage. The pointers lead into req, which must stay in place while they are
    // used. A repeated option overwrites the earlier value.
    std::map<std::string, std::string*> text = {
        {"--profile", &req.profile},
        {"--thesaurus", &req.thesaurusPath},
        {"--out", &req.outDir},
        {"--base", &req.bases.word},
        {"--syn1", &req.bases.synonym1},
        {"--syn2", &req.bases.synonym2},
        {"--plain-list", &req.plainListPath},
    };
    std::string language;
    // Kept as text so that the number can be checked once, after the loop.
    text["--language"] = &language;
    // Emptied so that the check for required options notices a name that was not given, whatever
    // defaults the fields have.
    req.bases = {"", "", ""};
    bool encodingGiven = false;  // for the last --words
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        const size_t eq = arg.find('=');
        bool inlineValue = false;
        // Splits at the first '=', so "--out=a=b" gives the value "a=b".
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const bool listArg = arg == "--words" || arg == "--words-encoding";
        const auto it = text.find(arg);
        if (!listArg && it == text.end()) {
            err << "mkdict: unknown argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                err << "mkdict: " << arg << " needs a value\n" << kUsage;
                return 2;
            }
            // The next argument is taken as the value whatever it looks like, even when it starts
            // with "--".
            value = argv[++i];
        }
        if (!listArg) {
            *it->second = value;
        } else if (arg == "--words") {
            // The encoding starts as UTF-8 and is replaced if a --words-encoding follows.
            req.wordLists.push_back({value, "UTF-8"});
            encodingGiven = false;
        } else if (req.wordLists.empty() || encodingGiven) {
            err << "mkdict: --words-encoding must follow the --words it belongs to\n";
            return 2;
        } else {
            req.wordLists.back().encoding = value;
            encodingGiven = true;
        }
    }
    if (req.wordLists.empty()) {
        err << "mkdict: --words is missing\n" << kUsage;
        return 2;
    }
    for (const char* required : {"--profile", "--out", "--base", "--syn1", "--syn2"}) {
        // These names are all keys of the map, so the lookup does not insert a null pointer. An
        // empty value such as "--out=" counts as missing.
        if (text[required]->empty()) {
            err << "mkdict: " << required << " is missing\n" << kUsage;
            return 2;
        }
    }
    if (!language.empty()) {
        char* end = nullptr;
        const long code = std::strtol(language.c_str(), &end, 10);
        // Text after the number, as in "10x", leaves end short of the terminator. The accepted
        // range is 0 to 1023; a number too big for long comes back as the largest long and is
        // refused by the same test.
        if (*end != 0 || code < 0 || code > 0x3FF) {
            err << "mkdict: --language needs a language code such as 6, 7, 9 or 10\n";
            return 2;
        }
        req.language = static_cast<int>(code);
    }
    try {
        const BuildStats stats = BuildDictionary(req);
        Report(out, req, stats);
        // A report that cannot be written (a full disk) is a failure, as for grep.
        out.flush();
        // Output may sit in a buffer until the flush, so the stream is tested after it. The build
        // has already finished by then.
        if (!out) {
            err << "mkdict: cannot write the report\n";
            return 1;
        }
        return 0;
    } catch (const InputError& e) {
        // Bad input gets its own exit code, so a caller can tell it from a build that failed for
        // another reason.
        err << "mkdict: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "mkdict: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace mkdict
