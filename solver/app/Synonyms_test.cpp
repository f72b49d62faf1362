// The synonym panel in the window: double clicks on result words and on Memo1,
// the five page buttons, and what searches, tab switches and dictionary loads do
// to them. Double clicks go through the mouse where the selection matters.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>

#include "solver/app/MainUnit.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

// Three letters for a number, so generated synonyms are made of letters only.
std::string Code(int i) {
    std::string s(3, 'A');
    for (int k = 2; k >= 0; --k, i /= 26)
        s[static_cast<size_t>(k)] = static_cast<char>('A' + i % 26);
    return s;
}

// Synonym i (1-based) of BIG's 450; every tenth one has ANGER's group.
QString BigSynonym(int i) { return QString::fromStdString("S" + Code(i)); }
bool BigSynonymLinked(int i) { return i % 10 == 0; }

const std::vector<std::string> kWords = {"BIG",   "CAT",   "DOG",   "EEL",      "FOX",
                                         "HEN",   "OWL",   "YAK",   "FURY",     "RAGE",
                                         "ANGER", "WRATH", "ZEBRA", "ICE CREAM"};

engine::Thesaurus FixtureThesaurus() {
    engine::Thesaurus th;
    th.groups.push_back({"ANGER", {"RAGE", "FURY", "WRATH", "TEMPER"}});
    th.groups.push_back({"RAGE", {"ANGER", "FURY"}});
    th.groups.push_back({"FURY", {"ANGER", "RAGE"}});
    th.groups.push_back({"WRATH", {"ANGER"}});
    th.groups.push_back({"ICE CREAM", {"SORBET", "GELATO"}});
    std::vector<engine::Synonym> big;
    for (int i = 1; i <= 450; ++i) {
        const std::string text = BigSynonym(i).toStdString();
        big.push_back(BigSynonymLinked(i) ? engine::Synonym(text, "ANGER") : engine::Synonym(text));
    }
    th.groups.push_back({"BIG", big});
    return th;
}

// Heading, empty line, and BIG's synonyms first..last.
QStringList BigPage(int first, int last) {
    QStringList lines{QStringLiteral("** BIG **"), QString()};
    for (int i = first; i <= last; ++i)
        lines << (BigSynonymLinked(i) ? BigSynonym(i) + QStringLiteral(" (s)") : BigSynonym(i));
    return lines;
}

const QStringList kAngerPage = {"** ANGER **", "", "RAGE (s)", "FURY (s)", "WRATH (s)", "TEMPER"};
const QStringList kAngerSorted = {"** ANGER **", "", "FURY (s)", "RAGE (s)", "TEMPER", "WRATH (s)"};

// The five page buttons' enabled states: "<<", "<", ">", ">>", "Sort".
using States = std::array<bool, 5>;

class Synonyms : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dictDir = prefix.Scratch() + "/dicts";
        compiled = engine::CompileToDir({}, kWords, FixtureThesaurus(), dictDir,
                                        {"us3", "uss3a", "uss3b"});
        UseDictionaries(dictDir);
    }

    // The window shown offscreen, so that text positions map to pixels.
    TfrmMain& OpenShown() {
        Open();
        ResizeClient(1000, 640);
        return *window;
    }

    // A search over every word of the fixture, in the active tab.
    void SearchAll() { Search(QStringLiteral("*")); }

    static int Find(QPlainTextEdit* memo, const QString& text, int from = 0) {
        const int at = memo->toPlainText().indexOf(text, from);
        EXPECT_GE(at, 0) << text.toStdString() << " not in " << memo->toPlainText().toStdString();
        return at;
    }

    // A point over the character at index: side 0 is its left edge, 1 its right.
    static QPoint CharPoint(QPlainTextEdit* memo, int index, double side = 0.5) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(index);
        const QRect left = memo->cursorRect(cursor);
        cursor.setPosition(index + 1);
        const QRect right = memo->cursorRect(cursor);
        EXPECT_EQ(left.y(), right.y()) << "character " << index << " ends its line";
        const int x = left.x() + static_cast<int>((right.x() - left.x()) * side);
        return {std::clamp(x, left.x(), right.x() - 1), left.center().y()};
    }

    static void DoubleClick(QPlainTextEdit* memo, int index, double side = 0.5) {
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, CharPoint(memo, index, side));
    }

    QStringList Memo1Lines() const {
        const QString text = window->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    States Buttons() const {
        const TfrmMain& w = *window;
        return {w.sbFirst->isEnabled(), w.sbPrev->isEnabled(), w.sbNext->isEnabled(),
                w.sbLast->isEnabled(), w.sbSort->isEnabled()};
    }
    static QString Selected(QPlainTextEdit* memo) { return memo->textCursor().selectedText(); }

    std::string dictDir;
    engine::CompileResult compiled;
};

