/*
 * Builds and runs the dialog that asks whether to leave an unfinished installation. The
 * constructor lays out the controls, FormCreate fills in the texts for the setup language and fits
 * the window to them, and ShowModal blocks until the user decides. The decision is not returned:
 * Resume merely closes the dialog, while Exit Setup also marks the application as terminated.
 * FormCreate has to run after SetupLanguage is known and before the dialog is shown.
 */
#include "setup/wizard/ExitUnit.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "setup/wizard/MainUnit.h"
#include "setup/wizard/SetupState.h"
#include "shared/Language.h"

TfrmExit* frmExit = nullptr;

// Sets positions and connections only; the captions and the memo stay without text until
// FormCreate. CustomizeWindowHint switches off the default title bar hints, so the window gets
// just the ones named here.
TfrmExit::TfrmExit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmExit"));
    setFont(setupui::PageFont());
    setFixedSize(327, 165);
    setModal(true);
    // The height of 113 is the designed one, from which FitMemo measures how much the text
    // overflows.
    Memo1 = setupui::NewPageMemo(this, 8, 8, 313, 113);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    btnResume = setupui::NewButton(this, 168, 136, 75, 25);
    btnResume->setObjectName(QStringLiteral("btnResume"));
    btnExit = setupui::NewButton(this, 248, 136, 75, 25);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnResume, &QPushButton::clicked, this, [this] { btnResumeClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

// Clears the global only if it still points to this dialog, so destroying another instance doesn't
// drop the one in use.
TfrmExit::~TfrmExit() {
    if (frmExit == this) frmExit = nullptr;
}

// Puts all texts in one language. The captions go through Lang and the memo through the switch;
// both give Danish, German, Spanish, then English, and a new language needs an entry in each.
void TfrmExit::FormCreate() {
    using setupui::Lang;
    setWindowTitle(
        Lang("Afbryd installationen", "SETUP abbrechen", "Salida de la instalación", "Exit Setup"));
    btnResume->setText(Lang("&Fortsæt", "&Fortsetzen >", "&Reanudar", "&Resume"));
    btnExit->setText(Lang("&Afslut", "&Abbrechen", "&Salir", "E&xit Setup"));
    switch (shared::LanguageOf(setup::SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            setupui::SetLines(
                Memo1,
                {QStringLiteral("Installationen af Duzez ed Uride zozorizivane er ikke færdig. "
                                "Hvis du forlader installations programmet nu, vil du ikke kunne "
                                "bruge Duzez ed Uride zozorizivane."),
                 QString(),
                 QStringLiteral("Hvis du forlader installationen, kan du altid vende tilbage på "
                                "et senere tidspunkt, for at færdiggøre installaionen af Duzez ed "
                                "Uride zozorizivane."),
                 QString(),
                 QStringLiteral("Klik med venstre museknap på Fortsæt-knappen for at fortsætte "
                                "installationen. Klik på Afslut-knappen for at forlade "
                                "installations-programmet.")});
            break;
        case shared::Language::German:
            // Only the first paragraph is followed by an empty line.
            setupui::SetLines(
                Memo1, {QStringLiteral("SETUP wurde nicht abgeschlossen. Wenn Sie SETUP jetzt "
                                       "verlassen, wird VUDIDIDODOZARIV nicht installiert."),
                        QString(),
                        QStringLiteral("Klicken Sie auf 'Abbrechen', wenn Sie das SETUP "
                                       "verlassen möchten."),
                        QStringLiteral("Klicken Sie auf 'Fortsetzen', wenn Sie zur Installation "
                                       "zurückkehren wollen.")});
            break;
        case shared::Language::Spanish:
            setupui::SetLines(
                Memo1,
                {QStringLiteral("La instalación no ha sido completada. Los programas del "
                                "crucigramas no serán instalados si Ud. sale de este ahora."),
                 QString(),
                 QStringLiteral("Ud. tiene la posibilidad se salir y de empezar de nuevo el "
                                "proceso de instalación."),
                 QString(),
                 QStringLiteral("Para continuar la instalación pulse ahora \"Reanudar\". Pulse  "
                                "\"Salir\" si desea parar el proceso.")});
            break;
        default:
            setupui::SetLines(
                Memo1, {QStringLiteral("Setup is not complete. If you quit this Setup program "
                                       "now, the crossword programs will not be installed."),
                        QString(),
                        QStringLiteral("You may run the Setup program at a later time to "
                                       "complete the installation."),
                        QString(),
                        QStringLiteral("To continue installing the program, click Resume. To "
                                       "quit the setup program, click Exit Setup.")});
            break;
    }
    // Has to come after SetLines, since it measures the text now in the memo.
    FitMemo();
}

// The longer texts need more lines than the designed memo holds in this font:
// the memo grows, and the buttons and window with it.
void TfrmExit::FitMemo() {
    // Never negative, so a short text doesn't shrink the memo. A text 150 high in the 113 memo
    // gives 37: the buttons move from 136 to 173 and the window grows from 165 to 202.
    const int extra = std::max(0, setupui::MemoTextHeight(Memo1) - Memo1->height());
    if (extra == 0) return;
    Memo1->resize(Memo1->width(), Memo1->height() + extra);
    for (QPushButton* b : {btnResume, btnExit}) b->move(b->x(), b->y() + extra);
    // The constructor fixed the size, so a new fixed size must be set; a plain resize would be
    // held to the old one.
    setFixedSize(width(), height() + extra);
}

// Does nothing once the application is terminating, so a closing wizard can't be held up by
// another question. The value of exec is dropped; whoever needs the answer has to look at the
// terminated state.
void TfrmExit::ShowModal() {
    if (ApplicationTerminated()) return;
    // Set before each run, because the dialog can be shown again and would otherwise keep the
    // focus on the button used last.
    btnResume->setFocus(Qt::OtherFocusReason);
    exec();
}

// Ends exec and changes nothing else, so the page underneath carries on as it was.
void TfrmExit::btnResumeClick() { reject(); }

void TfrmExit::btnExitClick() {
    // Hiding a modal dialog also ends its exec loop, so ShowModal returns to its caller after this
    // handler has run.
    hide();
    ApplicationTerminate();
}

// QDialog itself answers Esc with reject, which would mean Resume here, so the key is caught first
// and sent through the Exit button. Other keys, and Esc with a modifier, go on to QDialog.
void TfrmExit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnExit->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmExit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the first show only, when FormCreate has settled the final size; later shows keep
    // the place the user moved the window to.
    if (!FCentred) {
        FCentred = true;
        setupui::CentreOnScreen(this);
    }
}
