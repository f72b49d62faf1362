// The main window's layout, activation, timer, shutdown and dictionary loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <deque>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/qt/QtTestApp.h"
#include "platform/testsupport/TempPrefix.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainUnit.h"
#include "solver/app/MainWindowFixture.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

using windowtest::GetString;
using windowtest::kEnglishWords;
using windowtest::kTarvix;
using windowtest::PutInteger;
using windowtest::PutString;
using windowtest::Window;

// --- Layout ---------------------------------------------------------------------------

TEST_F(Window, TheStatusStripIsADivTwentySeventhButAtLeastFifteenPixels) {
    TfrmMain& w = Open();
    // 300 / 27 is 11, so the floor of 15 applies. 431 / 27 still cuts down to 15, 432 is the first
    // height to give 16, and 810 gives 30, so a divisor of 26 or 28 would fail here.
    const std::pair<int, int> cases[] = {{300, 15}, {431, 15}, {432, 16}, {810, 30}};
    for (auto [height, strip] : cases) {
        ResizeClient(800, height);
        EXPECT_EQ(w.pButtonPanel->height(), strip) << height;
        EXPECT_EQ(w.pButtonPanel->y(), height - strip);
        EXPECT_EQ(w.mmo2EscText->width(), 400);
        EXPECT_EQ(w.ProgressBar1->width(), 400);
        EXPECT_EQ(w.panSplitter->height(), height - strip);
    }
}

TEST_F(Window, TheSplitterStopsTenPixelsFromEitherEdge) {
    TfrmMain& w = Open();
    ResizeClient(800, 600);
    QFrame* splitter = w.panSplitter;
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 50));
    // The move event is built by hand so that it can lie far outside the window. A move names no
    // causing button, so the left one appears as held instead.
    QMouseEvent farRight(QEvent::MouseMove, QPointF(5000, 50),
                         splitter->mapToGlobal(QPointF(5000, 50)), Qt::NoButton, Qt::LeftButton,
                         {});
    QCoreApplication::sendEvent(splitter, &farRight);
    // 800 - 10 is the rightmost place. The splitter is 4 pixels wide, so the right panel starts at
    // 794 and keeps 6.
    EXPECT_EQ(splitter->x(), 790);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(0, 50));
    EXPECT_EQ(w.panLeft->width(), 790);
    EXPECT_EQ(w.panRight->x(), 794);
    EXPECT_EQ(w.panRight->width(), 6);

    // Dark while dragged, the button face again when let go.
    EXPECT_EQ(splitter->palette().color(QPalette::Window),
              splitter->palette().color(QPalette::Button));
    w.panSplitterMouseDown(Qt::LeftButton);
    EXPECT_EQ(splitter->palette().color(QPalette::Window),
              splitter->palette().color(QPalette::Dark));
    w.panSplitterMouseMove(-5000);
    EXPECT_EQ(splitter->x(), 10);
    w.panSplitterMouseUp(Qt::RightButton);  // other buttons are ignored
    // The splitter already stands at 10 while the left panel still has its 790: the panels take
    // their new widths at the left button's release, and the right button's release has not ended
    // the drag.
    EXPECT_EQ(w.panLeft->width(), 790);
    w.panSplitterMouseUp(Qt::LeftButton);
    EXPECT_EQ(w.panLeft->width(), 10);
    EXPECT_EQ(w.panRight->width(), 800 - 14);

    // Without a press the mouse moves nothing.
    w.panSplitterMouseMove(300);
    EXPECT_EQ(splitter->x(), 10);
    // A narrower window pulls the splitter in.
    w.panSplitterMouseDown(Qt::LeftButton);
    // The distance counts from the splitter's own left edge, so from 10 it goes to about 610, well
    // beyond what a 400 pixel window allows.
    w.panSplitterMouseMove(600);
    w.panSplitterMouseUp(Qt::LeftButton);
    ResizeClient(400, 600);
    EXPECT_EQ(splitter->x(), 390);
    EXPECT_EQ(w.panRight->x() + w.panRight->width(), 400);
}