// --- Double clicks in the result memos -------------------------------------------------

TEST_F(Synonyms, ADoubleClickOnAMarkedResultWordShowsItsGroup) {
    TfrmMain& w = OpenShown();
    SearchAll();
    QPlainTextEdit* memo = Memo(0);
    ASSERT_TRUE(MemoText(0).contains(QStringLiteral("ANGER (s)"))) << MemoText(0).toStdString();
    // ANGER stands in the second column: a TAB before it on its line.
    const int anger = Find(memo, QStringLiteral("ANGER (s)"));
    const QString text = memo->toPlainText();
    const int lineStart = text.lastIndexOf('\n', anger) + 1;
    ASSERT_TRUE(text.mid(lineStart, anger - lineStart).contains('\t')) << text.toStdString();

    // On the right edge of its last letter: the character, not the gap after it.
    DoubleClick(memo, anger + 4, 0.95);
    EXPECT_EQ(Selected(memo), QStringLiteral("ANGER"));
    EXPECT_EQ(Memo1Lines(), kAngerPage);
    EXPECT_EQ(w.SynonymGroupOffset, compiled.GroupOffset("ANGER"));
    EXPECT_EQ(Buttons(), (States{false, false, false, false, true}));

    // Its "(s)" leads there as well, walking back to the TAB before the column;
    // the selection is the whole "(s)", which the widget's own word selection
    // would split at the parentheses.
    w.Memo1->clear();
    DoubleClick(memo, anger + 7);
    EXPECT_EQ(Selected(memo), QStringLiteral("(s)"));
    EXPECT_EQ(Memo1Lines(), kAngerPage);

    // In column 1 the walk back stops at the line's start.
    const int big = Find(memo, QStringLiteral("BIG (s)"));
    ASSERT_EQ(big, 0);
    DoubleClick(memo, big + 5, 0.1);
    EXPECT_EQ(Memo1Lines(), BigPage(1, 200));
}

TEST_F(Synonyms, AWordOfSeveralPartsIsFoundThroughItsMarkerOnly) {
    TfrmMain& w = OpenShown();
    SearchAll();
    QPlainTextEdit* memo = Memo(0);
    const int ice = Find(memo, QStringLiteral("ICE CREAM (s)"));
    for (int part : {ice + 1, ice + 6}) {  // "ICE", "CREAM"
        DoubleClick(memo, part);
        EXPECT_TRUE(w.Memo1->toPlainText().isEmpty()) << Selected(memo).toStdString();
    }
    EXPECT_EQ(Selected(memo), QStringLiteral("CREAM"));
    DoubleClick(memo, ice + 11);
    EXPECT_EQ(Memo1Lines(), (QStringList{"** ICE CREAM **", "", "SORBET", "GELATO"}));
}

TEST_F(Synonyms, UnmarkedWordsBlanksAndEmptySpaceDoNothing) {
    TfrmMain& w = OpenShown();
    SearchAll();
    QPlainTextEdit* memo = Memo(0);
    const int anger = Find(memo, QStringLiteral("ANGER (s)"));
    DoubleClick(memo, anger);
    const QStringList shown = Memo1Lines();
    ASSERT_EQ(shown, kAngerPage);
    w.sbFirst->setEnabled(true);  // to see that nothing renders the buttons

    DoubleClick(memo, Find(memo, QStringLiteral("ZEBRA")));  // no synonyms
    EXPECT_EQ(Selected(memo), QStringLiteral("ZEBRA"));
    DoubleClick(memo, anger + 5);  // the blank between word and marker
    EXPECT_EQ(Selected(memo), QString());
    // Right of the longest line and below the last one.
    const QRect lastLine = memo->cursorRect(QTextCursor(memo->document()->lastBlock()));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {},
                       QPoint(memo->viewport()->width() - 5, lastLine.center().y()));
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {},
                       QPoint(5, memo->viewport()->height() - 3));
    EXPECT_EQ(Memo1Lines(), shown);
    EXPECT_TRUE(w.sbFirst->isEnabled());
}

