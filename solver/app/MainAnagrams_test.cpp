// The anagram search mode of the main window, offscreen.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "solver/app/LetImg.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/engine/DictionaryWriter.h"

using namespace windowtest;

namespace {

// The fixture compiles a fifteen-word dictionary with three synonym groups, and the tests then
// drive a real window offscreen. A test opens the window in anagram mode, puts a question into the
// current tab with Ask, and reads the answers from that tab's memo and from the status line. Each
// search after the first moves on to the next tab, so the page numbers in the tests follow the
// number of searches made. Dictionaries and settings must be written before the window opens,
// since it starts up with them.
class Anagrams : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const std::string dir = prefix.Scratch() + "/dicts";
        engine::Thesaurus thesaurus;
        thesaurus.groups.push_back({"DESPERATION", {"HOPELESSNESS"}});
        thesaurus.groups.push_back({"LIVE", {"EXIST"}});
        thesaurus.groups.push_back({"TEA", {"BREW"}});
        // The words are picked for their letters: EVIL, LIVE, VEIL, VILE and LEVI share one set,
        // ATE, EAT and TEA another. PREDATIONS is DESPERATION less one E, so it must stay out of
        // an answer that uses all the letters. The counts the tests expect depend on this list; a
        // new word can change them.
        engine::CompileToDir({},
                             {"DESPERATION", "PREDATIONS", "EVIL", "LIVE", "VEIL", "VILE", "LEVI",
                              "ATE", "EAT", "TEA", "PINE", "ROAD", "SEAT", "REED", "TAPE"},
                             thesaurus, dir, {"us3", "uss3a", "uss3b"});
        UseDictionaries(dir);
        PutString("Quickstart", "ShowQuickStart", "No");
    }

    // Goes through the menu action, so the wiring from menu to handler is exercised too. The
    // reference is good only until window.reset().
    TfrmMain& OpenInAnagramMode() {
        TfrmMain& w = Open();
        w.AnagramSearch1->trigger();
        return w;
    }

    TfrmMain::AnagramControls Controls(int page) {
        return window->FindAnagramControls(window->TabSheets[page]);
    }

    // One search as a user makes it: the question typed into the active tab's
    // controls, then Enter.
    void Ask(const QString& letters, const QString& known = {}, const QString& lengths = {},
             bool some = false) {
        // Read before the search, which may make another tab current.
        const int page = window->PageControl1->currentIndex();
        Edit(page)->setText(letters);
        // Arguments left out clear their fields, so no question inherits a pattern, lengths or the
        // check mark from the one before.
        Controls(page).Known->setText(known);
        Controls(page).Lengths->setText(lengths);
        Controls(page).SomeLetters->setChecked(some);
        // 13 is the Enter key, which in anagram mode runs the anagram search. As setText passes by
        // the key filter, the search gets the text raw, small letters and blanks included.
        window->FormKeyDown(13);
    }

    QStringList Lines(int page) {
        // Runs of blanks shrink to one and the ends are trimmed, so the tests compare words and
        // marks, not the column layout.
        QStringList lines = MemoText(page).split(QLatin1Char('\n'));
        for (QString& line : lines) line = line.simplified();
        return lines;
    }
    QString Status() { return window->mmo2EscText->toPlainText(); }
};

}  // namespace