TEST_F(Window, NavigationButtonsHideWhenTheToolbarIsTooNarrow) {
    TfrmMain& w = Open();
    ResizeClient(800, 600);
    EXPECT_FALSE(w.sbFirst->isHidden());
    EXPECT_EQ(w.sbLast->x() + w.sbLast->width(), 798);
    EXPECT_EQ(w.sbSort->width(), 35);
    EXPECT_LT(w.sbFirst->x(), w.sbPrev->x());
    // sbFirst left = width - 2 - 135; hidden once that is below 136 + 25 + 10.
    ResizeClient(308, 600);
    // 308 - 137 is 171, exactly 136 + 25 + 10, so the buttons still show; one pixel less gives 170
    // and hides the whole row.
    EXPECT_FALSE(w.sbFirst->isHidden());
    ResizeClient(307, 600);
    for (QToolButton* b : {w.sbFirst, w.sbPrev, w.sbSort, w.sbNext, w.sbLast})
        EXPECT_TRUE(b->isHidden());
    // Synonyms off hides the buttons whatever the width, so widening the window alone must not
    // bring them back.
    w.sbSynonymsClick();  // off
    ResizeClient(800, 600);
    EXPECT_TRUE(w.sbFirst->isHidden());
    w.sbSynonymsClick();  // on
    EXPECT_FALSE(w.sbFirst->isHidden());
}

TEST_F(Window, TheSortCaptionReadsWholeInEveryLanguage) {
    // The button keeps its 35 pixels unless its caption needs more ("Orden"); the
    // row stays flush to the right and hides by the same rule.
    for (int language : {9, 10}) {
        PutInteger("Language", "MainLanguage", language);
        // Comes after the registry write and before Open, so that this round's window is built
        // with the language just written.
        shared::ResetLanguageCodes();
        TfrmMain& w = Open();
        ResizeClient(800, 600);
        const int caption = w.sbSort->fontMetrics().horizontalAdvance(w.sbSort->text());
        EXPECT_GE(w.sbSort->width(), caption + 8) << language;
        if (language == 9) {
            EXPECT_EQ(w.sbSort->width(), 35);
        }
        EXPECT_EQ(w.sbPrev->x() + w.sbPrev->width(), w.sbSort->x()) << language;
        EXPECT_EQ(w.sbSort->x() + w.sbSort->width(), w.sbNext->x()) << language;
        EXPECT_EQ(w.sbLast->x() + w.sbLast->width(), 798) << language;
        // 2 for the right margin, 100 for the four 25 pixel buttons beside sbSort, then the same
        // 136 + 25 + 10 as above. With the 35 pixel button this is 308; a wider caption moves the
        // limit up by the same amount.
        const int narrowest = 2 + 100 + w.sbSort->width() + 136 + 25 + 10;
        ResizeClient(narrowest, 600);
        EXPECT_FALSE(w.sbFirst->isHidden()) << language;
        ResizeClient(narrowest - 1, 600);
        EXPECT_TRUE(w.sbSort->isHidden()) << language;
        window.reset();
    }
}

TEST_F(Window, SynonymsOffGivesTheTabsTheWholeWidth) {
    TfrmMain& w = Open();
    ResizeClient(800, 600);
    w.panSplitterMouseDown(Qt::LeftButton);
    // The handler takes a place relative to the splitter, so the difference aims at 500 in the
    // window.
    w.panSplitterMouseMove(500 - w.panSplitter->x());
    w.panSplitterMouseUp(Qt::LeftButton);
    w.Off1->trigger();
    EXPECT_TRUE(w.panSplitter->isHidden());
    EXPECT_TRUE(w.panRight->isHidden());
    EXPECT_TRUE(w.sbFirst->isHidden());
    EXPECT_EQ(w.panLeft->width(), 800);
    EXPECT_FALSE(w.sbSynonyms->isChecked());
    EXPECT_TRUE(w.Off1->isChecked());
    EXPECT_FALSE(w.On1->isChecked());
    // Off1 and On1 set a state, unlike sbSynonymsClick, which flips it; a second trigger must
    // therefore not bring the synonyms back or clear the check mark.
    w.Off1->trigger();  // already off: nothing changes
    EXPECT_TRUE(w.panSplitter->isHidden());
    EXPECT_TRUE(w.Off1->isChecked());
    ResizeClient(450, 600);
    EXPECT_EQ(w.panLeft->width(), 450);
    // The window shrank to 450 while the synonyms were off, so the splitter cannot return to its
    // old 500 and stops at 440, ten pixels from the edge.
    w.On1->trigger();
    EXPECT_FALSE(w.panSplitter->isHidden());
    EXPECT_EQ(w.panSplitter->x(), 440);  // the last place, clamped
    EXPECT_EQ(w.panLeft->width(), 440);
    EXPECT_TRUE(w.sbSynonyms->isChecked());
    EXPECT_TRUE(w.On1->isChecked());
    EXPECT_FALSE(w.Off1->isChecked());
}

