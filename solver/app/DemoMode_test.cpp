// The demonstration mode: switched on by the first argument, a step per idle
// timer tick, and the places where the rest of the window behaves differently.
#include "solver/app/DemoMode.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Process.h"
#include "platform/qt/AnsiText.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/app/SplashUnit.h"
#include "solver/app/WelcomeUnit.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

// Checks that the whole first argument must match, whatever its case: "DEMOS" and "-demo" fail,
// and "DEMO" in second place does not count.
TEST(DemoModeSwitch, OnlyAFirstArgumentDemoInAnyCaseSwitchesItOn) {
    struct Case {
        std::vector<std::string> arguments;
        bool on;
    };
    const Case cases[] = {
        {{"DEMO"}, true},   {{"demo"}, true},   {{"dEmO", "x"}, true},      {{}, false},
        {{"DEMOS"}, false}, {{"-demo"}, false}, {{"other", "DEMO"}, false}, {{""}, false}};
    for (const Case& c : cases) {
        // The switch outlives a call, so it is turned off before each case; otherwise an "on" left
        // by the case before could pass for a result of this one.
        SetDemoMode(false);
        InitDemoMode(c.arguments);
        // The message tests for an empty list first, because arguments[0] must not be read when
        // there is no argument at all.
        EXPECT_EQ(DemoModeOn(), c.on) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
    SetDemoMode(false);
}

TEST(DemoModeSwitch, TheAlphabetHoldsTwentyOneLettersThirteenStarsAndFiftyFourQuestionMarks) {
    const std::string alphabet = DemoAlphabet;
    // The letters are counted by subtraction: 88 characters less 13 stars and 54 question marks
    // leaves 21.
    EXPECT_EQ(alphabet.size(), 88u);
    EXPECT_EQ(std::count(alphabet.begin(), alphabet.end(), '*'), 13);
    EXPECT_EQ(std::count(alphabet.begin(), alphabet.end(), '?'), 54);
}

// --- Without a window: a fake target records what a step asks of it ---------------

class RecordingTarget {
  public:
    bool busy = false;
    bool canType = true;
    bool synonymsOn = true;
    // The link of the first marked word. An empty optional means that no word is marked, while 0
    // is a link like every other number.
    std::optional<int32_t> firstMarked = 42;
    std::vector<std::string> calls;
    // Runs inside the search, as the timer may while a search runs.
    std::function<void()> duringSearch;

    // The callbacks capture this recorder, not copies of its fields, so a test can change busy or
    // canType at any time and the step sees the new value. The recorder must outlive the target it
    // returns.
    DemoTarget Target() {
        DemoTarget t;
        t.busy = [this] { return busy; };
        t.canType = [this] { return canType; };
        // Each entry holds the whole text of the line, not just the character added, so clearing
        // the line is recorded as "type " with nothing after it.
        t.type = [this](const std::string& text) { calls.push_back("type " + text); };
        t.search = [this] {
            calls.push_back("search");
            // Runs after "search" has been recorded, so whatever a nested step asked for would
            // stand behind that entry.
            if (duringSearch) duringSearch();
        };
        t.synonymsOn = [this] { return synonymsOn; };
        t.firstMarkedWord = [this] { return firstMarked; };
        t.showSynonyms = [this](int32_t link) {
            calls.push_back("synonyms " + std::to_string(link));
        };
        return t;
    }
};

class DemoSteps : public ::testing::Test {
  protected:
    // The pause looks at the event queue and for open modal windows and menus.
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }
    // The manual clock lets a test read the length of a pause from TotalSlept, and the fixed seed
    // makes each run draw the same masks.
    void SetUp() override {
        platform::SetClock(&clock);
        SetDemoMode(true);
        SeedDemoRandom(7);
    }
    void TearDown() override {
        SetDemoMode(false);
        // The clock is a member of the fixture and goes away with it, so the platform must let go
        // of the pointer first.
        platform::SetClock(nullptr);
    }
    // One timer tick after the program went idle; the calls it made.
    std::vector<std::string> IdleStep() {
        target.calls.clear();
        DemoIdleHandler();
        DemoStep(target.Target());
        return target.calls;
    }

    platform::ManualClock clock;
    RecordingTarget target;
};

