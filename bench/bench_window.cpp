// bench_window: one search in the solver's window, from the Enter key to the last
// of 400 words shown in the result memo, against the engine's scan of the same
// search into a plain sink (the baseline, measured in the same run). Then the same
// for anagram searches of LETTERS: all of them, and words from some of them, with
// the time the anagram index takes to build and the memory it holds against the
// size of the word file.
//
//   bench_window [DICTIONARY_DIR] [MASK] [LETTERS]
//
// DICTIONARY_DIR holds us3.cff, uss3a.ccf and uss3b.ccf (default: the build's bin
// folder, where the dictionaries are built); MASK defaults to A?G*, LETTERS to
// CROSSWORDING (12 letters). The window
// runs offscreen with a temporary prefix; the 200 ms pause after a search goes
// through a manual clock, so it is not part of the figure.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "shared/CommonUnit.h"
#include "solver/app/MainUnit.h"
#include "solver/engine/AnagramSearch.h"
#include "solver/engine/SearchRun.h"

namespace {

class QuietDialogs : public platform::Dialogs {
  public:
    platform::MsgResult MessageBox(const std::string& caption, const std::string& text,
                                   platform::MsgButtons, platform::MsgIcon) override {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return platform::MsgResult::Cancel;
    }
    void Beep() override {}
    void SetScreenCursor(platform::CursorShape) override {}
};

void PutString(const char* section, const char* name, const std::string& value) {
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    if (reg.OpenKey(std::string("\\SOFTWARE\\CrossWord Zemble\\Tarvix\\") + section, true))
        reg.WriteString(name, value);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The CPU time of the whole process (the painting threads included), which a busy
// machine disturbs less than the wall clock.
double CpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The baseline's listing: the window's page size, columns measured by a fixed
// width per character into a memo of plain lines.
engine::SearchOptions BaselineOptions(int wordLimit) {
    engine::SearchOptions options;
    options.wordLimit = wordLimit;
    options.memoWidth = 900;
    options.measure = [](std::string_view text) { return static_cast<int>(text.size()) * 8; };
    return options;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    std::string dictDir =
        argc > 1 ? argv[1]
                 : (fs::canonical("/proc/self/exe").parent_path().parent_path() / "bin").string();
    const std::string mask = argc > 2 ? argv[2] : "A?G*";
    const std::string letters = argc > 3 ? argv[3] : "CROSSWORDING";
    if (!fs::exists(fs::path(dictDir) / "us3.cff")) {
        std::fprintf(stderr, "bench_window: no us3.cff in %s\n", dictDir.c_str());
        return 2;
    }
    dictDir = fs::canonical(dictDir).string();

    std::string prefix = (fs::temp_directory_path() / "zemble-bench-window-XXXXXX").string();
    if (!mkdtemp(prefix.data())) return 1;
    setenv("ZEMBLE_PREFIX", prefix.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    platform::ManualClock clock;
    platform::SetClock(&clock);
    QuietDialogs dialogs;
    platform::SetDialogs(&dialogs);

    PutString("InstallDir", "Path", *platform::HostToWindows(dictDir) + "\\");
    PutString("NumOfWords", "NumOfWords", "400");
    {
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        if (reg.OpenKey("\\SOFTWARE\\CrossWord Zemble\\Tarvix\\Dictionary", true))
            reg.WriteInteger("DictionaryNo", 4);
    }

    int status = 0;
    {
        TfrmMain window(nullptr, 1024);
        window.resize(1024, 768);
        window.show();
        QCoreApplication::processEvents();
        QLineEdit* edit = window.FindTabControls(window.TabSheet1).Edit;
        constexpr int kRuns = 25;

        // Baseline: the scan alone, with the window's page size, into a plain sink.
        std::vector<double> engineTimes;
        int engineListed = 0;
        for (int i = 0; i < kRuns; ++i) {
            engine::WordLinkList links;
            engine::LinesSink sink;
            const engine::SearchOptions options = BaselineOptions(window.WordLimit);
            const auto start = std::chrono::steady_clock::now();
            const engine::PreparedSearch prepared = engine::PrepareSearch(mask, {}, false);
            engineListed =
                engine::ExecuteSearch(window.Dictionary(), prepared, options, links, sink).listed;
            engineTimes.push_back(MillisecondsSince(start));
        }

        // The window: Enter in the input line, until the memo shows the last word.
        std::vector<double> windowTimes;
        QPlainTextEdit* memo = nullptr;
        for (int i = 0; i < kRuns; ++i) {
            QWidget* sheet = window.ActiveSheet();
            edit = window.FindTabControls(sheet).Edit;
            edit->setText(QString::fromStdString(mask));
            const auto start = std::chrono::steady_clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCoreApplication::sendEvent(edit, &press);
            memo = window.FindTabMemo(window.ActiveSheet());
            memo->repaint();
            windowTimes.push_back(MillisecondsSince(start));
        }
        const int lines = memo ? memo->document()->blockCount() : 0;

        const double engineMs = Median(engineTimes);
        const double windowMs = Median(windowTimes);
        std::printf("bench_window: mask %s, %d words listed, page size %d, %d memo lines\n",
                    mask.c_str(), engineListed, window.WordLimit, lines);
        std::printf("  engine scan (baseline)      %8.2f ms\n", engineMs);
        std::printf("  window, Enter to last word  %8.2f ms  (goal < 50 ms)\n", windowMs);
        std::printf("  ratio window / engine       %8.2f\n",
                    engineMs > 0 ? windowMs / engineMs : 0.0);
        if (engineListed < window.WordLimit)
            std::printf("  note: fewer than %d words fit this mask\n", window.WordLimit);
        // Anagrams: switching the mode on builds the index.
        auto start = std::chrono::steady_clock::now();
        window.AnagramSearch1Click();
        const double buildMs = MillisecondsSince(start);
        const engine::AnagramIndex& index = window.AnagramIndex();
        const auto wordFileBytes = fs::file_size(fs::path(dictDir) / "us3.cff");
        std::printf(
            "anagram index: %zu words in %zu classes, built in %.1f ms when the mode is "
            "switched on\n",
            index.WordCount(), index.ClassCount(), buildMs);
        std::printf("  memory %.1f MB, word file %.1f MB: ratio %.2f (goal at most 2)\n",
                    index.MemoryBytes() / 1e6, static_cast<double>(wordFileBytes) / 1e6,
                    static_cast<double>(index.MemoryBytes()) / static_cast<double>(wordFileBytes));
        for (const bool some : {false, true}) {
            engine::AnagramQuery query;
            query.kind = some ? engine::AnagramKind::WordsFrom : engine::AnagramKind::Exact;
            query.letters =
                engine::ParseAnagramLetters(letters, window.Dictionary().Letters()).letters;
            std::vector<double> engineAnagram, windowAnagram, windowCpu;
            int found = 0;
            for (int i = 0; i < kRuns; ++i) {
                engine::WordLinkList links;
                engine::LinesSink sink;
                const engine::SearchOptions options = BaselineOptions(window.WordLimit);
                start = std::chrono::steady_clock::now();
                found = engine::ExecuteAnagramSearch(index, query, options, links, sink).listed;
                engineAnagram.push_back(MillisecondsSince(start));
            }
            for (int i = 0; i < kRuns; ++i) {
                QWidget* sheet = window.ActiveSheet();
                edit = window.FindTabControls(sheet).Edit;
                edit->setText(QString::fromStdString(letters));
                window.FindAnagramControls(sheet).SomeLetters->setChecked(some);
                start = std::chrono::steady_clock::now();
                const double cpu = CpuMilliseconds();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"));
                QCoreApplication::sendEvent(edit, &press);
                window.FindTabMemo(window.ActiveSheet())->repaint();
                windowAnagram.push_back(MillisecondsSince(start));
                windowCpu.push_back(CpuMilliseconds() - cpu);
            }
            std::printf("%s %s: %d words listed\n",
                        some ? "words from some letters of" : "anagrams of", letters.c_str(),
                        found);
            std::printf("  engine (baseline)           %8.2f ms\n", Median(engineAnagram));
            std::printf("  window, Enter to last word  %8.2f ms%s\n", Median(windowAnagram),
                        some ? "" : "  (goal < 5 ms)");
            std::printf("      CPU time of the process %8.2f ms\n", Median(windowCpu));
        }

        // ZEMBLE_BENCH_SHOT=file.png: a picture of the window after the runs, for a
        // look at the layout (maximised on the screen in use).
        if (const char* shot = std::getenv("ZEMBLE_BENCH_SHOT")) {
            window.showMaximized();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            window.grab().save(QString::fromLocal8Bit(shot));
        }
    }
    platform::SetDialogs(nullptr);
    platform::SetClock(nullptr);
    std::error_code ec;
    fs::remove_all(prefix, ec);
    return status;
}
