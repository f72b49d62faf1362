/*
 * Lets the user type or pick the Start-menu folder that is to hold the program icons. The
 * constructor builds the controls, FormCreate sets the texts and a default name for the setup
 * language, and the first FormActivate lists the folders already there. A double click copies a
 * listed name into the edit field, and that field alone decides the result. Next and Back both
 * store it in SetupState as Windows-1252 before asking the navigator to change page.
 */
#include "setup/wizard/FolderUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <exception>

#include "platform/Files.h"
#include "platform/qt/AnsiText.h"
#include "setup/wizard/DirectoryTree.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/TargetDirectory.h"
#include "shared/Language.h"

TfrmFolder* frmFolder = nullptr;

// Image1, Memo1, panHR, btnNext and btnCancel come from TfrmMain and are only placed here; the
// controls created here are the ones particular to this page. Only Back and the list are
// connected, since Next and Cancel are the base form's buttons.
TfrmFolder::TfrmFolder(QWidget* parent) : TfrmMain(parent) {
    setObjectName(QStringLiteral("frmFolder"));
    SetClientSize(459, 363);
    setupui::PlaceImage(Image1, 8, 8, 121, 313);
    Memo1->setGeometry(144, 8, 297, 137);
    Label1 = setupui::NewLabel(this, 144, 152, QStringLiteral("Label1"));
    edProgramFolder = new QLineEdit(this);
    edProgramFolder->setObjectName(QStringLiteral("edProgramFolder"));
    // The name is later converted to Windows-1252, so characters without a code there are kept out
    // while typing and not lost in the conversion.
    setupui::RefuseNonAnsiCharacters(edProgramFolder);
    edProgramFolder->setGeometry(144, 168, 289, 21);
    Label2 = setupui::NewLabel(this, 144, 208, QStringLiteral("Label2"));
    lbExcistingProgramFolders = new QListWidget(this);
    lbExcistingProgramFolders->setObjectName(QStringLiteral("lbExcistingProgramFolders"));
    lbExcistingProgramFolders->setGeometry(144, 224, 289, 97);
    lbExcistingProgramFolders->setUniformItemSizes(true);
    panHR->setGeometry(8, 328, 441, 3);
    btnBack = setupui::NewButton(this, 208, 336, 75, 25);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext->move(288, 336);
    btnCancel->move(376, 336);
    // Each call links one pair, so the four calls form a chain from the edit field through the
    // list to Back, Next and Cancel. Breaking one link changes the whole order.
    setTabOrder(edProgramFolder, lbExcistingProgramFolders);
    setTabOrder(lbExcistingProgramFolders, btnBack);
    setTabOrder(btnBack, btnNext);
    setTabOrder(btnNext, btnCancel);
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(lbExcistingProgramFolders, &QListWidget::itemDoubleClicked, this,
            [this] { lbExcistingProgramFoldersDblClick(); });
}

// Another instance may have taken over the global, so it is cleared only when it points here.
TfrmFolder::~TfrmFolder() {
    if (frmFolder == this) frmFolder = nullptr;
}