// Takes the calls of 300 steps apart. For the mask "*A" they are "type ", "type *", "type *A",
// "search" and "synonyms 42".
TEST_F(DemoSteps, AStepClearsTheLineTypesTheMaskGrowingSearchesShowsSynonymsAndPauses) {
    std::set<size_t> lengths;
    std::set<char> kinds;  // 'A' for any letter, '*', '?'
    for (int step = 0; step < 300; ++step) {
        const uint64_t before = clock.TotalSlept();
        const std::vector<std::string> calls = IdleStep();
        // Five calls is the shortest complete step: the clearing, two characters, the search and
        // the synonyms. This also keeps the subtraction below, which is unsigned, from wrapping
        // round.
        ASSERT_GE(calls.size(), 5u) << step;
        EXPECT_EQ(calls.front(), "type ") << step;
        const size_t typed = calls.size() - 3;  // the clearing, the search and the synonyms
        lengths.insert(typed);
        std::string mask;
        for (size_t i = 1; i <= typed; ++i) {
            const std::string& call = calls[i];
            ASSERT_EQ(call.size(), mask.size() + 6) << call;  // "type " and one more character
            // The text before the last character must be the mask collected so far, so a step may
            // only append, never rewrite what it has typed.
            ASSERT_EQ(call.substr(0, call.size() - 1), "type " + mask) << call;
            const char ch = call.back();
            ASSERT_NE(std::strchr(DemoAlphabet, ch), nullptr) << call;
            kinds.insert(ch == '*' || ch == '?' ? ch : 'A');
            mask.push_back(ch);
        }
        EXPECT_EQ(calls[typed + 1], "search");
        EXPECT_EQ(calls[typed + 2], "synonyms 42");
        // Only the sum is checked, so the pause may be slept in one piece or in many.
        EXPECT_EQ(clock.TotalSlept() - before, 2000u) << step;
        EXPECT_FALSE(DemoIdle());
    }
    // Equality with the full set shows two things at once: no mask was shorter than 2 or longer
    // than 9, and each length between came up.
    EXPECT_EQ(lengths, (std::set<size_t>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(kinds, (std::set<char>{'*', '?', 'A'}));
}

// SetUp seeded with 7 already, so the first 20 steps and the 20 after seeding again must draw the
// same lengths and characters. Whole call lists are compared, not just the final masks.
TEST_F(DemoSteps, TheSameSeedGivesTheSameMasks) {
    std::vector<std::vector<std::string>> first;
    for (int step = 0; step < 20; ++step) first.push_back(IdleStep());
    SeedDemoRandom(7);
    for (int step = 0; step < 20; ++step) EXPECT_EQ(IdleStep(), first[step]) << step;
}

TEST_F(DemoSteps, SynonymsAreShownOnlyWithThePanelOnAndAMarkedWord) {
    struct Case {
        bool synonymsOn;
        std::optional<int32_t> firstMarked;
        bool shown;
    };
    // The last case guards against testing the link's value instead of its presence: link 0 must
    // be shown, an empty optional must not.
    for (const Case c : {Case{true, 42, true}, Case{false, 42, false}, Case{true, {}, false},
                         Case{true, 0, true}}) {
        target.synonymsOn = c.synonymsOn;
        target.firstMarked = c.firstMarked;
        const std::vector<std::string> calls = IdleStep();
        ASSERT_FALSE(calls.empty());
        // rfind with position 0 can match only at the start, so this is a prefix test. Without
        // synonyms the last call is the search.
        const bool shown = calls.back().rfind("synonyms ", 0) == 0;
        EXPECT_EQ(shown, c.shown) << c.synonymsOn << " " << c.firstMarked.value_or(-1);
        if (shown) {
            EXPECT_EQ(calls.back(), "synonyms " + std::to_string(*c.firstMarked));
        }
    }
}

// Tells apart the ways a step can be refused by what is left of the idle flag. With the mode off
// or the program busy the flag stays set, so the step is only put off; with no line to type into,
// the step has begun and uses the flag up, yet asks nothing and does not sleep.
TEST_F(DemoSteps, NoStepWhenOffNotIdleOrBusyAndNoPauseWithoutALineToTypeInto) {
    struct Case {
        const char* name;
        bool demo, idle, busy, canType;
        bool idleAfter;  // a step that started uses up the idleness
    };
    const Case cases[] = {
        {"off", false, true, false, true, true},
        {"not idle", true, false, false, true, false},
        {"busy", true, true, true, true, true},
        {"no line", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        IdleStep();  // an ordinary step uses up the idleness an earlier case left
        ASSERT_FALSE(DemoIdle());
        SetDemoMode(c.demo);
        target.busy = c.busy;
        target.canType = c.canType;
        target.calls.clear();
        // In the "not idle" case the handler is left out, and that alone must stop the step.
        if (c.idle) DemoIdleHandler();
        const uint64_t before = clock.TotalSlept();
        DemoStep(target.Target());
        EXPECT_TRUE(target.calls.empty()) << c.name;
        EXPECT_EQ(clock.TotalSlept(), before) << c.name;
        EXPECT_EQ(DemoIdle(), c.idleAfter) << c.name;
        // Back to a state in which the step at the top of the loop runs in full; otherwise it
        // could not clear the idle flag for the next case.
        SetDemoMode(true);
        target.busy = false;
        target.canType = true;
    }
}

TEST_F(DemoSteps, ATickDuringAStepStartsNoOtherStep) {
    std::vector<std::string> nested;
    target.duringSearch = [&] {
        // The outer step has already recorded its typing and its search, so only entries from this
        // position on can come from the nested tick.
        const size_t before = target.calls.size();
        // Sets the idle flag again, so that it is the step under way, and not a missing flag, that
        // holds the second one back.
        DemoIdleHandler();
        DemoStep(target.Target());
        nested.assign(target.calls.begin() + static_cast<std::ptrdiff_t>(before),
                      target.calls.end());
    };
    const std::vector<std::string> calls = IdleStep();
    EXPECT_TRUE(nested.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "search"), 1);
}

// Runs the demonstration in the real main window, over a small dictionary compiled for each test,
// in which every animal has the synonym BEAST.
class Demo : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const std::string dir = prefix.Scratch() + "/dicts";
        // Words of every length a short mask can ask for, each with synonyms.
        std::vector<std::string> words;
        engine::Thesaurus thesaurus;
        for (const char* w : {"ANT", "BEE", "CAT", "DOGS", "EELS", "FROGS", "GEESE", "HORSES",
                              "IGUANAS", "JACKDAWS", "KINGFISH"}) {
            words.push_back(w);
            thesaurus.groups.push_back({w, {"BEAST"}});
        }
        // BEAST stands in the thesaurus only as a synonym, so it is added to the word list
        // separately.
        words.push_back("BEAST");
        engine::WriterOptions options;
        // These file names are the ones that DictionarySelection_test.cpp pairs with dictionary 4.
        engine::CompileToDir(options, words, thesaurus, dir, {"us3", "uss3a", "uss3b"});
        UseDictionaries(dir);
        SeedDemoRandom(7);
    }
    void TearDown() override {
        SetDemoMode(false);
        WindowTest::TearDown();
    }

    // One timer tick after the program went idle.
    void IdleTick(TfrmMain& w) {
        // The flag comes first because the tick does nothing without it. The tick is called
        // directly, so no test waits for the real timer.
        DemoIdleHandler();
        w.Timer1Timer();
    }
};