TEST_F(Synonyms, AnOlderTabLooksUpItsOwnWords) {
    TfrmMain& w = OpenShown();
    SearchAll();
    Search(QStringLiteral("RAGE"));
    ASSERT_EQ(w.PageControl1->currentIndex(), 1);
    ASSERT_FALSE(w.TabWordLinks[1].Contains("ANGER"));
    w.PageControl1->setCurrentIndex(0);
    DoubleClick(Memo(0), Find(Memo(0), QStringLiteral("ANGER")));
    EXPECT_EQ(Memo1Lines(), kAngerPage);
    // And the newer tab its own, on the memo's selection.
    w.PageControl1->setCurrentIndex(1);
    QTextCursor select(Memo(1)->document());
    select.setPosition(Find(Memo(1), QStringLiteral("RAGE")));
    select.setPosition(select.position() + 4, QTextCursor::KeepAnchor);
    Memo(1)->setTextCursor(select);
    w.MemoDblClick(Memo(1));
    EXPECT_EQ(Memo1Lines().value(0), QStringLiteral("** RAGE **"));
    w.MemoDblClick(w.sbFirst);  // not a memo
    EXPECT_EQ(Memo1Lines().value(0), QStringLiteral("** RAGE **"));
}

TEST_F(Synonyms, WithSynonymsOffResultsCarryNoMarksAndLeadNowhere) {
    TfrmMain& w = OpenShown();
    w.sbSynonymsClick();
    ASSERT_FALSE(w.sbSynonyms->isChecked());
    SearchAll();
    EXPECT_FALSE(MemoText(0).contains(QStringLiteral("(s)")));
    DoubleClick(Memo(0), Find(Memo(0), QStringLiteral("ANGER")));
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
}

// --- Memo1 ---------------------------------------------------------------------------------

TEST_F(Synonyms, ASynonymInMemo1LeadsToItsOwnGroupFromItsFirstPage) {
    TfrmMain& w = OpenShown();
    w.ShowSynonyms(compiled.GroupOffset("BIG"), true);
    w.sbNextClick();
    ASSERT_EQ(Memo1Lines(), BigPage(201, 401));
    ASSERT_EQ(Buttons(), (States{true, true, true, true, true}));

    // SAHD (210) leads to ANGER; its line is the 12th of the page.
    const int line = Find(w.Memo1, BigSynonym(210) + QStringLiteral(" (s)"));
    DoubleClick(w.Memo1, line + 2);
    EXPECT_EQ(Memo1Lines(), kAngerPage);
    EXPECT_EQ(Buttons(), (States{false, false, false, false, true}));
    EXPECT_EQ(w.SynonymGroupOffset, compiled.GroupOffset("ANGER"));

    // On from there, through a marker this time; the heading leads nowhere.
    DoubleClick(w.Memo1, Find(w.Memo1, QStringLiteral("WRATH (s)")) + 7);
    EXPECT_EQ(Memo1Lines(), (QStringList{"** WRATH **", "", "ANGER (s)"}));
    DoubleClick(w.Memo1, Find(w.Memo1, QStringLiteral("WRATH")));
    DoubleClick(w.Memo1, 0);
    EXPECT_EQ(Memo1Lines().value(0), QStringLiteral("** WRATH **"));
    // Back to ANGER, where the unmarked TEMPER leads nowhere.
    DoubleClick(w.Memo1, Find(w.Memo1, QStringLiteral("ANGER")));
    ASSERT_EQ(Memo1Lines(), kAngerPage);
    DoubleClick(w.Memo1, Find(w.Memo1, QStringLiteral("TEMPER")));
    EXPECT_EQ(Memo1Lines(), kAngerPage);
    EXPECT_EQ(Selected(w.Memo1), QStringLiteral("TEMPER"));
}

// --- The page buttons ------------------------------------------------------------------

