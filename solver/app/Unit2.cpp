/*
 * A modal dialog in which a set of letters is chosen by marking cells in a grid. EditLetterSet
 * passes the description in through DialogDescription and opens the dialog; FormShow then builds
 * the grid if needed and marks the cells from that text. Each change of marks goes through
 * UpdateDescription, which writes the text in Edit1 anew. Button4Click copies that text back to
 * DialogDescription, from which EditLetterSet parses the resulting set; cancelling leaves the
 * description as it was.
 */
#include "solver/app/Unit2.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <string>

#include "platform/qt/AnsiText.h"
#include "platform/qt/KeepFromMinimizing.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/engine/LetterSetText.h"

TForm2* Form2 = nullptr;
// While this is false, the next FormShow deletes the cells and builds them again from FLetters, so
// it has to be false for a changed alphabet to appear.
bool LetterGridBuilt = false;

namespace {

// Room for 6 * 11 = 66 letters. The pitch is the cell plus a gap of 5 pixels.
constexpr int kGridColumns = 6;
constexpr int kGridRows = 11;
constexpr int kGridCell = 30;
constexpr int kGridPitch = 35;
constexpr int kGridMargin = 30;

// The designed client area and the places of the controls below the grid.
constexpr int kClientWidth = 432;
// With the designed panel the client height is 8 + 249 + 7 + 32 + 8 = 304.
constexpr int kPanelTop = 8;
constexpr int kPanelHeight = 249;
constexpr int kEditGap = 7;
constexpr int kEditHeight = 32;
constexpr int kBottomMargin = 8;

// Left edge and width are provisional: LayoutByCaptions sets both from the captions at each
// opening and keeps only the top. Auto-default is off because a focused auto-default button would
// otherwise take Enter from Button4.
QPushButton* MakeButton(QWidget* parent, const char* name, int top) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(320, top, 75, 25);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName("Form2");
    // System menu only: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    platform::KeepFromMinimizing(this);
    setFixedSize(kClientWidth, kPanelTop + kPanelHeight + kEditGap + kEditHeight + kBottomMargin);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(16, kPanelTop, 297, kPanelHeight);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit1->setGeometry(16, kPanelTop + kPanelHeight + kEditGap, 409, kEditHeight);
    QFont editFont = Edit1->font();
    editFont.setPixelSize(19);
    Edit1->setFont(editFont);
    QPalette editPalette = Edit1->palette();
    editPalette.setColor(QPalette::Text, Qt::black);
    Edit1->setPalette(editPalette);

    // Created from top to bottom, since Qt's tab order follows the order of creation.
    Button6 = MakeButton(this, "Button6", 8);
    Button3 = MakeButton(this, "Button3", 40);
    Button2 = MakeButton(this, "Button2", 72);
    Button1 = MakeButton(this, "Button1", 104);
    Button4 = MakeButton(this, "Button4", 200);
    Button5 = MakeButton(this, "Button5", 232);
    // Enter confirms, as in every other dialog of the program; Escape cancels
    // (QDialog's reject).
    Button4->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);

    FormCreate();
}

void TForm2::FormCreate() { SetTexts(shared::GetMainLanguage()); }

// Only the captions change here; their widths are taken into account by LayoutByCaptions at the
// next opening. A language without a table of its own gets the English texts.
void TForm2::SetTexts(int language) {
    struct Texts {
        const char* caption;
        const char* ok;
        const char* cancel;
        const char* clear;
        const char* all;
        const char* consonants;
        const char* vowels;
    };
    static const Texts kEnglish{"Input Advanced Search Information",
                                "OK",
                                "Cancel",
                                "Clear all",
                                "Toggle all",
                                "Toggle  Consonants",
                                "Toggle Vokals"};
    static const Texts kDanish{"Angiv avancerede søgningskriterier",
                               "&OK",
                               "&Afbryd",
                               "Start forfra",
                               "Skift alle",
                               "Skift konsonanter",
                               "Skift vokaler"};
    static const Texts kGerman{"Info Eingabe fortgeschrittenes Suchen",
                               "OK",
                               "Abbrechen",
                               "Alles löschen",
                               "Alles ändern",
                               "Konsonanten ändern",
                               "Vokale ändern"};
    static const Texts kSpanish{"Escriba conjuntos parcial de letras con búsqueda ampliada",
                                "Aceptar",
                                "&Cancelar",
                                "Reinicio",
                                "Cambiando todo",
                                "Cambio de consonante",
                                "Cambio de vocales"};
    const Texts& texts = language == shared::kLangDanish    ? kDanish
                         : language == shared::kLangGerman  ? kGerman
                         : language == shared::kLangSpanish ? kSpanish
                                                            : kEnglish;
    setWindowTitle(QString::fromUtf8(texts.caption));
    Button4->setText(QString::fromUtf8(texts.ok));
    Button5->setText(QString::fromUtf8(texts.cancel));
    Button6->setText(QString::fromUtf8(texts.clear));
    Button3->setText(QString::fromUtf8(texts.all));
    Button2->setText(QString::fromUtf8(texts.consonants));
    Button1->setText(QString::fromUtf8(texts.vowels));
}