TEST_F(Demo, EachStepTypesAShortMaskFromTheAlphabetAndSearchesItSilently) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    for (int step = 0; step < 40; ++step) {
        const uint64_t before = clock.TotalSlept();
        IdleTick(w);
        // The mask as the run normalised it, on the tab the run chose.
        const std::string typed =
            QStringToAnsi(w.PageControl1->tabText(w.PageControl1->currentIndex()));
        ASSERT_FALSE(typed.empty()) << step;
        for (char ch : typed) EXPECT_NE(std::strchr(DemoAlphabet, ch), nullptr) << typed;
        // Even a mask that matches nothing must leave some text in the memo of its tab.
        EXPECT_FALSE(w.FindTabMemo(w.ActiveSheet())->toPlainText().isEmpty()) << typed;
        // The search's 200 ms and the demonstration's own 2 s.
        EXPECT_EQ(clock.TotalSlept() - before, 2200u) << step;
        EXPECT_FALSE(DemoIdle());
    }
    EXPECT_EQ(dialogs.beeps, 0);
}

// Listens to the input line instead of a fake target. For a mask of three characters the changes
// are one, two and then three characters, perhaps followed by the normalised mask, and the loop
// below counts 3.
TEST_F(Demo, TheMaskGrowsInTheInputLineTwoToNineCharacters) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    QLineEdit* edit = w.FindTabControls(w.ActiveSheet()).Edit;
    std::vector<QString> shown;
    // The loop replaces this connection at every step, since a search may have moved to another
    // tab, which has an input line of its own.
    auto connection = QObject::connect(edit, &QLineEdit::textChanged,
                                       [&shown](const QString& t) { shown.push_back(t); });
    std::set<int> counts;
    for (int step = 0; step < 60; ++step) {
        shown.clear();
        // The step types into the tab that is active when it starts.
        edit = w.FindTabControls(w.ActiveSheet()).Edit;
        QObject::disconnect(connection);
        connection = QObject::connect(edit, &QLineEdit::textChanged,
                                      [&shown](const QString& t) { shown.push_back(t); });
        IdleTick(w);
        // Emptied (no change when it was empty), then one character more each
        // time, then the mask as the run normalised it.
        if (!shown.empty() && shown.front().isEmpty()) shown.erase(shown.begin());
        ASSERT_GE(shown.size(), 2u);
        // Starts at 1 for the first character and goes on while each text is the one before plus
        // one character. The normalised mask breaks that pattern, which ends the count.
        int typed = 1;
        while (static_cast<size_t>(typed) < shown.size() &&
               shown[static_cast<size_t>(typed)].size() == typed + 1 &&
               shown[static_cast<size_t>(typed)].startsWith(shown[static_cast<size_t>(typed) - 1]))
            ++typed;
        EXPECT_EQ(shown[0].size(), 1);
        EXPECT_GE(typed, 2);
        EXPECT_LE(typed, 9);
        counts.insert(typed);
    }
    QObject::disconnect(connection);
    // Each count was checked to lie between 2 and 9, so eight different ones can only be all of
    // them.
    EXPECT_EQ(counts.size(), 8u) << "every length from 2 to 9 in 60 steps";
}

