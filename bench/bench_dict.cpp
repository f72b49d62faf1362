// Dictionary benchmark: building the six dictionaries and opening one.
//
//   bench_dict [DIR]     (DIR: where the dictionaries go; a temporary folder by default)
//
// Build: the six builds, two at a time as scripts/build-dictionaries runs them,
// against a baseline of reading the same inputs (word lists and thesauri) and
// counting their lines, also two at a time. Open: loading the alphabet and the
// index of the German crossword dictionary against opening its word file and
// reading the same number of bytes in one call. The machines are shared and
// noisy, so the ratios are what counts; absolute times are printed beside them.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "shared/DictionaryCatalogue.h"
#include "solver/engine/Dictionary.h"
#include "tools/mkdict/Mkdict.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The word lists of a dictionary: the catalogue's comma-separated list.
std::vector<std::string> WordListsOf(const shared::DictionaryInfo& d) {
    std::vector<std::string> lists;
    std::string list;
    for (const char* c = d.WordLists;; ++c) {
        if (*c == ',' || *c == 0) {
            lists.push_back(list);
            list.clear();
            if (*c == 0) return lists;
        } else {
            list += *c;
        }
    }
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Runs work(i) for every job on two threads; the wall time.
template <typename Work>
double TwoAtATime(Work work) {
    std::atomic<size_t> next{0};
    const auto start = Clock::now();
    auto worker = [&] {
        for (size_t i; (i = next++) < std::size(shared::kDictionaries);) work(i);
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    return Seconds(start, Clock::now());
}

size_t CountLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return static_cast<size_t>(std::count(data.begin(), data.end(), '\n'));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    bool temporary = false;
    if (argc > 1) {
        dir = argv[1];
    } else {
        std::string templ = (fs::temp_directory_path() / "bench-dict-XXXXXX").string();
        if (!mkdtemp(templ.data())) return 1;
        dir = templ;
        temporary = true;
    }

    // Baseline first, so both runs meet warm inputs alike.
    std::atomic<size_t> lines{0};
    const double baseline = TwoAtATime([&](size_t i) {
        const shared::DictionaryInfo& d = shared::kDictionaries[i];
        for (const std::string& words : WordListsOf(d)) lines += CountLines(words);
        lines += CountLines(d.Thesaurus);
    });
    std::atomic<bool> failed{false};
    std::atomic<int> kssIndexRecords{0};
    const double build = TwoAtATime([&](size_t i) {
        const shared::DictionaryInfo& d = shared::kDictionaries[i];
        mkdict::BuildRequest r;
        r.profile = d.Profile;
        for (const std::string& words : WordListsOf(d))
            r.wordLists.push_back({words, d.WordListEncoding});
        r.thesaurusPath = d.Thesaurus;
        r.outDir = dir;
        r.bases = {d.WordBase, d.SynonymBase1, d.SynonymBase2};
        r.language = d.LanguageCode;
        try {
            const mkdict::BuildStats stats = mkdict::BuildDictionary(r);
            if (i == 0) kssIndexRecords = stats.result.indexRecords;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", d.WordBase, e.what());
            failed = true;
        }
    });
    if (failed) return 1;
    std::printf(
        "build six dictionaries (2 at a time): %.2f s; baseline (read the inputs, count %zu "
        "lines): %.3f s; "
        "ratio %.1f\n",
        build, lines.load(), baseline, build / baseline);

    // Open: alphabet and index of the largest dictionary.
    const shared::DictionaryInfo& kss = shared::DictionaryByNumber(1);
    const std::string word = dir + "/" + kss.WordFile(), s1 = dir + "/" + kss.SynonymFile1(),
                      s2 = dir + "/" + kss.SynonymFile2();
    engine::Dictionary d;
    if (!d.OpenHostFiles(word, s1, s2, kss.LanguageCode)) return 1;
    const size_t headerAndIndex =
        static_cast<size_t>(d.Letters().LetterCount() + 1 + kssIndexRecords * 7);
    std::vector<double> opens, reads;
    std::vector<char> buffer(headerAndIndex);
    for (int round = 0; round < 200; ++round) {
        auto a = Clock::now();
        d.OpenHostFiles(word, s1, s2, kss.LanguageCode);
        auto b = Clock::now();
        opens.push_back(Seconds(a, b));
        a = Clock::now();
        const int fd = open(word.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || read(fd, buffer.data(), buffer.size()) < 0) return 1;
        close(fd);
        b = Clock::now();
        reads.push_back(Seconds(a, b));
    }
    const double open = Median(opens), plain = Median(reads);
    std::printf(
        "open d_kss (three files, alphabet, index): %.3f ms; baseline (open the word file, read "
        "%zu bytes "
        "in one call): %.3f ms; ratio %.1f\n",
        open * 1e3, headerAndIndex, plain * 1e3, open / plain);

    if (temporary) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return 0;
}
