// Advanced search through the window: cells typed and edited with the letter-set
// dialog, searched with Enter, as a person would do it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "solver/app/LetImg.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/app/Unit2.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

const std::vector<std::string> kWords = {"SAX",    "SIX",   "SEXY",  "SPHINX", "SOX",   "SEA",
                                         "SPA",    "XSS",   "AXIS",  "SALT",   "SOAPS", "SUFFIX",
                                         "SAXONS", "STOAX", "SIXTH", "XS",     "SX",    "BOX"};

class AdvancedSearch : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const std::string dir = prefix.Scratch() + "/dicts";
        engine::CompileToDir({}, kWords, {}, dir, {"us3", "uss3a", "uss3b"});
        UseDictionaries(dir);
        TfrmMain& w = Open();
        Form2 = new TForm2();  // the fixture deletes it after the window
        Form2->SetLetterList(&w.Dictionary().Letters());
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        Edit(0)->setFocus();
        w.AdvancedSearch1Click();
        row = w.FindTabControls(w.TabSheet1).Row;
        ASSERT_NE(row, nullptr);
    }

    // Double-clicks the cell and, inside the dialog's modal loop, clicks the
    // given letters of its grid and then OK.
    void PickSet(TLetImage* cell, const std::string& letters) {
        bool ran = false;
        QTimer::singleShot(0, Form2, [&] {
            ran = true;
            for (char c : letters) {
                auto& grid = Form2->GridCells();
                auto it = std::find_if(grid.begin(), grid.end(), [&](TLetImage* g) {
                    return g->Tag == static_cast<unsigned char>(c);
                });
                ASSERT_NE(it, grid.end()) << c;
                QTest::mouseClick(*it, Qt::LeftButton);
            }
            QTest::mouseClick(Form2->Button4, Qt::LeftButton);
            if (Form2->isVisible()) Form2->reject();  // a failed step must not hang the test
        });
        QTest::mouseDClick(cell, Qt::LeftButton);
        ASSERT_TRUE(ran);
    }

    QStringList ListedWords() {
        QStringList words;
        for (const QString& line : MemoText(0).split('\n')) {
            for (const QString& column : line.split('\t')) {
                const QString word = column.trimmed();
                if (!word.isEmpty() && !word.contains("...")) words << word;
            }
        }
        words.sort();
        return words;
    }

    TLetInputScrollBox* row = nullptr;
};

}  // namespace

TEST_F(AdvancedSearch, SStarSetOfXStarListsTheWordsWithAnXAfterTheS) {
    QTest::keyClicks(Edit(0), QStringLiteral("s*"));
    PickSet(row->CellByIndex(2), "X");
    EXPECT_EQ(row->CellByIndex(2)->Key, '#');
    EXPECT_EQ(row->CellByIndex(2)->AdvancedSearchStrForChar, QStringLiteral("X"));
    EXPECT_EQ(row->CellByIndex(2)->toolTip(), QStringLiteral("X"));
    // The keys reach the row again after the dialog: End, then a star.
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("*"));
    engine::LetterSets sets{};
    ASSERT_EQ(row->GetMask(sets), "S*#*");

    QTest::keyClick(Edit(0), Qt::Key_Return);

    QStringList expected;
    for (const std::string& word : kWords)
        if (word.size() >= 2 && word[0] == 'S' && word.find('X', 1) != std::string::npos)
            expected << QString::fromStdString(word);
    expected.sort();
    EXPECT_EQ(ListedWords(), expected);
    EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral("S*#*"));
    // The row goes on showing its own search, set included.
    EXPECT_EQ(row->GetMask(sets), "S*#*");
    EXPECT_TRUE(sets[2].Contains('X'));
    EXPECT_FALSE(sets[2].Contains('A'));
}

TEST_F(AdvancedSearch, AnEmptySetTurnsThePositionIntoAQuestionMark) {
    QTest::keyClicks(Edit(0), QStringLiteral("sax"));
    PickSet(row->CellByIndex(1), "");
    EXPECT_EQ(row->CellByIndex(1)->Key, '?');
    EXPECT_TRUE(row->CellByIndex(1)->toolTip().isEmpty());
    QTest::keyClick(Edit(0), Qt::Key_Return);
    EXPECT_EQ(ListedWords(), QStringList({"SAX", "SIX", "SOX"}));
}