TEST_F(Anagrams, TheModeIsAThirdSearchTypeSavedLikeTheOthers) {
    TfrmMain& w = Open();
    ASSERT_NE(w.AnagramSearch1, nullptr);
    EXPECT_EQ(w.AnagramSearch1->text(), QStringLiteral("&Anagram Search"));
    EXPECT_TRUE(w.Search1->actions().contains(w.AnagramSearch1));
    // The controls exist in every mode and are merely hidden outside this one.
    EXPECT_TRUE(w.FindAnagramControls(w.TabSheet1).Known->isHidden());

    w.AnagramSearch1->trigger();
    EXPECT_TRUE(w.AnagramMode);
    EXPECT_FALSE(w.AdvancedMode);
    EXPECT_TRUE(w.AnagramSearch1->isChecked());
    EXPECT_FALSE(w.SimpleSearch1->isChecked());
    EXPECT_FALSE(Controls(0).Known->isHidden());
    EXPECT_FALSE(Controls(0).SomeLetters->isHidden());
    EXPECT_TRUE(w.FindTabControls(w.TabSheet1).Row->isHidden());

    // The advanced mode (or the toolbar's switch) leaves it, and the panel is as
    // the other modes lay it out.
    w.AdvancedSearch1Click();
    EXPECT_FALSE(w.AnagramMode);
    EXPECT_FALSE(w.AnagramSearch1->isChecked());
    EXPECT_TRUE(Controls(0).Known->isHidden());
    w.AnagramSearch1Click();
    w.SimpleSearch1Click();
    EXPECT_TRUE(Controls(0).Known->isHidden());
    // Equal widths show that the simple layout is back, with the input line as wide as its button.
    EXPECT_EQ(Edit(0)->width(), w.FindTabControls(w.TabSheet1).Button->width());

    w.AnagramSearch1Click();
    // Destroys the window, so w must not be used from here on. The second window has only the
    // saved setting to learn the mode from.
    window.reset();  // saves at exit
    EXPECT_EQ(GetString("SearchType", "SearchId"), "Anagram");
    TfrmMain& again = Open();
    EXPECT_TRUE(again.AnagramMode);
    EXPECT_TRUE(again.AnagramSearch1->isChecked());
    EXPECT_FALSE(again.FindAnagramControls(again.TabSheet1).Known->isHidden());
}

TEST_F(Anagrams, TheFieldsTakeWhatTheyMean) {
    OpenInAnagramMode();
    // Double letters too: each key is a key of its own.
    QTest::keyClicks(Edit(0), QStringLiteral("a pint-so reed1*"));
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("A PINT-SO REED"));
    // The star, the digit and the hyphen are dropped, while the blank between words stays.
    QTest::keyClicks(Controls(0).Known, QStringLiteral("?e?p* 1-"));
    EXPECT_EQ(Controls(0).Known->text(), QStringLiteral("?E?P "));
    QTest::keyClicks(Controls(0).Lengths, QStringLiteral("4,5x 3-"));
    EXPECT_EQ(Controls(0).Lengths->text(), QStringLiteral("4,5 3-"));
    // No word has more than 30 letters.
    Edit(0)->clear();
    // 29 letters and one question mark make 30, so the second question mark is refused. The blank
    // doesn't count.
    QTest::keyClicks(Edit(0), QString(29, QLatin1Char('e')) + QStringLiteral(" ??"));
    EXPECT_EQ(Edit(0)->text(), QString(29, QLatin1Char('E')) + QStringLiteral(" ?"));
}

