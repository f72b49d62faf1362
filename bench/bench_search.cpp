// The scan alone, in process: records per second of ExecuteSearch over one
// dictionary, with a sink that keeps nothing, against a baseline measured in the
// same run: reading and unscrambling the whole word file in large blocks (the floor
// any scan of those bytes pays).
//
//   bench_search [DIR WORDBASE LANGUAGE]
//
// Without arguments it compiles a dictionary of 150,000 random words into a
// temporary folder first. Times are the median thread CPU time of 15 runs, so a
// busy machine slows the figures less than the wall clock would. DIR is a host folder holding
// WORDBASE.cff (the synonym files are not needed: a missing one is given empty).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "solver/engine/DictFormat.h"
#include "solver/engine/SearchRun.h"
#include "tools/mkdict/Mkdict.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class NullSink : public engine::ListingSink {
  public:
    void WordListed(int, std::string_view, bool) override { ++listed; }
    long listed = 0;
};

struct Timing {
    double seconds;  // median of the repetitions
    int64_t records;
    long listed;
};

Timing TimeSearch(engine::Dictionary& dictionary, const std::string& mask, int repetitions) {
    std::vector<double> times;
    Timing timing{0, 0, 0};
    for (int r = 0; r < repetitions; ++r) {
        NullSink sink;
        engine::WordLinkList links;
        engine::SearchOptions options;
        options.wordLimit = 0;
        options.layoutColumns = false;
        const auto prepared = engine::PrepareSearch(mask, {}, false);
        const double start = CpuSeconds();
        const auto outcome = engine::ExecuteSearch(dictionary, prepared, options, links, sink);
        times.push_back(CpuSeconds() - start);
        timing.records = outcome.recordsRead;
        timing.listed = sink.listed;
    }
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2),
                     times.end());
    timing.seconds = times[times.size() / 2];
    return timing;
}

// Reads the whole word file in 64 KiB blocks and unscrambles it.
double TimeRawRead(const std::string& hostPath, int repetitions, int64_t& bytes) {
    std::vector<double> times;
    std::vector<unsigned char> buffer(65536);
    for (int r = 0; r < repetitions; ++r) {
        platform::BinaryFile file;
        if (!file.OpenHost(hostPath)) return 0;
        const double start = CpuSeconds();
        bytes = 0;
        unsigned zeros = 0;
        for (;;) {
            const int64_t got = file.Read(buffer.data(), buffer.size());
            if (got <= 0) break;
            for (int64_t i = 0; i < got; ++i) {
                buffer[static_cast<size_t>(i)] ^= engine::kScrambleMask;
                zeros += buffer[static_cast<size_t>(i)] == 0;
            }
            bytes += got;
        }
        times.push_back(CpuSeconds() - start);
        if (zeros == 1) std::printf(" ");  // keep the loop
    }
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2),
                     times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, base = "bench", language = "9";
    std::string scratch;
    if (argc >= 4) {
        dir = argv[1];
        base = argv[2];
        language = argv[3];
    } else {
        scratch = std::filesystem::temp_directory_path() / "zemble-bench-search";
        dir = scratch;
        std::mt19937 rng(1);
        std::vector<std::string> words;
        for (int i = 0; i < 150000; ++i) {
            std::string w;
            const int length = 2 + static_cast<int>(rng() % 12) + static_cast<int>(rng() % 6);
            for (int k = 0; k < length; ++k) w += static_cast<char>('A' + rng() % 26);
            words.push_back(w);
        }
        mkdict::Options options;
        options.verify = false;
        mkdict::Bases bases;
        bases.word = base;
        mkdict::CompileToDir(options, words, {}, dir, bases);
    }
    // A prefix of our own, so the path translation touches no one's home.
    const std::string prefix = std::filesystem::temp_directory_path() / "zemble-bench-prefix";
    setenv("ZEMBLE_PREFIX", prefix.c_str(), 1);
    const std::string folder = platform::IncludeTrailingBackslash(
        platform::HostToWindows(std::filesystem::absolute(dir).string()).value());
    for (const char* ext : {"s1.ccf", "s2.ccf"}) {
        const std::string path = dir + "/" + base + ext;
        if (!std::filesystem::exists(path)) std::fclose(std::fopen(path.c_str(), "wb"));
    }
    engine::Dictionary dictionary;
    if (dictionary.Open(base, base + "s1", base + "s2", std::atoi(language.c_str()), folder,
                        folder) != engine::Dictionary::OpenResult::Ok) {
        std::fprintf(stderr, "bench_search: cannot open %s/%s.cff\n", dir.c_str(), base.c_str());
        return 2;
    }

    const int repetitions = 15;
    int64_t bytes = 0;
    const double raw = TimeRawRead(dir + "/" + base + ".cff", repetitions, bytes);
    std::printf("baseline: read + unscramble the whole word file (%.1f MB): %.2f ms, %.0f MB/s\n",
                bytes / 1e6, raw * 1e3, bytes / raw / 1e6);
    std::printf("%-34s %10s %9s %10s %12s %9s\n", "mask", "records", "listed", "ms", "records/s",
                "ns/rec");
    // The masks of the side-by-side script, then two pairs that read the same
    // records: every record of every length (one star, then three), and the words
    // of 13 letters or more, once with one star and once with fourteen.
    const char* masks[] = {
        "A?G*", "*ING",    "?A??", "S*X*",           "????",
        "*",    "*Q*J*X*", "*A*",  "?????????????*", "*E*E*E*E*E*E*E*E*E*E*E*E*E*"};
    double oneStar = 0, fourteenStars = 0, rawRecords = 0;
    for (const char* mask : masks) {
        const Timing t = TimeSearch(dictionary, mask, repetitions);
        const double rate = t.records / t.seconds;
        std::printf("%-34s %10lld %9ld %10.3f %12.0f %9.1f\n", mask,
                    static_cast<long long>(t.records), t.listed, t.seconds * 1e3, rate,
                    t.seconds * 1e9 / std::max<int64_t>(t.records, 1));
        const std::string m = mask;
        if (m == "?????????????*") oneStar = t.seconds;
        if (m.size() == 27) fourteenStars = t.seconds;
        if (m == "*Q*J*X*") rawRecords = rate;
    }
    std::printf("\nscan of every record (*Q*J*X*): %.1f million records/s (goal >= 30)\n",
                rawRecords / 1e6);
    std::printf("fourteen stars / one star, same records: %.2f (goal <= 2)\n",
                fourteenStars / oneStar);
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    std::filesystem::remove_all(prefix);
    return 0;
}