TEST_F(Synonyms, TheButtonsPageALongGroup) {
    TfrmMain& w = OpenShown();
    w.ShowSynonyms(compiled.GroupOffset("BIG"), true);
    EXPECT_EQ(Memo1Lines(), BigPage(1, 200));
    EXPECT_EQ(Buttons(), (States{false, false, true, true, true}));

    // Every page starts at Memo1's first line, wherever the user had scrolled.
    QScrollBar* scroll = w.Memo1->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    ASSERT_GT(scroll->value(), 0);
    QTest::mouseClick(w.sbNext, Qt::LeftButton);
    EXPECT_EQ(Memo1Lines(), BigPage(201, 401));
    EXPECT_EQ(Buttons(), (States{true, true, true, true, true}));
    EXPECT_EQ(scroll->value(), 0);

    QTest::mouseClick(w.sbFirst, Qt::LeftButton);
    EXPECT_EQ(Memo1Lines(), BigPage(1, 200));
    EXPECT_EQ(Buttons(), (States{false, false, true, true, true}));

    // The last page reads the rest of the group with the progress bar moving.
    int highest = 0;
    QObject::connect(w.ProgressBar1, &QProgressBar::valueChanged,
                     [&highest](int value) { highest = std::max(highest, value); });
    dialogs.cursors.clear();
    QTest::mouseClick(w.sbLast, Qt::LeftButton);
    EXPECT_EQ(Memo1Lines(), BigPage(251, 450));
    EXPECT_EQ(Buttons(), (States{true, true, false, false, true}));
    EXPECT_GT(highest, 0);
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_EQ(dialogs.cursors,
              (std::vector{platform::CursorShape::Hourglass, platform::CursorShape::Default}));

    QTest::mouseClick(w.sbPrev, Qt::LeftButton);
    EXPECT_EQ(Memo1Lines(), BigPage(1, 200));
    EXPECT_EQ(Buttons(), (States{false, false, true, true, true}));
}

TEST_F(Synonyms, SortReadsTheSameGroupFromTheOtherFile) {
    TfrmMain& w = OpenShown();
    w.ShowSynonyms(compiled.GroupOffset("BIG"), true);
    w.sbNextClick();
    DoubleClick(w.Memo1, Find(w.Memo1, BigSynonym(210)));
    ASSERT_EQ(Memo1Lines(), kAngerPage);
    QTest::mouseClick(w.sbSort, Qt::LeftButton);
    EXPECT_FALSE(w.UseSynonymFile1);
    EXPECT_EQ(Memo1Lines(), kAngerSorted);
    EXPECT_EQ(Buttons(), (States{false, false, false, false, true}));
    // The sorted page's links are its own: a double click there follows them.
    DoubleClick(w.Memo1, Find(w.Memo1, QStringLiteral("FURY")));
    EXPECT_EQ(Memo1Lines(), (QStringList{"** FURY **", "", "ANGER (s)", "RAGE (s)"}));
    w.sbSortClick();
    EXPECT_TRUE(w.UseSynonymFile1);
    EXPECT_EQ(Memo1Lines().value(0), QStringLiteral("** FURY **"));

    // A long group sorted starts on its first page again.
    w.ShowSynonyms(compiled.GroupOffset("BIG"), true);
    w.sbNextClick();
    w.sbSortClick();
    EXPECT_EQ(Memo1Lines().size(), 202);
    EXPECT_EQ(Buttons(), (States{false, false, true, true, true}));
}

// --- What resets the panel ---------------------------------------------------------------

TEST_F(Synonyms, TheSearchButtonAndATabSwitchDisableTheButtons) {
    TfrmMain& w = OpenShown();
    SearchAll();
    auto showSecondPage = [&] {
        w.ShowSynonyms(compiled.GroupOffset("BIG"), true);
        w.sbNextClick();
        ASSERT_EQ(Buttons(), (States{true, true, true, true, true}));
    };

    showSecondPage();
    Edit(0)->setText(QStringLiteral("RAGE"));
    QTest::mouseClick(w.FindTabControls(w.TabSheet1).Button, Qt::LeftButton);
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("RAGE"));
    EXPECT_EQ(Buttons(), (States{false, false, false, false, false}));
    EXPECT_EQ(w.SynonymGroupOffset, -1);
    EXPECT_EQ(Memo1Lines(), BigPage(201, 401));  // the page stays on show
    // The group is forgotten: First has nothing to go back to.
    w.sbFirstClick();
    EXPECT_EQ(Memo1Lines(), BigPage(201, 401));
    EXPECT_EQ(Buttons(), (States{false, false, false, false, false}));

    showSecondPage();
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(Buttons(), (States{false, false, false, false, false}));
    EXPECT_EQ(w.SynonymGroupOffset, -1);

    // Enter searches without touching the panel.
    showSecondPage();
    Search(QStringLiteral("CAT"));
    EXPECT_EQ(Buttons(), (States{true, true, true, true, true}));
}