// --- Activation, timer, shutdown --------------------------------------------------------

TEST_F(Window, TheQuickStartWindowOpensAtTheFirstActivationOnly) {
    struct Case {
        const char* searchId;
        const char* quickStart;
        bool demo;
        int expected;
    };
    // The first case has all three conditions right, and each of the others spoils a single one:
    // advanced mode, the preference set to No, or demonstration mode.
    const Case cases[] = {{"Simple", "Yes", false, 1},
                          {"Advanced", "Yes", false, 0},
                          {"Simple", "No", false, 0},
                          {"Simple", "Yes", true, 0}};
    for (const Case& c : cases) {
        // Both values are written afresh in every round, because the preceding window saved its
        // own preferences when it was destroyed.
        PutString("SearchType", "SearchId", c.searchId);
        PutString("Quickstart", "ShowQuickStart", c.quickStart);
        SetDemoMode(c.demo);
        TfrmMain& w = Open();
        int shown = 0;
        // The window opens the quick start through this callback, so a counter can stand in for
        // the real form.
        w.ShowQuickStart = [&shown] { ++shown; };
        w.FormActivate();
        w.FormActivate();
        EXPECT_EQ(shown, c.expected) << c.searchId << " " << c.quickStart << " " << c.demo;
        EXPECT_FALSE(w.FirstActivation);
        window.reset();
    }
    // The mode outlives the window and the last case leaves it on, so it must be switched back.
    SetDemoMode(false);
}

TEST_F(Window, TheTimerBlinksTheActiveRowsCursor) {
    TfrmMain& w = Open();
    TLetInputScrollBox* row = w.FindTabControls(w.TabSheet1).Row;
    const bool before = row->CurrentCell()->TimerStrVisible;
    w.Timer1Timer();
    EXPECT_NE(row->CurrentCell()->TimerStrVisible, before);
    EXPECT_EQ(w.Timer1->interval(), 500);
}

TEST_F(Window, ACleanExitSavesThePreferences) {
    TfrmMain& w = Open();
    appDialogs.fontAnswer = app::FontSpec{};
    appDialogs.fontAnswer->Name = "DejaVu Sans";
    appDialogs.fontAnswer->Size = 14;
    appDialogs.fontAnswer->Bold = appDialogs.fontAnswer->Italic = true;
    w.Font1Click();
    EXPECT_EQ(w.FindTabMemo(w.TabSheet3)->font().pointSize(), 14);
    EXPECT_EQ(w.Memo1->font().pointSize(), 14);
    EXPECT_NE(Edit(0)->font().pointSize(), 14);  // the input lines keep theirs
    w.N100Words1->trigger();
    EXPECT_EQ(w.WordLimit, 100);
    EXPECT_TRUE(w.N100Words1->font().bold());
    EXPECT_FALSE(w.TwentyWords->font().bold());
    w.AdvancedSearch1Click();
    w.QuickStartEnabled = false;
    EXPECT_EQ(GetString("NumOfWords", "NumOfWords"), "<missing>");  // nothing before the exit
    // Destroying the window is the clean exit that does the saving, so the stored values can be
    // checked only after this line.
    window.reset();
    EXPECT_EQ(GetString("NumOfWords", "NumOfWords"), "100");
    EXPECT_EQ(GetString("Font", "Name"), "DejaVu Sans");
    EXPECT_EQ(GetString("Font", "Size"), "14");
    EXPECT_EQ(GetString("Font", "Style"), "01");
    EXPECT_EQ(GetString("SearchType", "SearchId"), "Advanced");
    EXPECT_EQ(GetString("Quickstart", "ShowQuickStart"), "No");
    EXPECT_EQ(GetString("Language", "DictLanguage"), "UK");
    // The dictionary number is stored as an integer, not as text like the preferences above. 4 is
    // the English dictionary opened at the start.
    platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey(std::string(kTarvix) + "Dictionary", false));
    EXPECT_EQ(reg.ReadInteger("DictionaryNo"), 4);
}

