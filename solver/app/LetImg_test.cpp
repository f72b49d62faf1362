/*
 * Drives a row of cells with keys and simulated clicks and checks the cells, the cursor, the mask
 * and the scroll offset. The fixture gives each test a new 300 by 30 row with the alphabet A to Z;
 * Type feeds it characters, and Keys turns the cells into a string that shows gaps as "_". Two
 * further tests use a single cell without a row: one checks how a set is described, the other
 * renders the cell to an image and samples its pixels.
 */
#include "solver/app/LetImg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "platform/qt/QtTestApp.h"
#include "solver/engine/LetterSetText.h"

namespace {

constexpr int kLeft = TLetInputScrollBox::VkLeft;
constexpr int kRight = TLetInputScrollBox::VkRight;
constexpr int kEnd = TLetInputScrollBox::VkEnd;
constexpr int kHome = TLetInputScrollBox::VkHome;
constexpr int kBack = TLetInputScrollBox::VkBack;
constexpr int kDelete = TLetInputScrollBox::VkDelete;

// The cast keeps codes above 127, such as 0xC6, from turning negative.
engine::TLetterList Alphabet(const std::string& letters) {
    engine::TLetterList list;
    for (char c : letters) list.AddLetter(static_cast<unsigned char>(c));
    return list;
}

engine::LetterSet SetOf(const std::string& letters) {
    engine::LetterSet set;
    for (char c : letters) set.Add(static_cast<unsigned char>(c));
    return set;
}

class LetterRowTest : public ::testing::Test {
  protected:
    // Qt needs an application object before the first widget is built.
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }

    void SetUp() override {
        FLetters = Alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        FRow = std::make_unique<TLetInputScrollBox>();
        // The size has to be set before CreateCells, which takes the side of the cells from the
        // row's height.
        FRow->setGeometry(0, 0, 300, 30);
        FRow->SetLetterList(&FLetters);
        FRow->CreateCells();
    }

    // Keys as the main window routes them: a character with the key's code.
    void Type(const std::string& text) {
        // Virtual key 0 matches no case in HandleKey, so a character the row rejects has no effect
        // at all.
        for (char c : text) FRow->HandleKey(0, static_cast<unsigned char>(c));
    }

    // The cells' keys from cell 0, with "_" for an empty cell, up to the last filled.
    std::string Keys() const {
        std::string keys;
        for (int i = 0; i < TLetInputScrollBox::kCellCount; ++i) {
            const TLetImage* cell = FRow->CellByIndex(i);
            keys += cell->IsEmpty() ? '_' : static_cast<char>(cell->Key);
        }
        // For a row of empty cells find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole string is erased.
        return keys.erase(keys.find_last_not_of('_') + 1);
    }

    // Declared before FRow, and so destroyed after it, because the row keeps a pointer to this
    // list.
    engine::TLetterList FLetters;
    std::unique_ptr<TLetInputScrollBox> FRow;
};

TEST_F(LetterRowTest, CreateCellsBuildsThirtySquareEmptyCellsInARow) {
    const int h = FRow->contentsRect().height();
    ASSERT_GT(h, 20);
    for (int i = 0; i < TLetInputScrollBox::kCellCount; ++i) {
        const TLetImage* cell = FRow->CellByIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->Tag, i);
        EXPECT_EQ(cell->Key, 32);
        EXPECT_EQ(cell->CellWidth, h);
        EXPECT_EQ(cell->geometry(), QRect(i * (h + 1), 0, h, h));
        EXPECT_EQ(cell->Color, QColor(Qt::white));
        EXPECT_TRUE(cell->GetLetterSet().IsEmpty());
    }
    // The lookup compares Tag values and does not index the array, so numbers outside the row
    // simply find nothing.
    EXPECT_EQ(FRow->CellByIndex(30), nullptr);
    EXPECT_EQ(FRow->CellByIndex(-1), nullptr);
    EXPECT_EQ(FRow->CurrentIndex(), 0);
    EXPECT_EQ(FRow->CurrentCell(), FRow->CellByIndex(0));
}