TEST_F(Demo, NothingHappensWhenNotIdleOrNotInDemonstrationMode) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    IdleTick(w);
    const QString first = w.PageControl1->tabText(0);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(clock.TotalSlept(), 2200u);

    // The same tick without the idle handler before it, so the time slept must stay at the 2200 ms
    // of the first step.
    w.Timer1Timer();  // the step used up the idle flag
    EXPECT_EQ(clock.TotalSlept(), 2200u);

    SetDemoMode(false);
    IdleTick(w);
    EXPECT_EQ(clock.TotalSlept(), 2200u);
    // The second tab is still hidden and the first keeps its caption, so no further search has
    // run.
    EXPECT_FALSE(w.PageControl1->isTabVisible(1));
    EXPECT_EQ(w.PageControl1->tabText(0), first);
}

TEST_F(Demo, ThePauseKeepsTheWindowPaintingAndNestsNoStep) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    int delivered = 0;
    int nestedSteps = 0;
    // Something posted during the step arrives while the pause lasts, and a timer
    // tick then starts no second step.
    QTimer::singleShot(0, &w, [&] {
        ++delivered;
        const uint64_t before = clock.TotalSlept();
        IdleTick(w);
        // A step that ran would have slept, so an unchanged total means that none started.
        if (clock.TotalSlept() != before) ++nestedSteps;
    });
    IdleTick(w);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(nestedSteps, 0);
}

TEST_F(Demo, NoStepStartsWhileASearchRuns) {
    // A clock that runs a timer tick in the middle of the search's final wait.
    class TickDuringSearch : public platform::ManualClock {
      public:
        std::function<void()> onSleep;
        void Sleep(uint32_t ms) override {
            ManualClock::Sleep(ms);
            // The hook is taken out before it runs, so a sleep inside the hook cannot start it a
            // second time.
            if (auto hook = std::exchange(onSleep, nullptr)) hook();
        }
    } tickClock;
    platform::SetClock(&tickClock);
    SetDemoMode(true);
    TfrmMain& w = Open();
    w.FindTabControls(w.ActiveSheet()).Edit->setText(QStringLiteral("CAT"));
    bool searching = false;
    // Set after the window is open, so that the first sleep to meet it is the search's own wait.
    tickClock.onSleep = [&] {
        searching = w.SearchRunning();
        IdleTick(w);
    };
    // 13 is the code of the Enter key.
    w.FormKeyDown(13);  // the user's own search
    EXPECT_TRUE(searching);
    // Exactly the search's 200 ms; a demonstration step inside it would have added its own waits.
    EXPECT_EQ(tickClock.TotalSlept(), 200u) << "no demonstration pause inside the search";
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("CAT"));
    EXPECT_TRUE(DemoIdle()) << "the step is only put off";
    platform::SetClock(&clock);
}

