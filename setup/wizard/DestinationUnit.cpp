/*
 * Shows the installation directory and lets the user change it before going on to the next page.
 * The directory itself is kept in SetupState, not in the page: FormCreate stores the default
 * there, the chooser behind Browse changes it, and FormPaint reads it back into the label.
 * Whatever changes the target must therefore be followed by FormPaint. Next stores the programs
 * and languages to install before it hands control to the navigator.
 */
#include "setup/wizard/DestinationUnit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/qt/AnsiText.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/SetupType.h"
#include "setup/wizard/TargetDirectory.h"

TfrmDestination* frmDestination = nullptr;

TfrmDestination::TfrmDestination(QWidget* parent) : TfrmMain(parent) {
    setObjectName(QStringLiteral("frmDestination"));
    SetClientSize(452, 292);
    Memo1->setGeometry(128, 8, 305, 161);
    gbDestination = new QGroupBox(this);
    gbDestination->setObjectName(QStringLiteral("gbDestination"));
    // The box reaches to the page's right margin, and the path starts nearer its
    // left edge than designed: the page font is wider than the one the page was
    // drawn for, and the shortened path is shown whole in it.
    gbDestination->setGeometry(128, 176, 316, 49);
    btnBrowse = setupui::NewButton(gbDestination, 235, 16, 75, 25);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("B&rowse..."));
    lbProgramFilesDir =
        setupui::NewLabel(gbDestination, 10, 24, QStringLiteral("lbProgramFilesDir"));
    lbProgramFilesDir->resize(221, 15);
    // Set here: inside the group box it would take the application's font.
    lbProgramFilesDir->setFont(setupui::PageFont());
    btnBack = setupui::NewButton(this, 216, 264, 75, 25);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    // Tab runs from Browse to Back, Next and Cancel. Each call places its second widget after its
    // first, so the pairs are linked from front to back.
    setTabOrder(btnBrowse, btnBack);
    setTabOrder(btnBack, btnNext);
    setTabOrder(btnNext, btnCancel);
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
}

// The destructor of a derived page runs this one too, so the global pointer is cleared only when
// it refers to this very object.
TfrmDestination::~TfrmDestination() {
    if (frmDestination == this) frmDestination = nullptr;
}

void TfrmDestination::FormCreate() {
    using setupui::Lang;
    btnNext->setText(Lang("&Fortsæt >", "&Nächste >", "&Próximo >", "&Next >"));
    btnBack->setText(Lang("< &Tilbage", "< &Zurück", "< &Atrás", "< &Back"));
    btnCancel->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(Lang("Udpeg plads på harddisk", "Platz auf der Festplatte angeben",
                        "Elegir el sitio de destinación", "Choose destination location"));
    gbDestination->setTitle(Lang("Udpeg plads på harddisk", "Platz auf der Festplatte angeben",
                                 "Sitio de destinación.", "Choose destination location"));
    btnBrowse->setText(Lang("Gennemse...", "B&rowse...", "Explorar...", "B&rowse..."));
    setupui::SetParagraphs(
        Memo1,
        {Lang("Installations-programmet vil lægge Duzez ed Uride zozorizivane ind på din "
              "computer, i det bibliotek der er angivet nedenfor.",
              "Das Installationsprogramm wird den Vudididodozarivprogram auf Ihren Computer "
              "einlegen. In die Bibliothek die unten angegeben ist.",
              "El programa de instalación de el programa de Crucigramas pondrá los archivos en "
              "este directorio.",
              "This Setup program will install the crossword program in the directory below."),
         Lang("Hvis du er tilnreds hermed, skal du bare klikke med venstre museknap på "
              "Fortsæt-knappen.",
              "Wenn es da ist, sollen Sie bloß mit der linken Maustaste auf die 'Nächste'-Taste "
              "klicken.",
              "Para instalar el programa en este directorio, pulse el botón \"Próximo\".",
              "To install in this directory, click Next."),
         Lang("Hvis du ønsker at installere Deriz iz Iviza programmet i et andet bibliotek, skal "
              "du klikke på Browse-knappen for at angive et nyt bibliotek.",
              "Wenn Sie wünschen den Vudididodozarivprogram in eine andere Bibliothek zu "
              "installieren, müssen Sie auf die 'Browse'-Taste klicken um eine neue Bibliothek "
              "anzugeben.",
              "Para instalar en otros directorios, pulse \"Explorar\" y elija otro directorio.",
              "To install the program in a different directory, click Browse and select another "
              "directory.")});
    setup::SetTargetDirectory(setup::GetProgramFilesDir(),
                              setup::DefaultTargetFolder(setup::SetupState.SetupLanguage));
    FormPaint();
}

// With Browse at x 235 and the label at x 10, the label becomes 235 - 4 - 10 = 221 wide, the same
// as in the constructor. If Browse starts further left, the label shrinks with it and stays 4
// pixels clear of the button.
void TfrmDestination::FormPaint() {
    // The path takes the room left of Browse, whose width follows its caption.
    lbProgramFilesDir->resize(btnBrowse->x() - 4 - lbProgramFilesDir->x(), 15);
    // The target is held as Windows-1252 bytes, so an ä in the German folder name must be
    // converted before Qt can show it.
    lbProgramFilesDir->setText(AnsiToQString(setup::ShortenedTargetPath(30)));
    // A folder name longer than the room is cut off; the whole path stays at hand.
    lbProgramFilesDir->setToolTip(
        AnsiToQString(setup::SetupState.TargetBaseDir + setup::SetupState.TargetFolder));
}

void TfrmDestination::FormClose(TCloseAction&) {}

void TfrmDestination::btnNextClick() {
    hide();
    setup::TSetupState& s = setup::SetupState;
    // The page has no controls for programs or languages, so both are settled here, and before
    // Next, so that the pages that follow find them in SetupState.
    setup::SetProgramFlags(s, setup::SolverAlone());
    // All five languages follow the setup language, those of the Builder and the Drawer included,
    // so none keeps an earlier value even though only the solver is installed.
    s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = s.SetupLanguage;
    s.BuilderLanguage = s.DrawerLanguage = s.SetupLanguage;
    Navigator().Next(setup::TPage::Destination);
}

void TfrmDestination::btnBackClick() { Navigator().Back(setup::TPage::Destination); }

void TfrmDestination::btnBrowseClick() {
    Navigator().ChooseDirectory();
    // The chooser changes the target while the user works in it and puts the old one back on
    // Cancel, so the label is filled again after either outcome.
    FormPaint();
}