// The set is parsed again after a cancel too, so it matches the description whichever way the
// dialog was closed.
void TForm2::EditLetterSet(QString& description, engine::LetterSet& set) {
    DialogDescription = description;
    exec();
    description = DialogDescription;
    set = ParseDescription(description);
}

// Without an alphabet the text is parsed against an empty letter list.
engine::LetterSet TForm2::ParseDescription(const QString& text) const {
    static const engine::TLetterList kNoLetters;
    return engine::ParseDescription(QStringToAnsi(text), FLetters ? *FLetters : kNoLetters);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the opening itself: a window system re-showing the dialog (after it was
    // minimised with its owner) must not throw away the marks made so far.
    if (!event->spontaneous()) FormShow();
}

// The grid has to exist before the marks are set, as a new cell starts unmarked.
void TForm2::FormShow() {
    if (!LetterGridBuilt) BuildLetterGrid();
    const engine::LetterSet set = ParseDescription(DialogDescription);
    for (TLetImage* cell : FGridCells) {
        cell->Marked = set.Contains(static_cast<unsigned char>(cell->Tag));
        cell->Repaint();
    }
    // The text is shown as it was passed in, not rebuilt from the marks. Confirming without a
    // change therefore returns the same description.
    Edit1->setText(DialogDescription);
    LayoutByCaptions();
}

void TForm2::BuildLetterGrid() {
    LetterGridBuilt = true;
    Edit1->clear();
    // The cells are children of Panel1 and would stay on it until it is destroyed, so the old ones
    // are deleted here.
    for (TLetImage* cell : FGridCells) delete cell;
    FGridCells.clear();
    // Capped at the 66 places of the grid; without an alphabet the grid is empty.
    const int count = FLetters ? std::min(FLetters->LetterCount(), kGridColumns * kGridRows) : 0;
    for (int p = 0; p < count; ++p) {
        // Letter counts from 1, p from 0.
        const int code = FLetters->Letter(p + 1);
        auto* cell = new TLetImage(Panel1);
        cell->Color = Qt::white;
        cell->CellWidth = kGridCell;
        cell->Tag = code;
        cell->Key = code;
        cell->Marked = false;
        // Filled row by row: p = 8 gives column 2 and row 1, so the cell is at x = 30 + 2 * 35 =
        // 100 and y = 30 + 35 = 65.
        cell->setGeometry(kGridMargin + (p % kGridColumns) * kGridPitch,
                          kGridMargin + (p / kGridColumns) * kGridPitch, kGridCell, kGridCell);
        connect(cell, &TLetImage::Click, this, &TForm2::LetterCellClick);
        // Needed because the panel is already visible: Qt does not show a child added later by
        // itself.
        cell->show();
        FGridCells.push_back(cell);
    }

    // An alphabet of more than 36 letters needs a seventh row, which the designed
    // panel cannot hold: the panel, and the dialog with it, grow to show every letter.
    const int rows = (count + kGridColumns - 1) / kGridColumns;
    // The last row has no gap below it. For 37 letters: 7 rows, bottom at 30 + 245 - 5 = 270,
    // panel height 270 + 15 = 285, dialog height 340. With 30 letters the bottom is at 200 and the
    // designed 249 stays.
    const int gridBottom = kGridMargin + rows * kGridPitch - (kGridPitch - kGridCell);
    const int panelHeight = std::max(kPanelHeight, gridBottom + kGridMargin / 2);
    Panel1->resize(Panel1->width(), panelHeight);
    Edit1->move(Edit1->x(), kPanelTop + panelHeight + kEditGap);
    // The size is fixed, so growing the dialog means fixing it anew. Starting from the designed
    // height lets it shrink again for a smaller alphabet.
    setFixedSize(width(), kPanelTop + panelHeight + kEditGap + kEditHeight + kBottomMargin);
}

// Fits all buttons to the widest caption and gives the panel the width that is left. Only
// horizontal places change, so the heights set by BuildLetterGrid stay.
void TForm2::LayoutByCaptions() {
    QPushButton* const buttons[] = {Button1, Button2, Button3, Button4, Button5, Button6};
    int w = 0;
    for (QPushButton* button : buttons) {
        QString caption = button->text();
        // The mnemonic marker is not drawn.
        caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
        // A doubled marker stands for a real ampersand and is parked as \x01 while the single ones
        // are removed: "&Afbryd" is measured as "Afbryd", "A&&B" as "A&B".
        caption.remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        w = std::max(w, QFontMetrics(button->font()).horizontalAdvance(caption));
    }
    const int clientWidth = width();
    // With w = 120 and a width of 432 the buttons run from 292 to 422 and the panel from 10 to
    // 282, which leaves 10 pixels between them and at the right edge.
    const int buttonLeft = clientWidth - w - 20;
    for (QPushButton* button : buttons) button->setGeometry(buttonLeft, button->y(), w + 10, 25);
    Panel1->setGeometry(10, Panel1->y(), buttonLeft - 20, Panel1->height());
    Edit1->setGeometry(10, Edit1->y(), clientWidth - 20, Edit1->height());
}

// Knows capital letters only, by their Latin-1 codes. Any other code counts as a consonant for
// Button2Click.
bool TForm2::IsVowel(int code) {
    switch (code) {
        case 65:   // A
        case 69:   // E
        case 73:   // I
        case 79:   // O
        case 85:   // U
        case 89:   // Y
        case 198:  // Æ
        case 216:  // Ø
        case 197:  // Å
        case 196:  // Ä
        case 214:  // Ö
        case 220:  // Ü
            return true;
        default:
            return false;
    }
}

// The letters are gathered in grid order, one byte each. EditLetterSet gets its set by parsing
// this text, so DescribeLetters and ParseDescription have to agree on the notation.
void TForm2::UpdateDescription() {
    std::string members;
    for (const TLetImage* cell : FGridCells)
        if (cell->Marked) members += static_cast<char>(static_cast<unsigned char>(cell->Tag));
    Edit1->setText(AnsiToQString(engine::DescribeLetters(members)));
}

void TForm2::LetterCellClick(TLetImage* sender) {
    if (sender == nullptr) return;
    sender->Marked = !sender->Marked;
    sender->Repaint();
    UpdateDescription();
}

// Each vowel is flipped by itself, not set to a common state: with A marked and E not, E is marked
// afterwards and A is not.
void TForm2::Button1Click() {
    for (TLetImage* cell : FGridCells) {
        if (!IsVowel(cell->Tag)) continue;
        cell->Marked = !cell->Marked;
        cell->Repaint();
    }
    UpdateDescription();
}

// Flips exactly the cells that Button1Click leaves alone, so using both has the effect of
// Button3Click.
void TForm2::Button2Click() {
    for (TLetImage* cell : FGridCells) {
        if (IsVowel(cell->Tag)) continue;
        cell->Marked = !cell->Marked;
        cell->Repaint();
    }
    UpdateDescription();
}

void TForm2::Button3Click() {
    for (TLetImage* cell : FGridCells) {
        cell->Marked = !cell->Marked;
        cell->Repaint();
    }
    UpdateDescription();
}

// The marks reach DialogDescription only here, by way of the text in Edit1.
void TForm2::Button4Click() {
    DialogDescription = Edit1->text();
    accept();
}

// Marks changed before cancelling remain in the cells until the next FormShow sets them from the
// description.
void TForm2::Button5Click() { reject(); }

// Clears the marks and the shown text only; DialogDescription keeps its value until Button4Click,
// so this can still be cancelled.
void TForm2::Button6Click() {
    for (TLetImage* cell : FGridCells) {
        cell->Marked = false;
        cell->Repaint();
    }
    UpdateDescription();
}
