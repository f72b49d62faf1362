// bench_install EDITION MEDIUM WORK [REPS]
//
// Installs the edition (English: the Solver; German: the whole suite) from the
// medium folder into a fresh prefix under WORK, REPS times, alternating with
// `cp -r` of the same installed tree, and prints the median of each and their
// ratio. The machine is shared and noisy: only the ratio of one run means much.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "setup/install/InstallRun.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/TargetDirectory.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

class QuietPage : public setup::InstallPage {
  public:
    void Repaint() override {}
    void SetProgress(int) override {}
    void KeepPainting() override {}
    void ShowCopyError(const std::string& s, const std::string& t) override {
        std::fprintf(stderr, "bench_install: cannot copy %s to %s\n", s.c_str(), t.c_str());
    }
    int AskYesNo(const std::string&) override { return 6; }
    void ReportProblems(const setup::InstallProblems& problems) override {
        std::fprintf(stderr, "bench_install: %s\n", problems.Message().c_str());
    }
    void ShowComplete() override {}
};

class NoServices : public setup::InstallServices {
  public:
    void InitializeCom() override {}
    int32_t CreateShellLink(const std::string&, const std::string&, const std::string&,
                            const std::string&, bool& entryWritten) override {
        entryWritten = true;
        return 0;
    }
    bool WriteUninstallEntry(const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    void AddFontResource(const std::string&) override {}
    bool DdeExecute(const std::string&, const std::string&) override { return true; }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Each timed run starts with nothing left to write back: the run before leaves
// hundreds of MB of dirty pages, and whoever syncs next (the installation's
// registry does) would pay for them.
void StartClean() { ::sync(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// One installation into a fresh prefix; returns the installed tree's host path.
std::string InstallOnce(int edition, const std::string& medium, const std::string& prefix,
                        double& seconds) {
    fs::remove_all(prefix);
    // As a user's prefix is: absolute (a relative one is resolved against the
    // current folder at every path translation).
    setenv("ZEMBLE_PREFIX", fs::absolute(prefix).c_str(), 1);
    fs::create_directory_symlink(fs::absolute(medium), platform::PrefixDir() + "/dosdevices/d:");
    setup::ResetSetupState(edition);
    auto& s = setup::SetupState;
    s.InstallBuilder = s.InstallDrawer = edition == 7;
    s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = edition;
    s.BuilderLanguage = s.DrawerLanguage = edition;
    s.TargetBaseDir = "C:\\Program Files\\";
    s.TargetFolder = "Crossword";
    s.ProgramFolder = "Crossword";
    s.StartMenuProgramsDir = platform::IncludeTrailingBackslash(setup::GetStartMenuProgramsDir());
    QuietPage page;
    NoServices services;
    setup::InstallRun run(page, services);
    StartClean();
    const auto start = std::chrono::steady_clock::now();
    if (run.Activate(s, "D:\\") == setup::RunEnd::EndedAtOnce) std::exit(1);
    seconds = Seconds(start);
    return *platform::WindowsToHost("C:\\Program Files\\Crossword");
}

double CopyOnce(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    std::vector<std::string> argv = {"/bin/cp", "-r", from, to};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    StartClean();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) std::exit(1);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
    return seconds;
}

uint64_t TreeBytes(const std::string& root, size_t& files) {
    uint64_t bytes = 0;
    files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) {
            bytes += e.file_size();
            ++files;
        }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_install en|de MEDIUM WORK [REPS]\n");
        return 2;
    }
    const std::string name = argv[1];
    const int edition = name == "de" ? 7 : 9;
    const std::string medium = argv[2], work = argv[3];
    const int reps = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    fs::create_directories(work);

    std::vector<double> installs, copies;
    std::string tree;
    double seconds = 0;
    // One warm-up of each, so both read the medium from the page cache.
    tree = InstallOnce(edition, medium, work + "/prefix-a", seconds);
    const std::string source = work + "/tree";
    fs::remove_all(source);
    fs::copy(tree, source, fs::copy_options::recursive);
    // The log and the records are the installation's own work, not files it copies.
    fs::remove(source + "/UnInst.inf");
    fs::remove(source + "/UnInst.rec");
    CopyOnce(source, work + "/copy");
    for (int i = 0; i < reps; ++i) {
        InstallOnce(edition, medium, work + (i % 2 ? "/prefix-a" : "/prefix-b"), seconds);
        installs.push_back(seconds);
        copies.push_back(CopyOnce(source, work + "/copy"));
    }
    size_t files = 0;
    const uint64_t bytes = TreeBytes(source, files);
    const double install = Median(installs), copy = Median(copies);
    // The machine is shared: the spread, and the ratio of the fastest runs (the
    // ones least disturbed) beside the ratio of the medians.
    std::printf(
        "%s edition: %zu files, %.1f MB; install %.3f s (%.3f-%.3f), cp -r %.3f s (%.3f-%.3f), "
        "medians of %d: ratio %.2f (fastest: %.2f)\n",
        name.c_str(), files, static_cast<double>(bytes) / 1e6, install, Min(installs),
        Max(installs), copy, Min(copies), Max(copies), reps, install / copy,
        Min(installs) / Min(copies));
    return 0;
}
