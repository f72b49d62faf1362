/*
 * Drives the advanced-search dialog the way a user does, with mouse clicks and keys sent to its
 * cells and buttons, and checks the marks, the text of Edit1 and the description and set handed
 * back. Each test gets a fresh form that points at the fixture's own alphabet, so a test changes
 * the dictionary by assigning to that member. Modal runs go through one helper, which queues the
 * user's actions before it enters the dialog; a second helper adds the handover to a cell of the
 * letter row. Tests that need no result just show the form, which also builds the grid.
 */
#include "solver/app/Unit2.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/QtTestApp.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"

namespace {

const std::string kEnglish = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The extra letters are single Latin-1 bytes in alphabet order. For Danish that order, C6 D8 C5,
// differs from the code order C5 C6 D8, which several tests rely on.
const std::string kDanish = kEnglish + "\xC6\xD8\xC5";      // Æ Ø Å
const std::string kGerman = kEnglish + "\xC4\xD6\xDC\xDF";  // Ä Ö Ü ß

engine::TLetterList Alphabet(const std::string& letters) {
    engine::TLetterList list;
    // Without the cast a signed char would turn 0xC6 into -58 instead of 198.
    for (char c : letters) list.AddLetter(static_cast<unsigned char>(c));
    return list;
}

engine::LetterSet SetOf(const std::string& letters) {
    engine::LetterSet set;
    for (char c : letters) set.Add(static_cast<unsigned char>(c));
    return set;
}

// Every byte becomes the character of the same code, so "\xC5" is Å. These strings are not valid
// UTF-8 and must not go through fromUtf8.
QString Latin1(const std::string& ansi) { return QString::fromLatin1(ansi); }

class Form2Test : public ::testing::Test {
  protected:
    // Qt needs a QApplication before the first widget exists, and SetUp already creates one.
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }

    void SetUp() override {
        // The flag is global and outlives the form of the previous test. Left true, it would tell
        // the new form that its still empty grid is already built.
        LetterGridBuilt = false;
        FLetters = Alphabet(kEnglish);
        FForm = std::make_unique<TForm2>();
        // The form keeps this address, not a copy, so a later assignment to FLetters is what it
        // sees at its next opening.
        FForm->SetLetterList(&FLetters);
    }

    // Null for a letter outside the grid; Click turns that into a test failure.
    TLetImage* GridCell(unsigned char letter) const {
        for (TLetImage* cell : FForm->GridCells())
            if (cell->Tag == letter) return cell;
        return nullptr;
    }

    // The letters come in grid order, whatever the order of the clicks: clicking C, A, B, E gives
    // "ABCE".
    std::string Marked() const {
        std::string marked;
        for (const TLetImage* cell : FForm->GridCells())
            if (cell->Marked) marked += static_cast<char>(cell->Tag);
        return marked;
    }

    void Click(const std::string& letters) {
        for (char c : letters) {
            TLetImage* cell = GridCell(static_cast<unsigned char>(c));
            // A failed ASSERT leaves only this helper; the calling test runs on with its own
            // checks.
            ASSERT_NE(cell, nullptr) << c;
            QTest::mouseClick(cell, Qt::LeftButton);
        }
    }

    // EditLetterSet with the user's actions run inside the modal loop; the
    // actions end the dialog (OK, Cancel, Escape).
    void Edit(QString& description, engine::LetterSet& set, std::function<void()> actions) {
        bool ran = false;
        // The timer can fire only once events are processed, which happens inside the modal loop
        // below. The captures by reference hold because that loop ends before this function
        // returns.
        QTimer::singleShot(0, FForm.get(), [&] {
            ran = true;
            actions();
            if (FForm->isVisible()) FForm->reject();  // a failed step must not hang
        });
        FForm->EditLetterSet(description, set);
        // Catches a dialog that returned without running its loop, in which case none of the
        // checks inside the actions would have been made.
        EXPECT_TRUE(ran);
    }

    // The main window's double click on a cell of the row: the dialog, then the cell.
    void EditCell(TLetImage* cell, std::function<void()> actions) {
        QString text = cell->AdvancedSearchStrForChar;
        engine::LetterSet set;
        Edit(text, set, std::move(actions));
        // Done after OK and Cancel alike: after a cancel the text is the one the cell had before,
        // and the set is parsed from it.
        cell->TakeEditedSet(text, set);
    }

    // Declared before FForm, so it is destroyed after the form that points to it.
    engine::TLetterList FLetters;
    std::unique_ptr<TForm2> FForm;
};

