/*
 * Shows a small modal window with a lesson on the search mask in the user's language. The
 * constructor creates the controls at fixed places and then has FormCreate fill in the texts and
 * widen the buttons where a caption needs it. Both buttons close the window, and closing passes
 * through done, which hands the state of the check box to the main window before the dialog ends.
 * The help button opens the help file only after that.
 */
#include "solver/app/WelcomeUnit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <vector>

#include "platform/qt/KeepFromMinimizing.h"
#include "shared/CommonUnit.h"
#include "solver/app/MainUnit.h"
#include "solver/app/SplashUnit.h"

TfrmWelcome* frmWelcome = nullptr;

namespace {

// FormCreate works from these rectangles and not from the buttons' current places. Their right
// edges, 451 and 531, stay fixed whatever the language.
constexpr QRect kHelpPlace(376, 168, 75, 25);
constexpr QRect kCancelPlace(456, 168, 75, 25);
// Room beside a button's caption, on both sides together.
constexpr int kCaptionRoom = 16;

// The pointers refer to string literals, so the struct can be returned by value and nothing has to
// be freed. The bytes are read as UTF-8. The lines are a vector because the lessons differ in
// length: six in German, twelve in Spanish.
struct WelcomeTexts {
    const char* caption;
    std::vector<const char*> lines;
    const char* checkBox;
    const char* help;
    const char* cancel;
};

// A lesson line that is a mask example: shown in bold.
bool IsExampleLine(const QString& line) {
    // The four leading blanks are the marker, so a new mask example needs them and ordinary text
    // must not begin with them. A line of blanks alone is not an example.
    return line.startsWith(QStringLiteral("    ")) && !line.trimmed().isEmpty();
}

WelcomeTexts TextsFor(int language) {
    switch (language) {
        case shared::kLangDanish:
            // Each entry of the list becomes a paragraph and "" an empty one. Literals with no
            // comma between them join into a single entry, so a forgotten comma merges two
            // paragraphs.
            return {"Tarvix - Kom hurtigt i gang",
                    {"Skriv de bogstaver du kender - på det ord du søger - i feltet lige her "
                     "ovenfor. ",
                     "Skriv for eksempel:", "    A?G*",
                     "og klik med musen på Søg-knappen. Så vil programmet vise dig en række ord, "
                     "der alle starter på 'A' og har 'G' som 3. bogstav.",
                     "", "'?' angiver at et bogstav er ukendt.",
                     "'*' angiver at der søges efter ord på alle ordlængder."},
                    "Vis aldrig denne besked igen.",
                    "Mere hjælp",
                    "&OK"};
        case shared::kLangGerman:
            return {"Tarvix - Schnellstart",
                    {"Schreiben Sie die bekannten Buchstaben des Wortes, daß Sie suchen, im Feld "
                     "gleich hier oben. Schreiben Sie z.B.",
                     "    A?G*",
                     "und klicken Sie mit der Maus auf die 'Suchen' Schaltfläche. Dann wird das "
                     "Programm Ihnen eine Reihe von Wörtern zeigen, die alle mit 'A' anfangen und "
                     "'G' als den dritten Buchstaben haben.",
                     "", "'?' bedeutet daß ein Buchstabe unbekannt ist.",
                     "'*' bedeutet daß es wird nach Wörtern alle Längen gesucht."},
                    "Diese Botschaft nicht wieder zeigen.",
                    "Mehr Hilfe",
                    "OK"};
        case shared::kLangSpanish:
            // The only lesson with a second mask example, and the only one long enough to need the
            // smaller font and the fixed scroll bar set in FormCreate.
            return {"Tarvix - Inicio rápido",
                    {"Escriba en la casilla las letras que conozcas para la (s) palabra a buscar.",
                     "Escriba por ejemplo:", "    A?G*",
                     "Con el ratón teclee Buscar, y aparecerán a continuación una serie de "
                     "palabras. Todas al  principio comenzaran con la letra 'A' y en el tercer "
                     "caracter aparecerá la letra 'G'.",
                     "",
                     "'?' significa la existencia de una letra y sin conocimiento de esta en la "
                     "posición indicada con dicho signo.",
                     "'*' significa que después de la G existen de 0-3 o mas letras.", "",
                     "El otro caso:", "    A*G?",
                     "Significa: Entre la A y la G existen de 0-3 o mas letras. Pero, luego de la "
                     "penúltima letra (G), ",
                     "existe solamente una letra y sin conocimiento de esta."},
                    "Recuerdo: No veras mas este dialogo.",
                    "&Mas ayuda",
                    "&Aceptar"};
        default:
            // Serves English and every language value without a case of its own.
            return {"Tarvix - Quick Start",
                    {"In the box above, write the letters of the word you are looking for.",
                     "Write fx::", "    A?G*",
                     "and click on the Search-button. The the program will show a list of words "
                     "all starting on 'A' and have 'G' as the 3rd letter.",
                     "", "'?' means letter unknown.",
                     "'*' means that you are looking for words of any length."},
                    "Do not show this window again.",
                    "More help",
                    "OK"};
    }
}

}  // namespace