TEST_F(Anagrams, FindsAnswersIntoTheTabRingAndCountsThem) {
    TfrmMain& w = OpenInAnagramMode();
    // These eleven letters are exactly those of DESPERATION.
    Ask(QStringLiteral("a pint so reed"));
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("APINTSOREED"));
    EXPECT_EQ(Lines(0).value(0), QStringLiteral("DESPERATION (s)"));
    EXPECT_EQ(Lines(0).size(), 1);
    EXPECT_EQ(Status(), QStringLiteral("1 word found"));
    EXPECT_TRUE(w.TabWordLinks[0].Contains("DESPERATION"));

    // Known letters narrow it; the next search opens the next tab.
    Ask(QStringLiteral("LIVE"), QStringLiteral("?I??"));
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    EXPECT_EQ(Lines(1).mid(0, 2),
              (QStringList{QStringLiteral("LIVE (s)"), QStringLiteral("VILE")}));
    EXPECT_EQ(Status(), QStringLiteral("2 words found"));

    // Two words of given lengths, each marked word with its own mark.
    Ask(QStringLiteral("LIVETEA"), {}, QStringLiteral("4,3"));
    EXPECT_EQ(w.PageControl1->tabText(2), QStringLiteral("LIVETEA (4,3)"));
    EXPECT_TRUE(MemoText(2).contains(QStringLiteral("LIVE (s) TEA (s)")));
    // Five words from E, I, L, V times three from the A, E, T left over give 15.
    EXPECT_EQ(Status(), QStringLiteral("15 answers found"));
    // With the limit at ten, the same 15 answers no longer fit, so the list must end with the text
    // about more words. The lengths are now parted by a blank, which reads like the comma.
    w.TenWordsClickFrom(w.TenWords);
    Ask(QStringLiteral("LIVETEA"), {}, QStringLiteral("4 3"));
    EXPECT_TRUE(MemoText(3).contains(w.TextMoreWords));
    EXPECT_EQ(Status(), QStringLiteral("10 shown - there are more"));

    // Words from some of the letters, the longest first.
    Ask(QStringLiteral("LIVETEA"), {}, {}, true);
    // Eight words can be made, five of four letters and three of three. That is below the limit of
    // ten, so TEA is still listed.
    EXPECT_TRUE(Lines(4).value(0).startsWith(QStringLiteral("EVIL")));
    EXPECT_TRUE(MemoText(4).contains(QStringLiteral("TEA (s)")));

    // Word lengths narrow them to words of those lengths.
    w.TenWordsClickFrom(w.TwentyWords);
    Ask(QStringLiteral("LIVETEA"), {}, QStringLiteral("3"), true);
    EXPECT_EQ(Lines(5), (QStringList{QStringLiteral("ATE"), QStringLiteral("EAT"),
                                     QStringLiteral("TEA (s)")}));

    // Nothing to find, or nothing to read, ends like a search that finds nothing.
    Ask(QStringLiteral("QQQ"));
    EXPECT_TRUE(MemoText(6).contains(w.TextNoWords));
    EXPECT_EQ(Status(), QStringLiteral("0 words found"));
    // The eighth search comes round to the first tab again and replaces its answers. A length of 0
    // can't be read as a word length.
    Ask(QStringLiteral("LIVE"), {}, QStringLiteral("0,4"));
    EXPECT_TRUE(MemoText(0).contains(w.TextNoWords));
}

TEST_F(Anagrams, EachTabKeepsItsQuestionAndItsSynonyms) {
    TfrmMain& w = OpenInAnagramMode();
    w.show();
    Ask(QStringLiteral("LIVETEA"), QStringLiteral("L??? ???"), QStringLiteral("4,3"));
    // Typed over the first question in tab 0, but its search belongs to tab 1. Going back must
    // therefore bring the first question back into the fields.
    Ask(QStringLiteral("DESPERATION"));
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("LIVETEA"));
    EXPECT_EQ(Controls(0).Known->text(), QStringLiteral("L??? ???"));
    EXPECT_EQ(Controls(0).Lengths->text(), QStringLiteral("4,3"));
    // The pattern leaves LEVI and LIVE for the first word, and the answers come in alphabetical
    // order.
    EXPECT_EQ(Lines(0).value(0), QStringLiteral("LEVI ATE"));

    // A double click on a marked word of an answer shows that word's synonyms.
    QPlainTextEdit* memo = Memo(0);
    const int at = memo->toPlainText().indexOf(QStringLiteral("TEA (s)"));
    ASSERT_GE(at, 0);
    QTextCursor cursor(memo->document());
    // One past the start lies inside TEA, so the click hits that word and not LIVE or another
    // neighbour in the answer.
    cursor.setPosition(at + 1);
    w.MemoDoubleClickAt(memo, memo->cursorRect(cursor).center());
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("BREW")));

    // The printout names the question.
    EXPECT_EQ(w.PrintContent()->Mask, QStringLiteral("LIVETEA (4,3)"));
}

