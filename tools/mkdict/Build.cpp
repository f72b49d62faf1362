// BuildDictionary: a real dictionary from a word list and a thesaurus.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <unordered_set>

#include "platform/HostFiles.h"
#include "platform/Text.h"
#include "tools/mkdict/Mkdict.h"
#include "tools/mkdict/Sources.h"

namespace fs = std::filesystem;

namespace mkdict {

namespace {

// Writes the words as UTF-8, one per line, in the order they are compiled from. A failed write is
// a CompileError and not an InputError, so the command ends with 1 instead of 2.
void WritePlainList(const std::string& path, const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += platform::AnsiToUtf8(w) + '\n';
    if (const platform::Status s = platform::WriteWholeFile(path, text); !s.Ok())
        throw CompileError("cannot write the plain list " + path + ": " + s.Message());
}

// Arguments that name outputs are checked before the long work starts, so a
// mistyped --out says so at once (and as bad input).
void CheckOutputs(const BuildRequest& request) {
    if (request.outDir.empty()) throw InputError("no output folder");
    std::error_code ec;
    // The error_code form keeps a missing folder from throwing; that case is handled by creating
    // it below.
    const fs::file_status out = fs::status(request.outDir, ec);
    if (fs::exists(out) && !fs::is_directory(out))
        throw InputError("--out " + request.outDir + " is not a folder");
    // The folder is made here, before any input is read, so it remains even when the build fails
    // later.
    if (!fs::exists(out)) {
        fs::create_directories(request.outDir, ec);
        if (ec) throw InputError("--out " + request.outDir + " cannot be created: " + ec.message());
    }
    // Creating files in a folder takes both write and search permission.
    if (::access(request.outDir.c_str(), W_OK | X_OK) != 0)
        throw InputError("--out " + request.outDir + " cannot be written: " + std::strerror(errno));
    const Bases& b = request.bases;
    // The names are compared as text. Equal names would send both synonym orderings to one path.
    if (b.synonym1 == b.synonym2)
        throw InputError("--syn1 and --syn2 name the same file " + b.synonym1 +
                         ".ccf; the two synonym orderings need two files");
    if (!request.plainListPath.empty() && fs::is_directory(request.plainListPath, ec))
        throw InputError("--plain-list " + request.plainListPath + " is a folder");
}

template <typename Map>
std::vector<std::pair<std::string, int64_t>> Sorted(const Map& m) {
    // Copies the pairs in the map's own iteration order and does no sorting itself, so the result
    // is sorted only for an ordered map.
    return {m.begin(), m.end()};
}

}  // namespace

// Checks the request, folds the word lists into one list, reads the thesaurus if one is given, and
// hands both to CompileToDir. Problems with the request surface as InputError before the long
// work; the counts gathered on the way are what the command reports.
BuildStats BuildDictionary(const BuildRequest& request) {
    const auto start = std::chrono::steady_clock::now();
    // The profile and encoding names are resolved before a file is opened, so a mistyped name
    // fails at once and before the output folder is created.
    const Profile profile = ProfileNamed(request.profile);
    if (request.wordLists.empty()) throw InputError("no word list");
    std::vector<Encoding> encodings;
    for (const WordListSource& source : request.wordLists)
        encodings.push_back(EncodingNamed(source.encoding));
    CheckOutputs(request);

    BuildStats stats;
    std::vector<std::string> words;
    // Lives across all lists, so a word that an earlier list already gave can be recognised as a
    // repeat in a later one.
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < request.wordLists.size(); ++i) {
        const std::string data = ReadInputFile(request.wordLists[i].path, "word list");
        WordListResult list = FoldWordList(data, encodings[i], profile, seen);
        WordListStats& s = stats.wordLists.emplace_back();
        s.entriesRead = list.entriesRead;
        s.wordsKept = static_cast<int64_t>(list.words.size());
        s.duplicates = list.duplicates;
        s.dropped = Sorted(list.dropped);
        words.insert(words.end(), std::make_move_iterator(list.words.begin()),
                     std::make_move_iterator(list.words.end()));
    }
    stats.wordsKept = static_cast<int64_t>(words.size());
    if (words.empty()) {
        std::string names;
        for (const WordListSource& source : request.wordLists)
            names += (names.empty() ? "" : ", ") + source.path;
        throw InputError("no entry of " + names + " fits the profile " + profile.name);
    }

    // Without a thesaurus path this stays empty and is compiled all the same.
    Thesaurus thesaurus;
    if (!request.thesaurusPath.empty()) {
        const std::string th = ReadInputFile(request.thesaurusPath, "thesaurus");
        ThesaurusResult t = ReadThesaurus(th, profile);
        stats.headwordsRead = t.headwordsRead;
        stats.headwordsDropped = t.headwordsDropped;
        stats.headwordsMerged = t.headwordsMerged;
        stats.emptyGroups = t.emptyGroups;
        stats.synonymsRead = t.synonymsRead;
        stats.synonymsKept = t.synonymsKept;
        stats.synonymsDropped = Sorted(t.synonymsDropped);
        // Added after the sorted reasons, and only when there are such lines, so the report shows
        // no zero count.
        if (t.malformedLines)
            stats.synonymsDropped.emplace_back("malformed thesaurus lines", t.malformedLines);
        thesaurus = std::move(t.thesaurus);
    }

    Options options;
    options.alphabet = profile.alphabet;
    // A negative language means none was asked for; 0 is a choice of its own and overrides the
    // profile.
    options.language = request.language >= 0 ? request.language : profile.language;
    options.extraWordChars.clear();
    stats.result = CompileToDir(options, words, thesaurus, request.outDir, request.bases);
    // Comes after the compile, so a build that throws there leaves no new plain list.
    if (!request.plainListPath.empty()) WritePlainList(request.plainListPath, words);
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

}  // namespace mkdict
