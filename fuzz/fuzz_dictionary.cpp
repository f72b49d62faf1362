// The dictionary loader and a search over what it loaded: the three files of a
// dictionary and a mask, all cut from one input.
//
// Input: options byte (bit 0: Danish seeding; bit 1: no synonym marks; bit 2:
// limit of 20 words; bit 3: advanced; bit 4: sorted synonyms; bit 5: the
// duplicates rule without word links, as the command line keeps it; bit 6: an
// anagram search of the mask's letters and '?' instead, the kind chosen by the
// mask's length; bit 7: its index filtered as the command line builds it), mask length
// byte, mask bytes (each picks '?', '*', '#' or a letter of the loaded alphabet),
// set bytes for '#', two 16-bit lengths, then the first synonym file, the second,
// and the word file (all unscrambled).
#include <cstdint>
#include <exception>

#include "fuzz/FuzzInput.h"
#include "solver/engine/AnagramSearch.h"
#include "solver/engine/Dictionary.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SynonymLookup.h"

namespace {

class Discard : public engine::ListingSink {
  public:
    std::string first;
    void WordListed(int, std::string_view word, bool) override {
        if (first.empty()) first = word;
    }
};

// Every kind of anagram search, over the whole dictionary's index or the
// command line's filtered one.
void AnagramSearch(engine::Dictionary& dictionary, const std::string& mask, uint8_t options) {
    std::string letters;
    for (const char c : mask)
        if (c != '*' && c != '#') letters += c;
    const engine::ParsedLetters parsed = engine::ParseAnagramLetters(letters, dictionary.Letters());
    if (parsed.status != engine::LettersStatus::Ok) return;
    engine::AnagramQuery query;
    query.letters = parsed.letters;
    const int total = parsed.letters.total;
    switch (mask.size() % 4) {
        case 0:
            query.kind = engine::AnagramKind::Exact;
            query.mask = std::string(static_cast<size_t>(total), '?');
            if (total > 2) query.mask[1] = ' ';
            break;
        case 1:
            query.kind = engine::AnagramKind::WordsFrom;
            query.minLetters = 1 + (options & 3);
            break;
        case 2:
            query.kind = engine::AnagramKind::Phrase;
            query.lengths = {1 + total / 3, total - 1 - total / 3};
            if (mask.size() % 3 == 0) query.lengths = {1, total / 2, total - 1 - total / 2};
            break;
        default:
            query.kind = engine::AnagramKind::Phrase;
            query.maxWords = 2 + (options & 1);
            query.minLetters = 1 + ((options >> 1) & 1);
    }
    engine::SearchOptions searchOptions;
    searchOptions.wordLimit = (options & 4) ? 20 : 200;
    searchOptions.synonymsOn = (options & 2) == 0;
    searchOptions.layoutColumns = false;
    engine::WordLinkList links;
    Discard sink;
    try {
        const engine::AnagramIndex index =
            (options & 128) ? engine::AnagramIndex::Build(dictionary, engine::FilterFor(query))
                            : engine::AnagramIndex::Build(dictionary);
        engine::ExecuteAnagramSearch(index, query, searchOptions, links, sink);
    } catch (const engine::EDictionaryError&) {
        // A read error of the files: the search reports it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile wordFile("cff"), synonymFile1("ccf1"), synonymFile2("ccf2");
    fuzz::Input in(data, size);
    const uint8_t options = in.Byte();
    const std::string_view maskBytes = in.Take(in.Byte() % 40);
    const std::string_view setBytes = in.Take(32);
    const size_t length1 = in.Word(), length2 = in.Word();
    synonymFile1.Set(in.Take(length1), engine::kScrambleMask);
    synonymFile2.Set(in.Take(length2), engine::kScrambleMask);
    wordFile.Set(in.Rest(), engine::kScrambleMask);

    // One dictionary reloaded by every run, as the window keeps one: nothing of an
    // earlier load may show through.
    static engine::Dictionary dictionary;
    try {
        if (!dictionary.OpenHostFiles(wordFile.Path(), synonymFile1.Path(), synonymFile2.Path(),
                                      (options & 1) ? 6 : 9))
            std::abort();  // memory files always open
    } catch (const engine::EDictionaryError&) {
        // A damaged header or index ends the load; the search still runs on what
        // was read, as the window does.
    }

    const engine::TLetterList& letters = dictionary.Letters();
    std::string mask;
    engine::LetterSets sets{};
    for (size_t i = 0; i < maskBytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(maskBytes[i]);
        switch (b & 3) {
            case 0:
                mask += '?';
                break;
            case 1:
                mask += '*';
                break;
            case 2:
                mask += '#';
                for (size_t k = 0; k < setBytes.size() && letters.LetterCount() > 0; ++k)
                    if ((static_cast<uint8_t>(setBytes[k]) >> (i % 8)) & 1)
                        sets[i % engine::kLetterSetCount].Add(static_cast<unsigned char>(
                            letters.AsString()[k % letters.LetterCount()]));
                break;
            default:
                if (letters.LetterCount() > 0)
                    mask += letters.AsString()[(b >> 2) % letters.LetterCount()];
                else
                    mask += '?';
        }
    }
    if (options & 64) {
        AnagramSearch(dictionary, mask, options);
        return 0;
    }
    try {
        const engine::PreparedSearch search =
            engine::PrepareSearch(mask, sets, /*advanced=*/(options & 8) != 0);
        engine::SearchOptions searchOptions;
        searchOptions.wordLimit = (options & 4) ? 20 : 0;
        searchOptions.synonymsOn = (options & 2) == 0;
        searchOptions.layoutColumns = false;
        searchOptions.keepLinks = (options & 32) == 0;
        engine::WordLinkList links;
        Discard sink;
        engine::ExecuteSearch(dictionary, search, searchOptions, links, sink);
        if (!sink.first.empty()) engine::ListSynonyms(dictionary, sink.first, (options & 16) != 0);
    } catch (const engine::EDictionaryError&) {
        // A read error of the files: the search reports it.
    }
    return 0;
}