TEST_F(Window, SavedPreferencesComeBackAtTheNextStart) {
    PutString("Font", "Name", "DejaVu Sans Mono");
    PutString("Font", "Size", "13");
    // Red is the lowest byte of the stored colour, so 255 comes back as pure red.
    PutString("Font", "Color", "255");
    PutString("NumOfWords", "NumOfWords", "50");
    PutString("SearchType", "SearchId", "Advanced");
    TfrmMain& w = Open();
    EXPECT_EQ(w.FindTabMemo(w.TabSheet1)->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(w.FindTabMemo(w.TabSheet1)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.WordLimit, 50);
    EXPECT_TRUE(w.FiftyWords->font().bold());
    EXPECT_TRUE(w.AdvancedMode);
    EXPECT_TRUE(w.spbtnSearch->isChecked());
    // Tab 4 has not been opened, yet its row is already switched to advanced mode. isHidden looks
    // at the widget's own state, not at whether its page is in view.
    EXPECT_FALSE(w.FindTabControls(w.TabSheet4).Row->isHidden());
}

TEST_F(Window, AFontOfTheWrongTypeKeepsTheDesignedFontAndSavesIt) {
    // The size is normally stored as text; an integer here spoils the read of the saved font, and
    // the designed font's name stays.
    PutInteger("Font", "Size", 12);
    TfrmMain& w = Open();
    EXPECT_EQ(w.FontDialog1->Font.Name,
              platform::Utf8ToAnsi(QApplication::font().family().toStdString()));
    window.reset();
    EXPECT_EQ(GetString("Font", "Name"),
              platform::Utf8ToAnsi(QApplication::font().family().toStdString()));
    EXPECT_NE(GetString("Font", "Name"), "Courier");
}

TEST_F(Window, InDemonstrationModeASavedAdvancedModeStaysSimple) {
    PutString("SearchType", "SearchId", "Advanced");
    SetDemoMode(true);
    TfrmMain& w = Open();
    EXPECT_FALSE(w.AdvancedMode);
    w.spbtnSearchClick();
    EXPECT_FALSE(w.AdvancedMode);
    EXPECT_FALSE(w.spbtnSearch->isChecked());
    SetDemoMode(false);
}

// --- Dictionaries ---------------------------------------------------------------------

TEST_F(Window, TheNotFoundBoxRetriesOnOkAndEndsTheProgramOnCancel) {
    // 6 is the Swedish dictionary, whose files are not there yet, so the first load fails.
    PutInteger("Dictionary", "DictionaryNo", 6);
    dialogs.answers = {platform::MsgResult::Ok, platform::MsgResult::Ok};
    int boxes = 0;
    // Runs before each box is answered. The OK to the first box looks again in vain and brings up
    // the second; by the time that one is answered the files exist, so the retry succeeds.
    dialogs.beforeAnswer = [&] {
        // The second box: the files are there now, so OK loads them.
        if (++boxes == 2) Compile(dictDir, {"SV3", "SVs3a", "SVs3b"}, 6);
    };
    TfrmMain& w = Open();
    ASSERT_EQ(dialogs.texts.size(), 2u);
    EXPECT_EQ(
        dialogs.texts[0],
        "The program cannot find the diccionaries - You need to install the program ones moere");
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(w.Dictionary().IsOpen());
    // Swedish takes the Danish letters.
    EXPECT_TRUE(w.Dictionary().Letters().HasLetter(0xC6));
    EXPECT_TRUE(w.Svensk2->isChecked());
    // A to Z plus Æ, Ø and Å.
    EXPECT_EQ(w.Dictionary().Letters().LetterCount(), 29);
}

TEST_F(Window, CancellingTheNotFoundBoxEndsTheProgramWithoutSaving) {
    PutInteger("Dictionary", "DictionaryNo", 2);
    dialogs.answers = {platform::MsgResult::Cancel};
    TfrmMain& w = Open();
    EXPECT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(w.TerminateRequested());
    EXPECT_EQ(dialogs.cursor, platform::CursorShape::Default);
    window.reset();
    // A start that was cancelled must leave the registry as it was, so destroying the window saves
    // nothing here.
    EXPECT_EQ(GetString("SearchType", "SearchId"), "<missing>");
}

TEST_F(Window, OutOfRangeNumbersOpenTheGermanCrosswordDictionary) {
    Compile(dictDir, {"d_kss", "d_cs1", "d_cs2"}, 7);
    // 0 and 7 lie just outside the range at either end.
    for (int number : {0, 7}) {
        PutInteger("Dictionary", "DictionaryNo", number);
        TfrmMain& w = Open();
        EXPECT_TRUE(dialogs.texts.empty()) << number;
        EXPECT_TRUE(w.GermanCrossWord1->isChecked());
        EXPECT_TRUE(w.Crossworddictionary1->isChecked());
        EXPECT_FALSE(w.Engelsk1->isChecked());
        EXPECT_EQ(shared::GetDictionaryLanguage(), 7);
        window.reset();
    }
}

TEST_F(Window, TheMenuChecksOneDictionaryAndGreysThoseMissingHere) {
    Compile(dictDir, {"SV3", "SVs3a", "SVs3b"}, 6);
    // The working folder belongs to the whole process, so it is kept here and put back after the
    // change below.
    const std::string oldDir = std::filesystem::current_path().string();
    TfrmMain& w = Open();
    // Started elsewhere: every item is greyed, while the dictionary loaded.
    for (QAction* a :
         {w.Dansk1, w.Engelsk1, w.Spansk1, w.GermanCrossWord1, w.GermanNormal1, w.Svensk2})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(w.Dictionary().IsOpen());

    w.Svensk2->trigger();  // greyed: cannot be chosen
    EXPECT_EQ(w.DictionaryNumber, 4);

    // The greying goes by the working folder. From the dictionaries' folder English and the
    // Swedish compiled above become available, while Danish, which has no files there, stays grey.
    ASSERT_EQ(chdir(dictDir.c_str()), 0);
    Search(QStringLiteral("A*"));
    // Called directly, since the item is still greyed and its trigger would do nothing.
    w.Svensk2Click();
    ASSERT_EQ(chdir(oldDir.c_str()), 0);
    EXPECT_TRUE(w.Svensk2->isChecked());
    int checked = 0;
    for (QAction* a :
         {w.Dansk1, w.Engelsk1, w.Spansk1, w.GermanCrossWord1, w.GermanNormal1, w.Svensk2})
        checked += a->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w.Engelsk1->isEnabled());
    EXPECT_TRUE(w.Svensk2->isEnabled());
    EXPECT_FALSE(w.Dansk1->isEnabled());
    EXPECT_EQ(w.DictionaryNumber, 6);
    EXPECT_TRUE(w.UseSynonymFile1);
    EXPECT_FALSE(LetterGridBuilt);
    // The load empties the memos; the tabs keep their captions.
    EXPECT_TRUE(MemoText(0).isEmpty());
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A*"));
}

TEST_F(Window, ADamagedDictionaryIsReportedWithTheLoadersText) {
    // The word file cut inside its index.
    const std::string path = dictDir + "/us3.cff";
    std::string bytes = testsupport::ReadHostFile(path);
    // 40 bytes leave a file that exists but ends too early, so the load finds it and fails while
    // reading.
    testsupport::WriteHostFile(path, bytes.substr(0, 40));
    TfrmMain& w = Open();
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], "Fejl i MyBlockRead 1");
    EXPECT_EQ(dialogs.cursor, platform::CursorShape::Default);
    // Unlike absent files, a damaged one brings a single box, with no retry and no end of the
    // program.
    EXPECT_EQ(terminations, 0);
    // The window goes on.
    Search(QStringLiteral("A*"));
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A*"));
}

}  // namespace