TEST_F(Synonyms, ADictionaryLoadEmptiesMemo1AndStartsFromTheFirstFile) {
    TfrmMain& w = OpenShown();
    w.ShowSynonyms(compiled.GroupOffset("BIG"), true);
    w.sbSortClick();
    ASSERT_FALSE(w.UseSynonymFile1);
    ASSERT_FALSE(w.Memo1->toPlainText().isEmpty());

    w.Engelsk1Click();
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(w.UseSynonymFile1);
    EXPECT_EQ(w.SynonymWordLinks.Count(), 0);
    EXPECT_EQ(Buttons(), (States{false, false, false, false, false}));
    // Pages come from the first file again.
    w.ShowSynonyms(compiled.GroupOffset("ANGER"), true);
    EXPECT_EQ(Memo1Lines(), kAngerPage);
}

TEST_F(Synonyms, ADamagedLoadKeepsTheMemosButDropsTheirLinks) {
    TfrmMain& w = OpenShown();
    SearchAll();
    DoubleClick(Memo(0), Find(Memo(0), QStringLiteral("ANGER")));
    ASSERT_EQ(Memo1Lines(), kAngerPage);
    // Another English dictionary whose word file breaks off inside its index.
    const std::string other = prefix.Scratch() + "/other";
    engine::CompileToDir({}, kWords, FixtureThesaurus(), other, {"us3", "uss3a", "uss3b"});
    const std::string word = other + "/us3.cff";
    testsupport::WriteHostFile(word, testsupport::ReadHostFile(word).substr(0, 40));
    UseDictionaries(other);
    w.SelectDictionary(4);
    ASSERT_EQ(dialogs.texts.size(), 1u);

    EXPECT_EQ(Memo1Lines(), kAngerPage);
    EXPECT_EQ(Buttons(), (States{false, false, false, false, false}));
    DoubleClick(Memo(0), Find(Memo(0), QStringLiteral("BIG")));
    DoubleClick(w.Memo1, Find(w.Memo1, QStringLiteral("RAGE")));
    EXPECT_EQ(Memo1Lines(), kAngerPage);
}

// --- The real English dictionary -------------------------------------------------------

// Runs on the compiled English dictionary (us3, uss3a, uss3b) in the directory
// ZEMBLE_REAL_DICTS names; ZEMBLE_SCREENSHOT, when set, receives a picture of the
// window at the end.
TEST_F(Synonyms, WalkingThroughTheRealEnglishDictionary) {
    const char* real = std::getenv("ZEMBLE_REAL_DICTS");
    if (!real || !*real) GTEST_SKIP() << "ZEMBLE_REAL_DICTS is not set";
    UseDictionaries(real);
    TfrmMain& w = Open();
    ResizeClient(1000, 640);
    ASSERT_TRUE(dialogs.texts.empty());
    Search(QStringLiteral("ANG*"));
    QPlainTextEdit* memo = Memo(0);
    DoubleClick(memo, Find(memo, QStringLiteral("ANGER (s)")));
    QStringList lines = Memo1Lines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("** ANGER **"));
    EXPECT_EQ(lines[1], QString());

    // From synonym to synonym: each marked one leads to a group of its own name.
    QStringList walked{QStringLiteral("ANGER")};
    for (int step = 0; step < 4; ++step) {
        const QStringList page = Memo1Lines();
        int row = -1;
        for (int i = 2; i < page.size() && row < 0; ++i)
            if (page[i].endsWith(QStringLiteral(" (s)")) &&
                !walked.contains(page[i].chopped(4), Qt::CaseInsensitive))
                row = i;
        ASSERT_GE(row, 0) << Memo1Lines().join('|').toStdString();
        const QString synonym = page[row].chopped(4);
        int at = 0;
        for (int i = 0; i < row; ++i) at += static_cast<int>(page[i].size()) + 1;
        DoubleClick(w.Memo1, at + static_cast<int>(synonym.size()) - 1, 0.9);
        EXPECT_EQ(Selected(w.Memo1), QString());  // the page was replaced
        EXPECT_EQ(Memo1Lines().value(0).toUpper(),
                  QStringLiteral("** %1 **").arg(synonym.toUpper()))
            << synonym.toStdString();
        EXPECT_EQ(Buttons()[0], false);
        EXPECT_EQ(Buttons()[4], true);
        walked << synonym;
    }
    std::cout << "walked: " << walked.join(QStringLiteral(" -> ")).toStdString() << "\n";
    if (const char* shot = std::getenv("ZEMBLE_SCREENSHOT"); shot && *shot) {
        EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(shot)));
    }
}

}  // namespace