// CustomizeWindowHint drops the default title-bar buttons, so the title and the close box have to
// be asked for explicitly. FMain is a guarded pointer and turns null if the main window is
// destroyed first.
TfrmWelcome::TfrmWelcome(TfrmMain* main, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FMain(main) {
    setObjectName(QStringLiteral("frmWelcome"));
    setModal(true);
    platform::KeepFromMinimizing(this);
    // There is no layout: the children have absolute places that hold only for this size.
    setFixedSize(534, 194);
    QFont f = font();
    // A size in pixels keeps the text in proportion to the pixel geometry, whatever the screen's
    // font resolution. The children inherit it.
    f.setPixelSize(13);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(8, 8, 521, 153);
    RichEdit1->setReadOnly(true);
    // Reached with Tab, so that the keys scroll a lesson longer than the box (Spanish).
    RichEdit1->setFocusPolicy(Qt::StrongFocus);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    {
        QPalette p = RichEdit1->palette();
        // Gives the lesson the colour of a button face, so that it reads as part of the window and
        // not as an entry field.
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        RichEdit1->setPalette(p);
    }

    CheckBox1 = new QCheckBox(QStringLiteral("Do not show this message again."), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 168, 297, 17);

    btnHelp = new QPushButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setGeometry(kHelpPlace);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press this
    // one while it has the focus. With this off, Enter goes to btnCancel, the default button.
    btnHelp->setAutoDefault(false);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmWelcome::btnHelpClick);

    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(kCancelPlace);
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWelcome::btnCancelClick);

    // Must follow the creation of all the controls, since it writes to every one of them.
    FormCreate();
    // On the middle of the screen rather than over the main window.
    CentreOnScreen(*this);
}

void TfrmWelcome::FormCreate() {
    const int language = shared::GetMainLanguage();
    const WelcomeTexts t = TextsFor(language);
    setWindowTitle(QString::fromUtf8(t.caption));
    CheckBox1->setText(QString::fromUtf8(t.checkBox));
    btnHelp->setText(QString::fromUtf8(t.help));
    btnCancel->setText(QString::fromUtf8(t.cancel));

    // After clearing, the document still has one empty block. The first line goes into it, which
    // is why only the later lines insert a block.
    RichEdit1->clear();
    QTextCursor cursor(RichEdit1->document());
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bool first = true;
    for (const char* raw : t.lines) {
        const QString line = QString::fromUtf8(raw);
        // Without explicit formats a new block takes over those at the cursor, so the paragraph
        // after an example would start out bold.
        if (!first) cursor.insertBlock(QTextBlockFormat(), plain);
        first = false;
        cursor.insertText(line, IsExampleLine(line) ? bold : plain);
    }
    const bool spanish = language == shared::kLangSpanish;
    if (spanish) {
        QFont f = RichEdit1->font();
        // Setting a point size replaces the inherited size of 13 pixels.
        f.setPointSize(8);
        RichEdit1->setFont(f);
    }
    // The Spanish lesson is longer and scrolls; the others fit, the German one only
    // with the narrower margin of the designed box.
    RichEdit1->document()->setDocumentMargin(2);
    RichEdit1->setVerticalScrollBarPolicy(spanish ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);

    // The captions of the other languages are wider than the designed buttons in
    // this font: a button grows to the left, its right edge staying.
    for (QPushButton* button : {btnHelp, btnCancel}) {
        QString caption = button->text();
        // The '&' marks the shortcut letter and is not drawn, so "&Aceptar" is measured as
        // "Aceptar".
        caption.remove(QLatin1Char('&'));
        const int needed = button->fontMetrics().horizontalAdvance(caption) + kCaptionRoom;
        const QRect designed = button == btnHelp ? kHelpPlace : kCancelPlace;
        // The designed width is the minimum: a caption of 40 pixels needs 56, and the button stays
        // at 75.
        const int width = std::max(designed.width(), needed);
        // QRect's right() is the last pixel inside, hence the + 1. A help button that needs 95
        // pixels keeps its edge at 451 and starts at 356. The check box ends at 305, so up to 146
        // pixels fit.
        button->setGeometry(designed.right() + 1 - width, designed.y(), width, designed.height());
    }
}

// At each showing the lesson is scrolled back to its top and the focus goes to the closing button
// instead of the text box, which accepts focus too.
void TfrmWelcome::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RichEdit1->moveCursor(QTextCursor::Start);
    btnCancel->setFocus();
}

// For a visible dialog close() leads through reject() to done(), so the check box is honoured here
// as well.
void TfrmWelcome::btnCancelClick() { close(); }

// The window is modal and goes away before the help opens; by then the check box has been dealt
// with.
void TfrmWelcome::btnHelpClick() {
    close();
    shared::RunChmCommand(shared::ApplicationHelpFile());
}

// The switch is updated first, because the base class hides the dialog and announces its end. The
// result plays no part, so a ticked box counts after Escape too.
void TfrmWelcome::done(int result) {
    FormClose();
    QDialog::done(result);
}

// An unticked box leaves the setting as it is. FMain is null when the dialog was made without a
// main window or has outlived it.
void TfrmWelcome::FormClose() {
    // Only ever switched off here; the saved settings switch it on again.
    if (CheckBox1->isChecked() && FMain) FMain->QuickStartEnabled = false;
}
