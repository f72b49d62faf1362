// The letter cells of advanced search: TLetImage, one square cell, and
// TLetInputScrollBox, the row of 30 cells that stands on every result tab.
//
// A cell holds a character code (Key, Windows-1252) and the set of letters allowed
// at its position. The row turns its cells into a mask and a LetterSets array for
// the search, and takes the keys the main window routes to it: the row never takes
// the keyboard focus itself, so the input line beneath it keeps it.
//
// Wiring in the main window (per tab):
//
//   auto* row = new TLetInputScrollBox(topPanel);
//   row->setGeometry(0, 0, 300, 30);
//   row->SetLetterList(&dictionary.Letters());   // the open dictionary's alphabet
//   row->CreateCells();
//   connect(row, &TLetInputScrollBox::DblClick, this, &TfrmMain::LetInputScrollBoxDblClick);
//
//   // keys, with Windows virtual key codes and a Windows-1252 character (0: none)
//   row->HandleKey(37, 0);          // Left
//   row->HandleKey(65, 'a');        // typed "a"
//   row->BlinkCursor();             // every 500 ms
//   std::string mask = row->GetMask(sets);   // fills sets[0..29]
//   row->SetMask(mask, sets);
//
//   // LetInputScrollBoxDblClick(QObject* sender):
//   if (auto* cell = qobject_cast<TLetImage*>(sender)) {
//       QString text = cell->AdvancedSearchStrForChar;
//       engine::LetterSet set;
//       Form2->EditLetterSet(text, set);
//       cell->AdvancedSearchStrForChar = text;
//       cell->SetLetterSet(set);
//       if (!text.isEmpty()) { cell->setToolTip(text); cell->Key = '#'; }
//       else { cell->setToolTip(QString()); cell->Key = '?'; }
//       cell->Repaint();
//   }
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QWidget>
#include <string>

#include "solver/engine/LetterListUnit.h"
#include "solver/engine/Mask.h"

class QPainter;

// One square letter cell. The published members are plain fields: set them, then
// call Repaint. A new cell starts with every member zero or empty; its creator sets
// Color, CellWidth and Key.
class TLetImage : public QWidget {
    Q_OBJECT

  public:
    explicit TLetImage(QWidget* parent = nullptr);

    int Key = 0;                       // Windows-1252 code shown; 0 and 32 mean empty
    int CellWidth = 0;                 // side of the square in pixels
    bool TimerStrVisible = false;      // the cursor bar is drawn
    QColor Color;                      // fill when not marked
    bool Marked = false;               // drawn yellow
    QString AdvancedSearchStrForChar;  // description of the cell's set
    int Tag = 0;                       // index in the row, or letter code in the dialog grid
    engine::LetterSet FLetterSet;      // letters allowed at this position

    // Stores the set; the description (members in code order) becomes
    // AdvancedSearchStrForChar and the tool tip. Does not repaint.
    void SetLetterSet(const engine::LetterSet& set);
    engine::LetterSet GetLetterSet() const { return FLetterSet; }

    bool IsEmpty() const { return Key == 0 || Key == 32; }

    // The outcome of editing the cell's set in the letter-set dialog: a non-empty
    // description makes the position a "#" with the description as its hint; an
    // empty one (cancelled, or no letter marked) makes it a "?". Redraws the cell.
    void TakeEditedSet(const QString& description, const engine::LetterSet& set);

    // Schedules a redraw of the cell.
    void Repaint();

    // Draws the character of code centred in the square with the painter's font
    // (called while painting).
    void DrawKey(QPainter& painter, int code) const;

  signals:
    // A left click released over the cell, and a double click on it.
    void Click(TLetImage* sender);
    void DblClick(TLetImage* sender);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool FPressed = false;
};

// The row of 30 cells, scrolled by whole cells to keep the current cell in view;
// it shows no scroll bars and ignores the wheel.
class TLetInputScrollBox : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kCellCount = 30;

    // Windows virtual key codes HandleKey acts on.
    static constexpr int VkBack = 8;
    static constexpr int VkEnd = 35;
    static constexpr int VkHome = 36;
    static constexpr int VkLeft = 37;
    static constexpr int VkUp = 38;
    static constexpr int VkRight = 39;
    static constexpr int VkDown = 40;
    static constexpr int VkDelete = 46;

    explicit TLetInputScrollBox(QWidget* parent = nullptr);

    // The alphabet typed letters are checked against (the open dictionary's; it is
    // reloaded in place, so the pointer stays valid). Null accepts only "*" and "?".
    void SetLetterList(const engine::TLetterList* letters) { FLetters = letters; }

    // Builds the 30 cells with the side of the row's client height; call once,
    // after the row has its size.
    void CreateCells();

    // The mask, one character per cell with trailing blanks removed; the cells'
    // sets go to sets[0..29], sets[30] is left as it is.
    std::string GetMask(engine::LetterSets& sets) const;
    // Cell i takes mask[i] and sets[i] while i < mask length; the others become
    // blank (their sets stay).
    void SetMask(const std::string& mask, const engine::LetterSets& sets);

    // One key: virtualKey a Windows virtual key code, character the typed character
    // in Windows-1252 (0 when there is none). Letters of the alphabet, "*" and "?"
    // (after ANSI upper case) fill the current cell and advance; otherwise
    // Backspace, Delete, End, Home, Left and Right edit and move; others are ignored.
    void HandleKey(int virtualKey, unsigned char character);

    // Shows or hides the cursor bar of the current cell (the 500 ms timer).
    void BlinkCursor();

    // The cell whose Tag is index, or null.
    TLetImage* CellByIndex(int index) const;

    int CurrentIndex() const { return FCurrentIndex; }
    TLetImage* CurrentCell() const { return FCurrentCell; }

    // Redraws the row and then every cell in index order.
    void Repaint();

  signals:
    // A double click on a cell (the cell is the sender) or on the row itself.
    void DblClick(QObject* sender);

  public slots:
    // Moves the cursor to the clicked cell.
    void CellClick(TLetImage* sender);

    // Pixels the content is scrolled to the left (a multiple of the cell side).
    int ScrollOffset() const { return FScrollOffset; }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void MoveCursor(int index);
    void KeepCurrentInView();
    void ScrollContent(int offset);

    const engine::TLetterList* FLetters = nullptr;
    QWidget* FViewport = nullptr;  // the client area; clips the content
    QWidget* FContent = nullptr;   // holds the cells, moved to scroll
    int FScrollOffset = 0;
    TLetImage* FCells[kCellCount] = {};
    int FCurrentIndex = 0;
    TLetImage* FCurrentCell = nullptr;
    int FCellSide = 0;
};