TEST_F(Anagrams, EveryControlIsReachedFromTheKeyboard) {
    TfrmMain& w = OpenInAnagramMode();
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus and Alt mnemonics work only in an active window, so the test stops here if it doesn't
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Edit(0)->setFocus();
    QTest::keyClick(&w, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Controls(0).Known);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Controls(0).Lengths);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Controls(0).SomeLetters);
    QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Edit(0));
    QTest::keyClick(&w, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Controls(0).Lengths);
    QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Controls(0).SomeLetters);
    // Enter searches from any of them.
    Edit(0)->setText(QStringLiteral("TEA"));
    // The focus is on the check box, so Enter has to reach the search through the window's key
    // handling, not the input line.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("TEA"));
}

TEST_F(Anagrams, InEveryLanguageTheLabelsHaveTheirMnemonics) {
    // The setting and the reset of the language codes come before the window opens, as its texts
    // are made then. Each pass ends by destroying its window, and a failure prints the language
    // number.
    for (int language : {6, 7, 10, 9}) {
        PutInteger("Language", "MainLanguage", language);
        shared::ResetLanguageCodes();
        TfrmMain& w = OpenInAnagramMode();
        for (QLabel* label :
             {Controls(0).LettersLabel, Controls(0).KnownLabel, Controls(0).LengthsLabel})
            EXPECT_TRUE(label->text().contains(QLatin1Char('&'))) << language;
        EXPECT_TRUE(w.AnagramSearch1->text().contains(QLatin1Char('&'))) << language;
        EXPECT_TRUE(Controls(0).SomeLetters->text().contains(QLatin1Char('&'))) << language;
        window.reset();
    }
}

TEST_F(Anagrams, ANewDictionaryGetsANewIndex) {
    TfrmMain& w = OpenInAnagramMode();
    Ask(QStringLiteral("LIVE"));
    EXPECT_TRUE(MemoText(0).contains(QStringLiteral("VILE")));
    const std::string dir = prefix.Scratch() + "/danish";
    engine::WriterOptions danish;
    danish.language = 6;
    // The words are bytes in the Windows code page, where C6 is Æ. The literals are split after it
    // because B and E are hex digits too and would be read as part of the escape.
    engine::CompileToDir(danish,
                         {"\xC6"
                          "BLE",
                          "BL\xC6"
                          "E",
                          "LIVE"},
                         {}, dir, {"dk3", "dks3a", "dks3b"});
    UseDictionaries(dir, 3);
    w.Dansk1Click();
    Ask(QString::fromUtf8("ELBÆ"));
    // Both words can come only from the new dictionary.
    EXPECT_EQ(Lines(1).mid(0, 2),
              (QStringList{QString::fromUtf8("BLÆE"), QString::fromUtf8("ÆBLE")}));
    Ask(QStringLiteral("LIVE"));
    // The English words would put EVIL first, so LIVE at the top shows that the old index is no
    // longer asked.
    EXPECT_EQ(Lines(2).value(0), QStringLiteral("LIVE"));
}

TEST_F(Anagrams, AQuickRunShowsItsResultWithoutThePauseOfAMaskSearch) {
    TfrmMain& w = OpenInAnagramMode();
    Ask(QStringLiteral("LIVE"));
    // The test clock adds up the time slept; the anagram search must add nothing.
    EXPECT_EQ(clock.TotalSlept(), 0u);
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum());
    EXPECT_EQ(Status(), QStringLiteral("5 words found"));
    EXPECT_EQ(dialogs.beeps, 1);
    w.SimpleSearch1Click();
    Search(QStringLiteral("LIV?"));
    // The sum runs over the whole test, so all 200 come from the mask search.
    EXPECT_EQ(clock.TotalSlept(), 200u);
}
