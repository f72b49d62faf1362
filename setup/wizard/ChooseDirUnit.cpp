/*
 * Lets the user pick the installation target from three linked controls and writes it to
 * SetupState as they change. The folder edit and the directory tree both report to
 * DriveComboBox1Change, which stores the target and renews the free space and path labels. The
 * drive list acts through the tree: DriveSelected opens the drive's root there, and the tree's
 * signal then brings the refresh. FormCreate has to run before the refresh does anything, and
 * FormActivate has to save the old target before Cancel can restore it.
 */
#include "setup/wizard/ChooseDirUnit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/Paths.h"
#include "platform/qt/AnsiText.h"
#include "setup/wizard/DirectoryTree.h"
#include "setup/wizard/DiskSpace.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/TargetDirectory.h"

TfrmChooseDir* frmChooseDir = nullptr;

namespace {
// Sits beside Qt::UserRole, which holds the entry's path; this role tells whether that path may be
// opened.
constexpr int kUsableRole = Qt::UserRole + 1;
}

// ---- TDirectoryListBox ----

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    // The tree is a fixed picture of one path: a double click opens the entry instead of folding
    // its branch.
    setItemsExpandable(false);
    setIndentation(10);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenItem(item); });
    // A new list shows the current folder, and keeps showing it when the folder
    // it is given cannot be shown (a drive that does not exist).
    SetDirectory(platform::GetCurrentDirectory());
}

bool TDirectoryListBox::SetDirectory(const std::string& path) {
    const auto items = setup::DirectoryItems(path);
    // The entries are fetched before clear(), so a failure leaves both the list and FDirectory as
    // they were.
    if (!items) return false;
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parentItem = nullptr;
    QTreeWidgetItem* current = nullptr;
    for (const setup::DirectoryItem& entry : *items) {
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
        // The name as it is on disk, so that "Ωmega" is not shown as "?mega"; one
        // that cannot be chosen is greyed.
        item->setText(0, QString::fromStdString(entry.display));
        item->setData(0, Qt::UserRole, AnsiToQString(entry.path));
        item->setData(0, kUsableRole, entry.usable);
        if (!entry.usable)
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        item->setIcon(0, entry.open ? open : closed);
        if (entry.open) {
            parentItem = item;
            current = item;
        }
    }
    expandAll();
    if (current) {
        setCurrentItem(current);
        scrollToItem(current);
    }
    const std::string dir = setup::NormalizeDirectory(path);
    // Opening the same directory again rebuilds the list, which picks up new sub-folders, but
    // sends no signal, so the target is not rewritten for nothing.
    if (dir != FDirectory) {
        FDirectory = dir;
        emit DirectoryChanged();
    }
    return true;
}

