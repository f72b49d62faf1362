// The advanced-search dialog Form2: a grid of the open dictionary's letters in
// which the user marks the letters allowed at one position of the letter row.
//
// The set travels as its description ("A-C, E"), which the dialog shows in Edit1
// with the members in grid order; the caller keeps it in the cell and parses it
// back into a set.
//
// The main window creates the dialog once at start-up and keeps it:
//
//   Form2 = new TForm2(this);
//   Form2->SetLetterList(&dictionary.Letters());
//
// and clears LetterGridBuilt whenever another dictionary is loaded, so the grid is
// rebuilt from the new alphabet at the next opening.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "solver/engine/LetterListUnit.h"
#include "solver/engine/Mask.h"

class QFrame;
class QLineEdit;
class QPushButton;
class TLetImage;

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);

    // The alphabet of the grid and of ParseDescription (the open dictionary's).
    void SetLetterList(const engine::TLetterList* letters) { FLetters = letters; }

    // Runs the dialog modally on description: OK hands back the description of
    // the marked letters, Cancel, Escape and the close box the one given.
    // set := ParseDescription(description) in both cases.
    void EditLetterSet(QString& description, engine::LetterSet& set);

    // The set a description names, against the alphabet of SetLetterList.
    engine::LetterSet ParseDescription(const QString& text) const;

    // The texts of the dialog in a user-interface language (6, 7, 10, else English).
    void SetTexts(int language);

    QFrame* Panel1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;  // toggle vowels
    QPushButton* Button2 = nullptr;  // toggle consonants
    QPushButton* Button3 = nullptr;  // toggle all
    QPushButton* Button4 = nullptr;  // OK
    QPushButton* Button5 = nullptr;  // Cancel
    QPushButton* Button6 = nullptr;  // clear all

    QString DialogDescription;

    // The grid's cells in list order.
    const std::vector<TLetImage*>& GridCells() const { return FGridCells; }

    // Texts by the main language.
    void FormCreate();
    // The opening: the grid (when not built for this alphabet), the marks and
    // Edit1 from DialogDescription, the layout by caption width.
    void FormShow();

  public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void LetterCellClick(TLetImage* sender);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildLetterGrid();
    void UpdateDescription();
    void LayoutByCaptions();
    static bool IsVowel(int code);

    const engine::TLetterList* FLetters = nullptr;
    std::vector<TLetImage*> FGridCells;
};

// The dialog, created by the main window at start-up.
extern TForm2* Form2;

// The grid of Form2 matches the open dictionary; cleared by every dictionary load.
extern bool LetterGridBuilt;
