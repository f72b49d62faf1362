/*
 * Shows the user's choices for a last look before the copying starts. The constructor builds the
 * widgets at fixed positions, FormCreate fills in the texts that depend on the setup language, and
 * FormActivate writes the current settings into the lower memo. The page changes no settings
 * itself: it reads setup::SetupState and leaves the move to another page to the navigator.
 */
#include "setup/wizard/StartCopyingUnit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/qt/AnsiText.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/SetupType.h"
#include "shared/Language.h"

// Not set by the constructor; whoever creates the page assigns it, and the destructor clears it.
TfrmStartCopying* frmStartCopying = nullptr;

TfrmStartCopying::TfrmStartCopying(QWidget* parent) : TfrmMain(parent) {
    setObjectName(QStringLiteral("frmStartCopying"));
    SetClientSize(441, 285);
    setupui::PlaceImage(Image1, 8, 8, 113, 233);
    Memo1->setGeometry(128, 8, 305, 105);
    Label1 = setupui::NewLabel(this, 128, 120, QStringLiteral("Label1"));
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(128, 136, 305, 105);
    Memo2->setReadOnly(true);
    // Without wrapping, each setting keeps to one line, and a long directory is reached with the
    // horizontal scroll bar.
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Gives the read-only memo the window's background colour, so it does not look like a field to
    // type in.
    QPalette face = Memo2->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    Memo2->setPalette(face);
    panHR->move(8, 248);
    btnBack = setupui::NewButton(this, 200, 256, 75, 25);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext->move(280, 256);
    btnCancel->move(368, 256);
    // The chain follows the buttons from left to right after the memo: Back, Next, Cancel.
    setTabOrder(Memo2, btnBack);
    setTabOrder(btnBack, btnNext);
    setTabOrder(btnNext, btnCancel);
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
}

TfrmStartCopying::~TfrmStartCopying() {
    // The check keeps the destruction of another instance from clearing a pointer that does not
    // refer to it.
    if (frmStartCopying == this) frmStartCopying = nullptr;
}

void TfrmStartCopying::FormCreate() {
    using setupui::Lang;
    // The texts are given in the order Danish, German, Spanish, English; a swapped pair would
    // compile and show the wrong language.
    btnNext->setText(Lang("&Fortsæt >", "&Weiter >", "&Próximo >", "&Next >"));
    btnBack->setText(Lang("< &Tilbage", "< &Zurück", "< &Atrás", "< &Back"));
    btnCancel->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(Lang("Færdiggør Installation", "SETUP fertig zur Installation",
                        "Comienza copias de archivos", "Start Copying Files"));
    QStringList lines;
    // Languages other than the three named here get the English text through the default branch.
    // Each list element becomes a line of the memo, and the empty one in the German text separates
    // two paragraphs.
    switch (shared::LanguageOf(setup::SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            lines = {QStringLiteral(
                "Installations-programmet er nu klar til at færdiggøre installationen. Hvis du "
                "ønsker at ændre de valgte indstillinger, så klik med venstre museknap på "
                "Tilbage-knappen. Hvis du tilfreds med de valgte indstillinger, skal du klikke "
                "med musen på Fortsæt-knappen.")};
            break;
        case shared::Language::German:
            lines = {QStringLiteral("SETUP ist jetzt bereit, die Installation auf Ihrem Computer "
                                    "durchzuführen. Klicken Sie auf 'Zurück', wenn Sie die "
                                    "gewählte Einstellungen nochmals ändern möchten."),
                     QString(),
                     QStringLiteral("Mit 'Weiter' starten Sie die Installation mit den gewählten "
                                    "Einstellungen.")};
            break;
        case shared::Language::Spanish:
            lines = {QStringLiteral("El programa de instalación  ha recibido la suficiente "
                                    "información para poder comenzar la copia de archivos en su "
                                    "ordenador."),
                     QStringLiteral("Desea Ud. ver o cambiar una colocación, deberá oprimir "
                                    "\"Atrás\"."),
                     QStringLiteral("De quedar Ud. satisfecho con la colocación deberá pulsar "
                                    "\"Próximo\" para empezar la copia de archivos.")};
            break;
        default:
            lines = {QStringLiteral(
                "Setup has enough information to start copying CROSSWORD-files to your "
                "computer. If you want to review or change any settings, click Back. If you are "
                "satisfied with the settings, click Next to begin copying files.")};
            break;
    }
    setupui::SetLines(Memo1, lines);
    Label1->setText(Lang("Valgte indstillinger:", "Gewählten Einstellungen:", "Colocación actual:",
                         "Current Settings:"));
    // The label is in no layout, so it must be resized after the text is set or a longer text
    // could be cut off.
    Label1->adjustSize();
}

void TfrmStartCopying::FormActivate() {
    using setupui::Lang;
    const QString indent = QStringLiteral("   ");
    const setup::TSetupState& s = setup::SetupState;
    // The directory is joined without a separator because SetTargetDirectory leaves the base
    // ending in a backslash: "C:\Program Files\" and "Crossword Zemble" give the full path.
    // Directory and folder names are held in the ANSI code page, whereas the setup type's name is
    // UTF-8, hence the different conversions.
    setupui::SetLines(
        Memo2,
        {Lang("Installations type:", "Der Typ vom Installieren:", "Tipo del instalaciòn:",
              "Setup Type:"),
         indent + QString::fromUtf8(setup::SetupTypeText(s.SetupType, s.SetupLanguage)), QString(),
         Lang("Installeres i biblioteket:", "Zielverzeichnis:", "Destino:", "Target Directory:"),
         indent + AnsiToQString(s.TargetBaseDir + s.TargetFolder), QString(),
         Lang("Programikoner lægges i folderen:", "Zielordner:", "El nombre del grupo:",
              "Target Folder:"),
         indent + AnsiToQString(s.ProgramFolder)});
}

// Leaves the close action as the caller set it.
void TfrmStartCopying::FormClose(TCloseAction&) {}

// The argument names the page being left, not the destination; the navigator decides what follows.
// Back passes the same value.
void TfrmStartCopying::btnNextClick() { Navigator().Next(setup::TPage::Summary); }

void TfrmStartCopying::btnBackClick() { Navigator().Back(setup::TPage::Summary); }