void TDirectoryListBox::OpenItem(QTreeWidgetItem* item) {
    if (!item) return;
    if (!item->data(0, kUsableRole).toBool()) {
        setup::ShowUnusableFolderName(item->text(0).toStdString());
        return;
    }
    // The path is copied out of the item first, because SetDirectory clears the tree and deletes
    // the item with it.
    SetDirectory(QStringToAnsi(item->data(0, Qt::UserRole).toString()));
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is used up here and does not reach the base class. With no current item OpenItem
        // gets null and does nothing.
        OpenItem(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- TfrmChooseDir ----

TfrmChooseDir::TfrmChooseDir(QWidget* parent) : TfrmMain(parent) {
    setObjectName(QStringLiteral("frmChooseDir"));
    SetClientSize(438, 309);
    // The base page's own buttons and rule are hidden; this dialog brings its own OK and Cancel.
    btnNext->hide();
    btnCancel->hide();
    panHR->hide();
    Memo1->setGeometry(120, 8, 313, 49);

    QFont black = font();
    black.setPixelSize(13);
    QPalette blackText = palette();
    blackText.setColor(QPalette::WindowText, Qt::black);
    blackText.setColor(QPalette::Text, Qt::black);

    Label5 = setupui::NewLabel(this, 120, 64, QStringLiteral("Label5"));
    lbFullPath = setupui::NewLabel(this, 160, 64, QStringLiteral("lbFullPath"));
    QFont bold = setupui::PageFont();
    bold.setBold(true);
    lbFullPath->setFont(bold);
    lbFullPath->setPalette(blackText);
    Label6 = setupui::NewLabel(this, 120, 88, QStringLiteral("Label6"));
    edXWordFolder = new QLineEdit(this);
    edXWordFolder->setObjectName(QStringLiteral("edXWordFolder"));
    setupui::RefuseNonAnsiCharacters(edXWordFolder);
    edXWordFolder->setGeometry(120, 104, 217, 21);
    Label2 = setupui::NewLabel(this, 120, 133, QStringLiteral("Label2"));
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setGeometry(120, 152, 217, 105);
    Label1 = setupui::NewLabel(this, 120, 264, QStringLiteral("Label1"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(120, 280, 161, 22);
    DriveComboBox1->setFont(black);
    DriveComboBox1->setPalette(blackText);
    Label3 = setupui::NewLabel(this, 288, 264, QStringLiteral("Label3"));
    Label4 = setupui::NewLabel(this, 288, 285, QStringLiteral("Label4"));
    Label4->setFont(black);
    Label4->setPalette(blackText);
    btnOK = setupui::NewButton(this, 352, 152, 75, 25);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelx = setupui::NewButton(this, 352, 184, 75, 25);
    btnCancelx->setObjectName(QStringLiteral("btnCancelx"));
    SetCancelButton(btnCancelx);

    setTabOrder(edXWordFolder, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, DriveComboBox1);
    setTabOrder(DriveComboBox1, btnOK);
    setTabOrder(btnOK, btnCancelx);

    // The letter's code is kept as an int, 99 for 'c', and findData looks it up in that form
    // later. The list is filled before its signal is connected, because the first entry added
    // becomes current and would otherwise send the tree to that drive's root.
    for (char letter : setup::DriveLetters())
        DriveComboBox1->addItem(QStringLiteral("%1:").arg(QLatin1Char(letter)),
                                QVariant(static_cast<int>(letter)));
    DriveComboBox1->installEventFilter(this);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancelx, &QPushButton::clicked, this, [this] { btnCancelxClick(); });
    // textChanged also fires for text set from code, which btnCancelxClick relies on to restore
    // the target.
    connect(edXWordFolder, &QLineEdit::textChanged, this, [this] { DriveComboBox1Change(); });
    connect(DirectoryListBox1, &TDirectoryListBox::DirectoryChanged, this, [this] {
        SyncDriveList();
        DriveComboBox1Change();
    });
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int index) { DriveSelected(index); });
}

TfrmChooseDir::~TfrmChooseDir() {
    if (frmChooseDir == this) frmChooseDir = nullptr;
}

void TfrmChooseDir::FormCreate() {
    using setupui::Lang;
    btnOK->setText(QStringLiteral("&OK"));
    btnCancelx->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(
        Lang("Vælg bibliotek", "Bibliothek wählen", "Elija un directorio", "Choose directory"));
    setupui::SetLines(
        Memo1,
        {Lang("Du skal nu angive hvor på din harddisk, du ønsker at Duzez ed Uride zozorizivane "
              "skal installeres.",
              "Geben Sie an, wo auf der Festplatte VUDIDIDODOZARIV installiert werden soll.",
              "Por favor elija Ud. el directorio a donde los programas de Crucigramas deberán ser "
              "instalados.",
              "Please choose the directory where you want the crossword programs to be "
              "installed.")});
    Label5->setText(Lang("Sti:", "Pfad:", "Ruta:", "Path:"));
    Label6->setText(
        Lang("Krydsords mappe:", "Rätselordner:", "Carpeta de crucigramas:", "Crossword folder:"));
    Label2->setText(Lang("Bibliotek:", "Verzeichnis:", "Directorio:", "Directory:"));
    Label1->setText(Lang("Drev:", "Laufwerk:", "Unidad de disco:", "Drive:"));
    Label3->setText(
        Lang("Ledig plads:", "Freier Speicherplatz:", "Espacio disponible:", "Space available:"));
    for (QLabel* label : {Label5, Label6, Label2, Label1, Label3}) label->adjustSize();
    // Placed after adjustSize, since the width of "Path:" differs between the languages.
    lbFullPath->move(Label5->x() + Label5->width() + 4, Label5->y());

    // Filling the controls must not rewrite the target: not ready yet.
    edXWordFolder->setText(AnsiToQString(setup::SetupState.TargetFolder));
    // If this directory's drive cannot be read, the tree keeps the folder it took when it was
    // constructed.
    DirectoryListBox1->SetDirectory(setup::SetupState.TargetBaseDir);
    // From here on the refresh writes to SetupState; showEvent runs it for the first display.
    FReady = true;
}

void TfrmChooseDir::DriveComboBox1Change() {
    if (!FReady) return;
    // The target is stored before the two texts are fetched, as neither call is handed a
    // directory.
    setup::SetTargetDirectory(DirectoryListBox1->Directory(), QStringToAnsi(edXWordFolder->text()));
    Label4->setText(QString::fromStdString(setup::FreeSpaceText()));
    Label4->adjustSize();
    lbFullPath->setText(AnsiToQString(setup::ShortenedTargetPath(30)));
    lbFullPath->adjustSize();
}

void TfrmChooseDir::showEvent(QShowEvent* event) {
    TfrmMain::showEvent(event);
    DriveComboBox1Change();
    btnOK->setFocus(Qt::OtherFocusReason);
}

void TfrmChooseDir::FormActivate() {
    // Must be copied before the user changes anything, because the refresh overwrites both values
    // in SetupState.
    FOldFolder = setup::SetupState.TargetFolder;
    FOldBaseDir = setup::SetupState.TargetBaseDir;
}

void TfrmChooseDir::FormClose(TCloseAction&) {}

// There is nothing left to store: the target was written with each change.
void TfrmChooseDir::btnOKClick() { close(); }

void TfrmChooseDir::btnCancelxClick() {
    // Cancel works through the controls: setting them back fires their signals, and the refresh
    // writes the target. Between the two calls the target is briefly the old folder name under the
    // new directory.
    edXWordFolder->setText(AnsiToQString(FOldFolder));
    DirectoryListBox1->SetDirectory(FOldBaseDir);
    close();
}

void TfrmChooseDir::SyncDriveList() {
    const std::string& dir = DirectoryListBox1->Directory();
    if (dir.empty()) return;
    // "C:\Games" gives 'c', 99, the form in which the list keeps its drives. A drive that is not
    // in the list leaves the selection alone.
    const int index = DriveComboBox1->findData(static_cast<int>(
        static_cast<unsigned char>(QChar::fromLatin1(dir[0]).toLower().toLatin1())));
    if (index < 0 || index == DriveComboBox1->currentIndex()) return;
    // Without the flag the new index would reach DriveSelected, which would replace "C:\Games" by
    // the root "C:\".
    FSyncing = true;
    DriveComboBox1->setCurrentIndex(index);
    FSyncing = false;
}

void TfrmChooseDir::DriveSelected(int index) {
    // An index below zero means that the list has no selection, so there is no letter to read.
    if (FSyncing || index < 0) return;
    const char letter = static_cast<char>(DriveComboBox1->itemData(index).toInt());
    // The system names a drive's root with its capital letter.
    const std::string root =
        std::string(1, static_cast<char>(QChar::fromLatin1(letter).toUpper().toLatin1())) + ":\\";
    // On success the tree's signal does the rest, so only the failure needs handling here.
    if (!DirectoryListBox1->SetDirectory(root)) DriveError();
}

void TfrmChooseDir::DriveError() {
    if (!FDriveFocused) {
        SyncDriveList();  // the lists keep the directory they show
        return;
    }
    // Selecting C comes back through DriveSelected. Should C fail as well, DriveError runs a
    // second time, finds C already current and falls to SyncDriveList, so the recursion ends after
    // one step.
    const int c = DriveComboBox1->findData(static_cast<int>('c'));
    if (c >= 0 && c != DriveComboBox1->currentIndex())
        DriveComboBox1->setCurrentIndex(c);
    else
        SyncDriveList();
}

void TfrmChooseDir::DriveComboBox1Enter() { FDriveFocused = true; }

void TfrmChooseDir::DriveComboBox1Exit() { FDriveFocused = false; }

bool TfrmChooseDir::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DriveComboBox1) {
        // The focus is only noted for DriveError; the event itself still goes on to the base
        // class.
        if (event->type() == QEvent::FocusIn) DriveComboBox1Enter();
        // Opening the drop-down list keeps the focus with the drive list.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            DriveComboBox1Exit();
    }
    return TfrmMain::eventFilter(watched, event);
}