// A clock that runs something once, at the first wait of the next demonstration
// pause (after the search's own 200 ms).
class PauseClock : public platform::ManualClock {
  public:
    void DuringNextPause(std::function<void()> hook) {
        // With 0 ms slept so far, the search brings the total to 200, which is not above FAfter,
        // so the hook waits. The first sleep of the pause passes the mark and runs it.
        FAfter = TotalSlept() + 200;
        FHook = std::move(hook);
    }
    void Sleep(uint32_t ms) override {
        // The time is added first, so the test below counts the sleep in hand.
        ManualClock::Sleep(ms);
        if (TotalSlept() > FAfter)
            if (auto hook = std::exchange(FHook, nullptr)) hook();
    }

  private:
    uint64_t FAfter = 0;
    std::function<void()> FHook;
};

TEST_F(Demo, AKeyOrAClickDuringThePauseIsHandledAtOnceAndEndsThePause) {
    PauseClock pauseClock;
    platform::SetClock(&pauseClock);
    // Registers a viewer for .chm files: the extension leads to chm.file, whose open command names
    // the program, so that the help has something to start.
    for (auto [key, value] : {std::pair{".chm", "chm.file"},
                              std::pair{"chm.file\\shell\\open\\command", "viewer \"%1\""}}) {
        platform::TRegistry reg(platform::RootKey::ClassesRoot);
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString("", value);
    }
    int helpStarts = 0;
    // Counts the start and reports success without starting a program.
    platform::SetProcessStarter(
        [&helpStarts](const std::vector<std::string>&, platform::ShowWindow) {
            ++helpStarts;
            return platform::kWinExecOk;
        });
    SetDemoMode(true);
    TfrmMain& w = Open();
    w.show();
    w.activateWindow();
    // The window must be on show and active before keys are queued for it, and its native window
    // handle is there only once it has been created.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWindow* window = w.windowHandle();

    // Input comes as the display delivers it: queued, for the event loop to fetch.
    struct Case {
        const char* what;
        std::function<void()> queue;
        std::function<int()> answers;
    };
    // Each case pairs an input to queue with a counter that goes up when the program has answered
    // it. The delivery is asynchronous, so queueing handles nothing yet; the pause has to fetch
    // the event.
    const Case cases[] = {
        {"F1",
         [window] {
             QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                 window, QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                 window, QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
         },
         [&helpStarts] { return helpStarts; }},
        {"a click on the printer",
         [window, &w] {
             const QPoint at = w.sbPrint->mapTo(&w, w.sbPrint->rect().center());
             const QPoint global = w.mapToGlobal(at);
             // The fourth argument is the buttons held after the event, left for the press and
             // none for the release; the fifth is the button that changed, left for both.
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                 QWindowSystemInterface::handleMouseEvent<
                     QWindowSystemInterface::AsynchronousDelivery>(
                     window, QPointF(at), QPointF(global),
                     type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                     Qt::LeftButton, type);
         },
         [this] { return appDialogs.printDialogs; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = c.answers();
        const uint64_t slept = pauseClock.TotalSlept();
        pauseClock.DuringNextPause(c.queue);
        IdleTick(w);
        // Exactly one more, so the input is neither lost nor handled twice.
        EXPECT_EQ(c.answers(), before + 1) << "answered by the time the step returns";
        // Together with the next check this puts the end inside the pause: later than the search's
        // 200 ms, earlier than the full 2200 ms.
        EXPECT_LT(pauseClock.TotalSlept() - slept, 2200u) << "the pause ended early";
        EXPECT_GT(pauseClock.TotalSlept() - slept, 200u);
    }
    // The starter refers to a local counter and the clock is a local object, so both are taken out
    // before the test returns and the window is torn down.
    platform::SetProcessStarter(nullptr);
    platform::SetClock(&clock);
}

TEST_F(Demo, NoStepWhileAModalWindowOrAMenuIsOpen) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    w.show();
    TfrmWelcome welcome(&w, &w);
    // What the step would change: the time slept and the input line it types into.
    auto stepped = [&](uint64_t slept, const QString& line) {
        return clock.TotalSlept() != slept ||
               w.FindTabControls(w.ActiveSheet()).Edit->text() != line;
    };
    // A tick of the timer while the window opened by open is on show.
    auto tickWhileOpen = [&](const std::function<void()>& open,
                             const std::function<void()>& close) {
        // Starts as true, so the check fails if the timer never fires while the window is open.
        bool steppedInside = true;
        // Queued before open, which blocks in the window's own event loop; the timer fires inside
        // that loop, and close then ends it so that open can return.
        QTimer::singleShot(0, [&] {
            const uint64_t slept = clock.TotalSlept();
            const QString line = w.FindTabControls(w.ActiveSheet()).Edit->text();
            IdleTick(w);
            steppedInside = stepped(slept, line);
            close();
        });
        open();
        return steppedInside;
    };
    // The dialogs of the interface are scripted; a real modal window stands in.
    auto modalStandIn = [&] {
        QDialog dialog(&w);
        dialog.setModal(true);
        QTimer::singleShot(0, &dialog, [&] {
            const uint64_t slept = clock.TotalSlept();
            const QString line = w.FindTabControls(w.ActiveSheet()).Edit->text();
            IdleTick(w);
            EXPECT_FALSE(stepped(slept, line));
            dialog.reject();
        });
        dialog.exec();
    };
    appDialogs.whileOpen = modalStandIn;
    w.sbPrintClick();
    w.Font1Click();
    EXPECT_EQ(appDialogs.printDialogs, 1);
    EXPECT_EQ(appDialogs.fontDialogs, 1);
    EXPECT_FALSE(tickWhileOpen([&] { w.About1Click(); },
                               [] {
                                   ASSERT_TRUE(frmSplash);
                                   frmSplash->close();
                               }))
        << "about";
    EXPECT_FALSE(tickWhileOpen([&] { welcome.exec(); }, [&] { welcome.close(); })) << "quick start";
    // popup returns at once, unlike exec, so the tick can be run directly while the menu is up.
    w.File1->popup(w.mapToGlobal(QPoint(10, 10)));
    {
        const uint64_t slept = clock.TotalSlept();
        const QString line = w.FindTabControls(w.ActiveSheet()).Edit->text();
        IdleTick(w);
        EXPECT_FALSE(stepped(slept, line)) << "menu";
    }
    w.File1->close();
    // Once they are closed, the next idle tick steps again.
    const uint64_t slept = clock.TotalSlept();
    IdleTick(w);
    // A full step again, which shows that the windows and the menu were what held the steps back.
    EXPECT_EQ(clock.TotalSlept() - slept, 2200u);
}

TEST_F(Demo, TheFirstMarkedWordsSynonymsShowOnlyWithTheSynonymsOn) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    bool found = false;
    for (int step = 0; step < 40 && !found; ++step) {
        IdleTick(w);
        const auto& links = w.TabWordLinks[static_cast<size_t>(w.PageControl1->currentIndex())];
        // A random mask may match no word with synonyms; such a step proves nothing here, so the
        // next one is tried.
        if (links.Count() == 0) continue;
        found = true;
        EXPECT_TRUE(w.Memo1->toPlainText().contains(AnsiToQString(links.Strings(0))))
            << w.Memo1->toPlainText().toStdString();
        EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("BEAST")));
    }
    // Without this the test could pass without having checked a single word.
    ASSERT_TRUE(found);

    w.sbSynonymsClick();  // off
    // Emptied once, so text found after a later step could only have been written by that step.
    w.Memo1->clear();
    for (int step = 0; step < 20; ++step) {
        IdleTick(w);
        EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
        EXPECT_FALSE(w.FindTabMemo(w.ActiveSheet())->toPlainText().contains(QStringLiteral("(s)")));
    }
}

// Tries both ways in, the menu item and the button. The check marks must stay off as well, or the
// controls would show a mode the window is not in.
TEST_F(Demo, AdvancedSearchCannotBeEntered) {
    SetDemoMode(true);
    TfrmMain& w = Open();
    w.AdvancedSearch1Click();
    EXPECT_FALSE(w.AdvancedMode);
    EXPECT_FALSE(w.AdvancedSearch1->isChecked());
    w.spbtnSearch->click();
    EXPECT_FALSE(w.AdvancedMode);
    EXPECT_FALSE(w.spbtnSearch->isChecked());
}

}  // namespace