TEST_F(Form2Test, ControlsCarryTheirNames) {
    EXPECT_EQ(FForm->objectName(), "Form2");
    for (const char* name :
         {"Panel1", "Edit1", "Button1", "Button2", "Button3", "Button4", "Button5", "Button6"})
        EXPECT_NE(FForm->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(FForm->Edit1->isReadOnly());
}

TEST_F(Form2Test, GridHoldsTheAlphabetSixPerRow) {
    FForm->show();
    ASSERT_EQ(FForm->GridCells().size(), kEnglish.size());
    for (size_t p = 0; p < kEnglish.size(); ++p) {
        const TLetImage* cell = FForm->GridCells()[p];
        EXPECT_EQ(cell->parentWidget(), FForm->Panel1);
        EXPECT_EQ(cell->Tag, kEnglish[p]);
        EXPECT_EQ(cell->Key, kEnglish[p]);
        EXPECT_EQ(cell->CellWidth, 30);
        // Cells of 30 pixels stand 35 apart, starting at 30. H, at index 7, falls in column 1 of
        // row 1 and so lies at (65, 65).
        const int column = static_cast<int>(p % 6), row = static_cast<int>(p / 6);
        EXPECT_EQ(cell->geometry(), QRect(30 + column * 35, 30 + row * 35, 30, 30)) << p;
    }
    EXPECT_TRUE(LetterGridBuilt);
}

// The clicks come out of order on purpose. A, B and C follow one another and shrink to "A-C"; E
// stands alone because D is unmarked.
TEST_F(Form2Test, MarkingABCEDescribesRunsAndOkHandsThemBack) {
    QString description;
    engine::LetterSet set;
    Edit(description, set, [&] {
        Click("CABE");
        EXPECT_EQ(FForm->Edit1->text(), "A-C, E");
        EXPECT_EQ(Marked(), "ABCE");
        FForm->Button4->click();
    });
    EXPECT_EQ(description, "A-C, E");
    EXPECT_EQ(set, SetOf("ABCE"));
}

// The key goes to the form and not to a button. The description must change from empty to "Z",
// which a cancel would not do.
TEST_F(Form2Test, EnterConfirms) {
    QString description;
    engine::LetterSet set;
    Edit(description, set, [&] {
        Click("Z");
        QTest::keyClick(FForm.get(), Qt::Key_Return);
    });
    EXPECT_EQ(description, "Z");
    EXPECT_EQ(set, SetOf("Z"));
}

TEST_F(Form2Test, ClickingAMarkedCellUnmarksIt) {
    FForm->show();
    Click("AB");
    Click("A");
    EXPECT_EQ(Marked(), "B");
    EXPECT_EQ(FForm->Edit1->text(), "B");
}

// The set must come from the description given and not from the marks: with X, Y and Z clicked as
// well, each ending still yields A and B. Every round starts from new variables, but the form is
// the same one.
TEST_F(Form2Test, CancelEscapeAndCloseKeepTheDescriptionGiven) {
    const std::vector<std::function<void(TForm2&)>> endings = {
        [](TForm2& form) { form.Button5->click(); },
        [](TForm2& form) { QTest::keyClick(&form, Qt::Key_Escape); },
        [](TForm2& form) { form.close(); },
    };
    for (size_t i = 0; i < endings.size(); ++i) {
        QString description = "A-B";
        engine::LetterSet set;
        Edit(description, set, [&] {
            Click("XYZ");
            endings[i](*FForm);
        });
        EXPECT_EQ(description, "A-B") << i;
        EXPECT_EQ(set, SetOf("AB")) << i;
    }
}

TEST_F(Form2Test, OkOnARowCellMakesItHashAndCancelOnAnEmptyOneMakesItQuestion) {
    TLetInputScrollBox row;
    row.setGeometry(0, 0, 300, 30);
    row.SetLetterList(&FLetters);
    row.CreateCells();
    TLetImage* cell = row.CellByIndex(2);

    EditCell(cell, [&] {
        Click("ABCE");
        FForm->Button4->click();
    });
    EXPECT_EQ(cell->Key, '#');
    EXPECT_EQ(cell->toolTip(), "A-C, E");
    EXPECT_EQ(cell->GetLetterSet(), SetOf("ABCE"));

    // Reopening marks the set's letters and shows the stored description.
    EditCell(cell, [&] {
        EXPECT_EQ(Marked(), "ABCE");
        EXPECT_EQ(FForm->Edit1->text(), "A-C, E");
        FForm->Button5->click();
    });
    EXPECT_EQ(cell->Key, '#');
    EXPECT_EQ(cell->GetLetterSet(), SetOf("ABCE"));

    engine::LetterSets sets;
    // The two empty cells before the edited one give blanks, and nothing follows the '#'. The sets
    // are indexed by position in the mask, hence sets[2].
    EXPECT_EQ(row.GetMask(sets), "  #");
    EXPECT_EQ(sets[2], SetOf("ABCE"));

    // A letter cell cancelled without a set, or confirmed empty, becomes "?".
    TLetImage* letter = row.CellByIndex(0);
    letter->Key = 'K';
    // The cell has a letter but no description, so the cancel hands back an empty text and an
    // empty set, and the K gives way to '?'.
    EditCell(letter, [&] { FForm->Button5->click(); });
    EXPECT_EQ(letter->Key, '?');
    EXPECT_TRUE(letter->toolTip().isEmpty());
    EditCell(cell, [&] {
        FForm->Button6->click();
        EXPECT_EQ(Marked(), "");
        FForm->Button4->click();
    });
    EXPECT_EQ(cell->Key, '?');
    EXPECT_TRUE(cell->GetLetterSet().IsEmpty());
}

TEST_F(Form2Test, AfterADictionaryChangeTheGridIsRebuiltAndMarkedFromTheDescription) {
    QString description = "A-C";
    engine::LetterSet set;
    Edit(description, set, [&] { FForm->Button4->click(); });
    ASSERT_EQ(FForm->GridCells().size(), kEnglish.size());

    // Assigning to the same object keeps the form's pointer valid. The flag has to be cleared as
    // well, as on a dictionary load, or the old grid would stay.
    FLetters = Alphabet(kDanish);
    LetterGridBuilt = false;
    description = Latin1("\xC5-\xC6, \xD8");  // Å-Æ, Ø: a cell's code-order text
    Edit(description, set, [&] {
        EXPECT_EQ(FForm->GridCells().size(), kDanish.size());
        // The range Å-Æ covers the codes C5 and C6, which are neighbours in code but the last and
        // the first of the three Danish letters in the grid. The marks are read back in grid
        // order.
        EXPECT_EQ(Marked(), "\xC6\xD8\xC5");
        FForm->Button4->click();
    });
    EXPECT_EQ(set, SetOf("\xC5\xC6\xD8"));

    // Without a change the grid stays.
    const TLetImage* first = FForm->GridCells().front();
    Edit(description, set, [&] { FForm->Button5->click(); });
    // The same pointer shows that the cells themselves were kept, not replaced by equal ones.
    EXPECT_EQ(FForm->GridCells().front(), first);
}

// One set has two texts here: the tool tip keeps the dialog's wording in grid order, while the
// cell's stored description is in code order. Both must parse to the same set.
TEST_F(Form2Test, DanishLettersAreDescribedInGridOrderAndStoredInCodeOrder) {
    FLetters = Alphabet(kDanish);
    TLetImage cell;
    cell.CellWidth = 30;
    EditCell(&cell, [&] {
        Click("\xC6\xD8\xC5");
        // Neighbours in the grid, yet no range: the codes C6, D8 and C5 do not rise one by one. In
        // code order C5 and C6 do, which gives "Å-Æ" below.
        EXPECT_EQ(FForm->Edit1->text(), QString::fromUtf8("Æ, Ø, Å"));
        FForm->Button4->click();
    });
    EXPECT_EQ(cell.toolTip(), QString::fromUtf8("Æ, Ø, Å"));
    EXPECT_EQ(cell.AdvancedSearchStrForChar, QString::fromUtf8("Å-Æ, Ø"));
    EXPECT_EQ(FForm->ParseDescription(QString::fromUtf8("Æ, Ø, Å")),
              FForm->ParseDescription(QString::fromUtf8("Å-Æ, Ø")));
    EXPECT_EQ(cell.GetLetterSet(), SetOf("\xC5\xC6\xD8"));
}

TEST_F(Form2Test, ToggleButtonsOnAGermanAlphabet) {
    FLetters = Alphabet(kGerman);
    FForm->show();
    FForm->Button1->click();
    // Y and the umlauts count as vowels; ß does not and turns up among the consonants below.
    EXPECT_EQ(Marked(), "AEIOUY\xC4\xD6\xDC");
    FForm->Button1->click();
    EXPECT_EQ(Marked(), "");

    Click("A");
    FForm->Button2->click();  // consonants only; the marked A stays
    EXPECT_EQ(Marked(), "ABCDFGHJKLMNPQRSTVWXZ\xDF");
    // Each mark is inverted. A and the consonants were marked, so only the vowels other than A
    // remain.
    FForm->Button3->click();
    EXPECT_EQ(Marked(), "EIOUY\xC4\xD6\xDC");
    EXPECT_EQ(FForm->Edit1->text(), QString::fromUtf8("E, I, O, U, Y, Ä, Ö, Ü"));
    FForm->Button6->click();
    EXPECT_EQ(Marked(), "");
    EXPECT_EQ(FForm->Edit1->text(), "");
}

TEST_F(Form2Test, TextsInTheFourLanguages) {
    struct Case {
        int language;
        const char* caption;
        const char* ok;
        const char* cancel;
        const char* vowels;
    };
    const Case cases[] = {
        {shared::kLangEnglish, "Input Advanced Search Information", "OK", "Cancel",
         "Toggle Vokals"},
        {shared::kLangDanish, "Angiv avancerede søgningskriterier", "&OK", "&Afbryd",
         "Skift vokaler"},
        {shared::kLangGerman, "Info Eingabe fortgeschrittenes Suchen", "OK", "Abbrechen",
         "Vokale ändern"},
        {shared::kLangSpanish, "Escriba conjuntos parcial de letras con búsqueda ampliada",
         "Aceptar", "&Cancelar", "Cambio de vocales"},
        {29, "Input Advanced Search Information", "OK", "Cancel", "Toggle Vokals"},
    };
    for (const Case& c : cases) {
        // The same form goes through all languages, so every call has to replace the texts of the
        // one before.
        FForm->SetTexts(c.language);
        EXPECT_EQ(FForm->windowTitle(), QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(FForm->Button4->text(), QString::fromUtf8(c.ok)) << c.language;
        EXPECT_EQ(FForm->Button5->text(), QString::fromUtf8(c.cancel)) << c.language;
        EXPECT_EQ(FForm->Button1->text(), QString::fromUtf8(c.vowels)) << c.language;
    }
    FForm->SetTexts(shared::kLangEnglish);
    EXPECT_EQ(FForm->Button2->text(), "Toggle  Consonants");
    EXPECT_EQ(FForm->Button6->text(), "Clear all");
    EXPECT_EQ(FForm->Button3->text(), "Toggle all");
}

TEST_F(Form2Test, ButtonsAreSizedByTheWidestCaption) {
    FForm->SetTexts(shared::kLangSpanish);
    FForm->show();
    // The widest Spanish caption sets the size of all the buttons, so this one width w is enough
    // for the checks below.
    const int w = QFontMetrics(FForm->Button2->font()).horizontalAdvance("Cambio de consonante");
    const int clientWidth = FForm->width();
    for (QPushButton* button : FForm->findChildren<QPushButton*>()) {
        // With w = 120 and a form 500 wide, the buttons run from 360 to 490 and the panel from 10
        // to 350, leaving 10 pixels between them and at the right edge.
        EXPECT_EQ(button->x(), clientWidth - w - 20) << button->objectName().toStdString();
        EXPECT_EQ(button->width(), w + 10);
    }
    EXPECT_EQ(FForm->Panel1->x(), 10);
    EXPECT_EQ(FForm->Panel1->width(), clientWidth - w - 40);
    EXPECT_EQ(FForm->Edit1->geometry().left(), 10);
    EXPECT_EQ(FForm->Edit1->width(), clientWidth - 20);
    EXPECT_LT(FForm->Panel1->geometry().bottom(), FForm->Edit1->y());
}

TEST_F(Form2Test, ALongAlphabetFitsInTheGrid) {
    std::string letters = kEnglish;
    // Adds the 14 codes C0 to CD to the 26 letters. At six per row, 40 letters need seven rows
    // instead of five, so the panel has to hold more and Edit1 still has to lie below it.
    for (unsigned char c = 0xC0; letters.size() < 40; ++c) letters += static_cast<char>(c);
    FLetters = Alphabet(letters);
    FForm->show();
    ASSERT_EQ(FForm->GridCells().size(), 40u);
    for (const TLetImage* cell : FForm->GridCells())
        EXPECT_TRUE(FForm->Panel1->contentsRect().contains(cell->geometry())) << cell->Tag;
    EXPECT_LE(FForm->Edit1->geometry().bottom(), FForm->height());
    EXPECT_LT(FForm->Panel1->geometry().bottom(), FForm->Edit1->y());
}

TEST_F(Form2Test, ParseDescriptionKeepsOnlyAlphabetLetters) {
    // The alphabet has a blank as a letter, to tell it from the blanks that merely separate.
    FLetters = Alphabet("ABC ");
    // X is dropped because the alphabet lacks it; the quoted blank names the letter blank.
    EXPECT_EQ(FForm->ParseDescription("A, X, ' '"), SetOf("A "));
    // Unquoted blanks only separate: B and C are both found, and the blank stays out of the set
    // although it is in the alphabet.
    EXPECT_EQ(FForm->ParseDescription("A, B C"), SetOf("ABC"));
    EXPECT_EQ(FForm->ParseDescription(""), engine::LetterSet{});
}

}  // namespace