TEST_F(LetterRowTest, NothingInTheRowTakesTheKeyboardFocus) {
    EXPECT_EQ(FRow->focusPolicy(), Qt::NoFocus);
    // findChildren searches recursively, so this covers the viewport, the content widget and the
    // cells.
    for (QWidget* child : FRow->findChildren<QWidget*>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
}

TEST_F(LetterRowTest, TypingFillsCellsUpperCaseAndAdvances) {
    Type("abc");
    EXPECT_EQ(Keys(), "ABC");
    EXPECT_EQ(FRow->CurrentIndex(), 3);
    engine::LetterSets sets;
    EXPECT_EQ(FRow->GetMask(sets), "ABC");
    Type("?*");
    EXPECT_EQ(Keys(), "ABC?*");
}

TEST_F(LetterRowTest, KeysOutsideTheAlphabetAreIgnored) {
    // Only the "a" is in the alphabet. A "#" cannot be typed here either; it gets into a cell
    // through SetMask or an edited set.
    Type("a1#. -");
    FRow->HandleKey(TLetInputScrollBox::VkUp, 0);
    FRow->HandleKey(TLetInputScrollBox::VkDown, 0);
    EXPECT_EQ(Keys(), "A");
    EXPECT_EQ(FRow->CurrentIndex(), 1);
}

TEST_F(LetterRowTest, BlankAndAccentedLettersAreTypedWhenTheAlphabetHasThem) {
    // Assigning changes the list in place, so the row sees the new alphabet through the pointer it
    // already holds.
    FLetters = Alphabet("AB \xC6");  // A, B, blank, AE
    Type("a \xE6");                  // small ae upper-cases to AE
    EXPECT_EQ(FRow->CellByIndex(0)->Key, 'A');
    EXPECT_EQ(FRow->CellByIndex(1)->Key, ' ');
    EXPECT_EQ(FRow->CellByIndex(2)->Key, 0xC6);
    // A typed blank advances like a letter, so the next letter does not replace it.
    EXPECT_EQ(FRow->CurrentIndex(), 3);
    engine::LetterSets sets;
    EXPECT_EQ(FRow->GetMask(sets), "A \xC6");
}

TEST_F(LetterRowTest, TypingClearsTheCellsSet) {
    engine::LetterSets sets{};
    sets[0] = SetOf("AB");
    // SetMask leaves the cursor on cell 0, so the "x" typed below lands on the "#".
    FRow->SetMask("#", sets);
    ASSERT_FALSE(FRow->CellByIndex(0)->GetLetterSet().IsEmpty());
    Type("x");
    EXPECT_TRUE(FRow->CellByIndex(0)->GetLetterSet().IsEmpty());
    EXPECT_TRUE(FRow->CellByIndex(0)->AdvancedSearchStrForChar.isEmpty());
}

TEST_F(LetterRowTest, TypingInCell29OverwritesItAndStays) {
    // The 30th letter fills cell 29, and there is no cell after it to advance to.
    Type(std::string(30, 'a'));
    EXPECT_EQ(FRow->CurrentIndex(), 29);
    Type("b");
    EXPECT_EQ(FRow->CurrentIndex(), 29);
    EXPECT_EQ(Keys(), std::string(29, 'A') + "B");
}

TEST_F(LetterRowTest, EndMovesPastTheLastFilledCell) {
    FRow->HandleKey(kEnd, 0);
    EXPECT_EQ(FRow->CurrentIndex(), 0);

    Type("a");
    FRow->HandleKey(kHome, 0);
    ASSERT_EQ(FRow->CurrentIndex(), 0);
    FRow->HandleKey(kEnd, 0);
    EXPECT_EQ(FRow->CurrentIndex(), 1);

    // The cursor is on cell 1, so 29 letters fill cells 1 to 29. In the full row End would give 30
    // and is held at 29.
    Type(std::string(29, 'b'));
    FRow->HandleKey(kHome, 0);
    FRow->HandleKey(kEnd, 0);
    EXPECT_EQ(FRow->CurrentIndex(), 29);
}

TEST_F(LetterRowTest, EndLooksPastInnerBlanks) {
    engine::LetterSets sets{};
    FRow->SetMask("A  D", sets);
    FRow->HandleKey(kEnd, 0);
    // The last letter stands in cell 3, behind two blanks.
    EXPECT_EQ(FRow->CurrentIndex(), 4);
}

TEST_F(LetterRowTest, MovementStopsAtTheEdgesAndAtEmptyCells) {
    FRow->HandleKey(kRight, 0);  // empty cell
    EXPECT_EQ(FRow->CurrentIndex(), 0);
    FRow->HandleKey(kLeft, 0);
    EXPECT_EQ(FRow->CurrentIndex(), 0);
    FRow->HandleKey(kBack, 0);
    EXPECT_EQ(FRow->CurrentIndex(), 0);
    EXPECT_EQ(Keys(), "");

    Type("ab");
    FRow->HandleKey(kHome, 0);
    FRow->HandleKey(kRight, 0);
    FRow->HandleKey(kRight, 0);
    FRow->HandleKey(kRight, 0);  // cell 2 is empty
    EXPECT_EQ(FRow->CurrentIndex(), 2);
    FRow->HandleKey(kLeft, 0);
    EXPECT_EQ(FRow->CurrentIndex(), 1);
}

TEST_F(LetterRowTest, BackspaceAtCell0KeepsTheFirstLetter) {
    Type("ab");
    FRow->HandleKey(kHome, 0);
    // Character 8 is not in the alphabet, so the virtual key decides.
    FRow->HandleKey(kBack, 8);
    EXPECT_EQ(Keys(), "AB");
    EXPECT_EQ(FRow->CurrentIndex(), 0);
}

TEST_F(LetterRowTest, BackspaceRemovesTheLetterBeforeTheCursor) {
    Type("abc");
    FRow->HandleKey(kBack, 8);
    EXPECT_EQ(Keys(), "AB");
    EXPECT_EQ(FRow->CurrentIndex(), 2);
    FRow->HandleKey(kLeft, 0);
    // Left went from 2 to 1. Backspace steps on to 0 and deletes there, which draws the B from
    // cell 1 into cell 0.
    FRow->HandleKey(kBack, 8);  // removes A, B moves up
    EXPECT_EQ(Keys(), "B");
    EXPECT_EQ(FRow->CurrentIndex(), 0);
}

TEST_F(LetterRowTest, DeleteShiftsTheRunAfterTheCursorWithItsSets) {
    engine::LetterSets sets{};
    sets[2] = SetOf("XY");
    FRow->SetMask("AB#D", sets);
    FRow->HandleKey(kHome, 0);
    FRow->HandleKey(kRight, 0);
    FRow->HandleKey(kDelete, 0);
    EXPECT_EQ(Keys(), "A#D");
    EXPECT_EQ(FRow->CurrentIndex(), 1);
    EXPECT_EQ(FRow->CellByIndex(1)->GetLetterSet(), SetOf("XY"));
    // The description is not copied with the cell but made anew from the set that moved.
    EXPECT_EQ(FRow->CellByIndex(1)->AdvancedSearchStrForChar, "X-Y");
    EXPECT_TRUE(FRow->CellByIndex(2)->GetLetterSet().IsEmpty());
    EXPECT_TRUE(FRow->CellByIndex(3)->IsEmpty());
}

TEST_F(LetterRowTest, DeleteStopsAtAnInnerBlank) {
    engine::LetterSets sets{};
    FRow->SetMask("AB D", sets);
    // B moves to cell 0 and the blank from cell 2 to cell 1, where the run ends. The D is not part
    // of the run and stays in cell 3.
    FRow->HandleKey(kDelete, 0);
    EXPECT_EQ(Keys(), "B__D");
    // End goes to cell 4, behind the D. It is empty and not the last cell, so Delete finds nothing
    // to move or blank.
    FRow->HandleKey(kEnd, 0);
    FRow->HandleKey(kDelete, 0);  // on an empty cell: nothing
    EXPECT_EQ(Keys(), "B__D");
}

TEST_F(LetterRowTest, DeleteInAFullRowEmptiesCell29) {
    Type(std::string(29, 'a') + "z");
    ASSERT_EQ(FRow->CurrentIndex(), 29);
    FRow->HandleKey(kHome, 0);
    FRow->HandleKey(kDelete, 0);
    // The 29 letters after cell 0 each move one place left, which puts the Z in cell 28.
    EXPECT_EQ(Keys(), std::string(28, 'A') + "Z");
    EXPECT_EQ(FRow->CellByIndex(29)->Key, 32);

    // On cell 29 itself, Delete empties it.
    Type(std::string(29, 'c'));
    ASSERT_EQ(FRow->CurrentIndex(), 29);
    Type("d");
    FRow->HandleKey(kDelete, 0);
    EXPECT_TRUE(FRow->CellByIndex(29)->IsEmpty());
    EXPECT_EQ(FRow->CellByIndex(28)->Key, 'C');
}

TEST_F(LetterRowTest, MaskKeepsInnerBlanksAndDropsTrailingOnes) {
    engine::LetterSets sets{};
    sets[30] = SetOf("Q");  // the 31st entry is the caller's
    Type("a");
    FRow->HandleKey(kRight, 0);
    // Set directly, because Right does not leave the empty cell 1 and typing would have filled it.
    FRow->CellByIndex(2)->Key = 'C';
    EXPECT_EQ(FRow->GetMask(sets), "A C");
    EXPECT_EQ(sets[30], SetOf("Q"));

    FRow->CellByIndex(2)->Key = 0;  // an empty cell of either kind
    // Key 0 counts as a blank, so it is cut off with the trailing blanks and leaves no zero byte
    // in the mask.
    EXPECT_EQ(FRow->GetMask(sets), "A");
    FRow->CellByIndex(0)->Key = 0;
    EXPECT_EQ(FRow->GetMask(sets), "");
}

TEST_F(LetterRowTest, GetMaskAndSetMaskCarryTheSets) {
    engine::LetterSets sets{};
    sets[1] = SetOf("ABCE");
    FRow->SetMask("A#*", sets);
    // Neighbouring codes are joined into a range: A, B and C become "A-C", while E stands alone.
    EXPECT_EQ(FRow->CellByIndex(1)->AdvancedSearchStrForChar, "A-C, E");
    EXPECT_EQ(FRow->CellByIndex(1)->toolTip(), "A-C, E");

    engine::LetterSets out{};
    EXPECT_EQ(FRow->GetMask(out), "A#*");
    EXPECT_EQ(out[1], SetOf("ABCE"));
    EXPECT_TRUE(out[0].IsEmpty());

    // A shorter mask blanks the cells after it; their sets stay.
    FRow->SetMask("B", engine::LetterSets{});
    EXPECT_EQ(FRow->GetMask(out), "B");
    EXPECT_EQ(out[1], SetOf("ABCE"));
}

TEST_F(LetterRowTest, TheCurrentCellScrollsIntoView) {
    const int h = FRow->CurrentCell()->CellWidth;
    const int clientWidth = FRow->contentsRect().width();
    // The left edge of the current cell as seen in the client area; a negative value means it is
    // cut off on the left.
    auto currentLeft = [&] { return FRow->CurrentCell()->x() - FRow->ScrollOffset(); };
    Type(std::string(29, 'a'));
    ASSERT_EQ(FRow->CurrentIndex(), 29);
    EXPECT_GE(currentLeft(), 0);
    EXPECT_LE(currentLeft() + h, clientWidth);
    // The row scrolls in steps of the cell side, although the cells stand h + 1 apart.
    EXPECT_EQ(FRow->ScrollOffset() % h, 0);
    EXPECT_GT(FRow->ScrollOffset(), 0);

    FRow->HandleKey(kHome, 0);
    EXPECT_EQ(FRow->ScrollOffset(), 0);
    // The row is full, so Right is never stopped by an empty cell and passes through all 30.
    for (int i = 0; i < 29; ++i) {
        FRow->HandleKey(kRight, 0);
        ASSERT_GE(currentLeft(), 0) << i;
        ASSERT_LE(currentLeft() + h, clientWidth) << i;
    }
}

TEST_F(LetterRowTest, BlinkCursorTogglesTheCurrentCellOnly) {
    // CreateCells leaves the bar off, so the first blink shows it.
    FRow->BlinkCursor();
    EXPECT_TRUE(FRow->CellByIndex(0)->TimerStrVisible);
    FRow->BlinkCursor();
    EXPECT_FALSE(FRow->CellByIndex(0)->TimerStrVisible);
    // The bar was off at this point; moving the cursor switches it on without waiting for a blink.
    Type("a");  // the cursor moves: the bar goes with it
    EXPECT_FALSE(FRow->CellByIndex(0)->TimerStrVisible);
    EXPECT_TRUE(FRow->CellByIndex(1)->TimerStrVisible);
}

TEST_F(LetterRowTest, ClickMovesTheCursorAndDoubleClickReportsTheCell) {
    FRow->show();
    QSignalSpy spy(FRow.get(), &TLetInputScrollBox::DblClick);
    TLetImage* cell = FRow->CellByIndex(3);
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(FRow->CurrentIndex(), 3);
    EXPECT_TRUE(cell->TimerStrVisible);
    // A single click moves the cursor but must not be reported as a double click.
    EXPECT_EQ(spy.count(), 0);

    // A double click is a click followed by the double-click event.
    QTest::mouseClick(FRow->CellByIndex(5), Qt::LeftButton);
    QTest::mouseDClick(FRow->CellByIndex(5), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QObject*>(), FRow->CellByIndex(5));
    EXPECT_EQ(FRow->CurrentIndex(), 5);
}

TEST(LetImageTest, SetLetterSetDescribesInCodeOrderWithoutRepainting) {
    testsupport::EnsureQApplication();
    TLetImage cell;
    EXPECT_EQ(cell.Key, 0);
    EXPECT_EQ(cell.CellWidth, 0);
    EXPECT_FALSE(cell.Marked);
    // The codes are C5, C6 and D8: the first two are neighbours and form a range, the third stands
    // alone.
    cell.SetLetterSet(SetOf("\xC5\xC6\xD8"));  // Å, Æ, Ø
    EXPECT_EQ(cell.AdvancedSearchStrForChar, QString::fromUtf8("Å-Æ, Ø"));
    EXPECT_EQ(cell.toolTip(), QString::fromUtf8("Å-Æ, Ø"));
    EXPECT_EQ(cell.GetLetterSet(), SetOf("\xC5\xC6\xD8"));
    cell.SetLetterSet(SetOf(" A"));
    // A blank is put in quotes, since it could not be seen in the list otherwise.
    EXPECT_EQ(cell.AdvancedSearchStrForChar, "' ', A");
}

// The drawing: the square in its fill, the key centred in black, the cursor bar.
TEST(LetImageTest, PaintsTheSquareTheKeyAndTheCursorBar) {
    testsupport::EnsureQApplication();
    TLetImage cell;
    cell.resize(30, 30);
    cell.CellWidth = 30;
    cell.Color = Qt::white;
    cell.Key = 'W';

    // The limit leaves room for antialiased edges, which are not fully black.
    auto dark = [](QRgb p) { return qGray(p) < 80; };
    QImage image = cell.grab().toImage();
    // With a device pixel ratio other than 1 the image would be larger, and the coordinates
    // sampled below would miss their targets.
    ASSERT_EQ(image.width(), 30);
    EXPECT_EQ(image.pixel(15, 3), QColor(Qt::white).rgb());
    EXPECT_TRUE(dark(image.pixel(15, 0)));  // the outline
    // The key is centred: its ink spreads evenly around the middle.
    int inkLeft = 30, inkRight = -1, inkTop = 30, inkBottom = -1;
    // Starting two pixels in leaves out the straight sides of the outline, which would otherwise
    // count as ink.
    for (int y = 2; y < 28; ++y)
        for (int x = 2; x < 28; ++x)
            if (dark(image.pixel(x, y))) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    // Without ink the start values 30 and -1 would remain; they add up to 29 and would pass the
    // centring check below.
    ASSERT_GE(inkRight, 0);
    // In pixels 0 to 29 a centred glyph has edges that add up to 29, so a difference of 3 means
    // 1.5 pixels off the middle.
    EXPECT_LE(std::abs((inkLeft + inkRight) - 29), 3);
    // Centred on the font's whole height, descent included: capitals sit a little low.
    EXPECT_LE(std::abs((inkTop + inkBottom) - 29), 8);
    // The cursor bar would cover this pixel; it is off so far.
    EXPECT_FALSE(dark(image.pixel(15, 25)));

    cell.Marked = true;
    cell.TimerStrVisible = true;
    // A blank key keeps letter ink away from the pixels sampled for the fill and the bar.
    cell.Key = 32;
    image = cell.grab().toImage();
    EXPECT_EQ(image.pixel(5, 15), QColor(Qt::yellow).rgb());
    // A fifth of 30 is 6, so the bar runs from x 6 to 23 in rows 24 and 25. The two checks after
    // the loop sample just left of it and just below it.
    for (int x = 6; x < 24; ++x) {
        EXPECT_TRUE(dark(image.pixel(x, 24))) << x;
        EXPECT_TRUE(dark(image.pixel(x, 25))) << x;
    }
    EXPECT_FALSE(dark(image.pixel(5, 24)));
    EXPECT_FALSE(dark(image.pixel(15, 26)));
}

}  // namespace