// Needs SetupLanguage to be set. It also puts the default name into the edit field, so a second
// call would overwrite what the user typed.
void TfrmFolder::FormCreate() {
    using setupui::Lang;
    edProgramFolder->setText(
        AnsiToQString(setup::DefaultProgramFolder(setup::SetupState.SetupLanguage)));
    btnNext->setText(Lang("&Fortsæt >", "&Weiter >", "&Próximo >", "&Next >"));
    btnBack->setText(Lang("< &Tilbage", "< &Zurück", "< &Atrás", "< &Back"));
    btnCancel->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(Lang("Vælg Program Mappe", "SETUP Name der Programmgruppe",
                        "Seleccione el nombre del grupo de programas", "Select Program Folder"));
    QStringList paragraphs;
    switch (shared::LanguageOf(setup::SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            paragraphs = {
                QStringLiteral("Installations-programmet vil oprette program ikoner i program "
                               "mappen angivet nedenfor. Hvis du er tilfreds hermed så klik med "
                               "venstre museknap på Fortsæt-knappen."),
                QStringLiteral("Ellers kan du indtaste et nyt navn på program mappen, eller du "
                               "kan vælge en fra nedenstående liste over eksisterende program "
                               "mapper.")};
            break;
        case shared::Language::German:
            paragraphs = {
                QStringLiteral("SETUP fügt in die unten aufgeführte Programmgruppe neue Symbole "
                               "hinzu. Sie können einen neuen Ordnernamen eingeben oder einen "
                               "aus der Liste 'Vorhandene Ordner' auswählen."),
                QStringLiteral("Wählen Sie 'Weiter', um den Vorgang fortzusetzen.")};
            break;
        case shared::Language::Spanish:
            paragraphs = {QStringLiteral(
                "El programa de instalación añade un icono para los grupos de programas que se "
                "encuentran más abajo. Si Ud. quiere otros nombres, escríbalo en el caja o "
                "elíjalo en el grupo de la lista existente.")};
            break;
        default:
            paragraphs = {
                QStringLiteral("Setup will add program icons to the Program Folder listed below."),
                QStringLiteral("You may type a new folder name, or select one from the existing "
                               "Folders list. Click Next to continue.")};
            break;
    }
    setupui::SetParagraphs(Memo1, paragraphs);
    Label1->setText(
        Lang("Program Mappe:", "Programmgruppe:", "El nombre del grupo:", "Program Folder:"));
    Label2->setText(Lang("Eksisterende Program Mapper:", "Vorhandene Ordner:", "Otros grupos:",
                         "Existing Folders:"));
    // The labels were created with placeholder texts, so they are sized again once the real
    // captions are in.
    Label1->adjustSize();
    Label2->adjustSize();
}

void TfrmFolder::FormActivate() {
    if (FListed) return;
    // Set before the work starts, so a failed listing isn't tried again, and coming back to the
    // page keeps the list and its selection.
    FListed = true;
    // An exception ends the listing but not the page: entries added so far stay, and a name can
    // still be typed.
    try {
        std::string dir = setup::GetStartMenuProgramsDir();
        // The stored directory ends in a backslash so that names and patterns can be appended
        // directly. An empty one stays empty, because "\" would mean the root of the current
        // drive.
        if (!dir.empty() && dir.back() != '\\') dir += '\\';
        setup::SetupState.StartMenuProgramsDir = dir;
        lbExcistingProgramFolders->clear();
        // Without a Programs folder there is nothing to offer (the pattern alone
        // would list the current directory).
        if (dir.empty()) return;
        for (const platform::FindData& entry : platform::FindFiles(dir + "*.*")) {
            // The pattern also returns shortcuts and other files; only directories can serve as
            // program folders.
            if (!(entry.attributes & platform::kAttrDirectory)) continue;
            if (entry.name == "." || entry.name == "..") continue;
            // The name as it is on disk; one that cannot be a program folder's name
            // is greyed and refused when chosen.
            auto* item = new QListWidgetItem(QString::fromStdString(entry.hostName),
                                             lbExcistingProgramFolders);
            if (!setup::UsableFolderName(entry.hostName)) {
                // The mark is that the role holds a value at all: the double-click handler tests
                // isValid, so storing true would refuse the entry just the same.
                item->setData(Qt::UserRole, false);
                item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
            }
        }
    } catch (const std::exception&) {
    }
}

// Leaves the action as the caller set it; the page has nothing to save here, as Next and Back have
// already stored the name.
void TfrmFolder::FormClose(TCloseAction&) {}

// Copies the selected name into the edit field and stays on the page. An entry marked unusable
// brings up a message and leaves the field as it was.
void TfrmFolder::lbExcistingProgramFoldersDblClick() {
    const int index = lbExcistingProgramFolders->currentRow();
    // The range check comes first because currentItem is null when there is no current row. A
    // current row may also be unselected, and such an entry isn't taken.
    if (index < 0 || index >= lbExcistingProgramFolders->count() ||
        !lbExcistingProgramFolders->currentItem()->isSelected())
        return;
    const QListWidgetItem* item = lbExcistingProgramFolders->item(index);
    if (item->data(Qt::UserRole).isValid()) {
        setup::ShowUnusableFolderName(item->text().toStdString());
        return;
    }
    edProgramFolder->setText(item->text());
}

// Stores the name before the navigator acts, so whatever comes next finds it in SetupState. The
// text isn't checked: an empty field is stored as an empty string.
void TfrmFolder::btnNextClick() {
    setup::SetupState.ProgramFolder = QStringToAnsi(edProgramFolder->text());
    Navigator().Next(setup::TPage::Folder);
}

// Stores the name as well, so going back doesn't lose an edit.
void TfrmFolder::btnBackClick() {
    setup::SetupState.ProgramFolder = QStringToAnsi(edProgramFolder->text());
    Navigator().Back(setup::TPage::Folder);
}
