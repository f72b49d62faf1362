/*
 * Implements the setup type page and the radio group it uses. The page derives from the
 * destination page, rearranges the inherited controls and adds three setup types, each with a
 * description beside it. A click or an activation runs rgSetupTypeClick, which stores the type and
 * its program flags in SetupState and refreshes the space needed. Next stores the choice again,
 * sets the solver's languages and checks the disk space before it asks the navigator to move on.
 */
#include "setup/wizard/SetupTypeUnit.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "setup/wizard/DiskSpace.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/SetupType.h"

TfrmSetupType* frmSetupType = nullptr;

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent) {}

// Replaces all buttons but keeps the selected position where the new list still has it. With item
// 2 selected and a new list of two items, nothing is checked afterwards.
void TRadioGroup::SetItems(const QStringList& items) {
    // Has to be read before the old buttons are deleted, because the selection exists only in
    // them.
    const int selected = ItemIndex();
    for (QRadioButton* b : FButtons) delete b;
    FButtons.clear();
    auto* group = new QButtonGroup(this);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The names come from the group's own object name, giving rgSetupType_0 and so on, so that
        // name must be set before the items.
        button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        group->addButton(button, static_cast<int>(i));
        // Qt emits clicked for a user's click but not for setChecked, so SetItemIndex changes the
        // selection without a Clicked signal.
        connect(button, &QRadioButton::clicked, this, [this] { emit Clicked(); });
        FButtons.push_back(button);
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
    }
    if (selected >= 0 && selected < Count()) SetItemIndex(selected);
    Arrange();
}

QString TRadioGroup::Item(int index) const {
    return index >= 0 && index < Count() ? FButtons[static_cast<size_t>(index)]->text() : QString();
}

// Returns -1 when nothing is checked or the group is empty; callers test for it.
int TRadioGroup::ItemIndex() const {
    for (size_t i = 0; i < FButtons.size(); ++i)
        if (FButtons[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

// An index outside the list is ignored and the selection stays as it was.
void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) FButtons[static_cast<size_t>(index)]->setChecked(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Arrange();
}

// Each item gets an equal share of the height below the caption, centred in it.
void TRadioGroup::Arrange() {
    // A resize can arrive before there are items, and the division below needs a count above zero.
    if (FButtons.empty()) return;
    const int top = 16, bottom = 4;
    // At the page's height of 233 with three items a slot is (233 - 16 - 4) / 3 = 71 pixels. A
    // button 21 high then sits 25 below the top of its slot, the first at 41 and the second at
    // 112.
    const int slot = (height() - top - bottom) / Count();
    for (int i = 0; i < Count(); ++i) {
        QRadioButton* b = FButtons[static_cast<size_t>(i)];
        const int h = b->sizeHint().height();
        b->setGeometry(8, top + i * slot + (slot - h) / 2, width() - 16, h);
    }
}

// ---- TfrmSetupType ----

TfrmSetupType::TfrmSetupType(QWidget* parent) : TfrmDestination(parent) {
    setObjectName(QStringLiteral("frmSetupType"));
    SetClientSize(493, 333);
    setupui::PlaceImage(Image1, 8, 14, 113, 275);
    Memo1->hide();  // empty on this page
    rgSetupType = new TRadioGroup(this);
    rgSetupType->setObjectName(QStringLiteral("rgSetupType"));
    rgSetupType->setGeometry(128, 8, 361, 233);
    // From top to bottom the descriptions are Memo2, Memo4 and Memo3, beside Typical, Custom and
    // Compact. The numbering does not follow the order on screen.
    Memo2 = setupui::NewPageMemo(this, 208, 46, 265, 51);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo4 = setupui::NewPageMemo(this, 208, 118, 265, 51);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo3 = setupui::NewPageMemo(this, 208, 188, 273, 45);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    gbDestination->setGeometry(128, 240, 361, 49);
    btnBrowse->setGeometry(248, 16, 99, 25);
    lbProgramFilesDir->move(16, 24);
    lbProgramFilesDir->resize(228, 15);
    Label7 = setupui::NewLabel(this, 8, 303, QStringLiteral("Label7"));
    Label8 = setupui::NewLabel(this, 8, 319, QStringLiteral("Label8"));
    lbSizeNeeded = setupui::NewLabel(this, 100, 303, QStringLiteral("lbSizeNeeded"));
    lbSizeAvailable = setupui::NewLabel(this, 100, 319, QStringLiteral("lbSizeAvailable"));
    panHR->setGeometry(8, 296, 481, 3);
    btnBack->move(248, 304);
    btnNext->move(328, 304);
    btnCancel->move(416, 304);
    connect(rgSetupType, &TRadioGroup::Clicked, this, [this] { rgSetupTypeClick(); });
}

TfrmSetupType::~TfrmSetupType() {
    // The global pointer is cleared only if it still names this page, so destroying one instance
    // does not disconnect another.
    if (frmSetupType == this) frmSetupType = nullptr;
}

void TfrmSetupType::FormCreate() {
    using setupui::Lang;
    btnNext->setText(Lang("&Fortsæt >", "&Weiter >", "&Próximo >", "&Next >"));
    btnBack->setText(Lang("< &Tilbage", "< &Zurück", "< &Atrás", "< &Back"));
    btnCancel->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(Lang("Type af installation", "SETUP Type", "Tipo de instalación", "Setup Type"));
    rgSetupType->setTitle(Lang(
        "Vælg installation", "Wählen Sie die Installation",
        "Elija el tipo de instalación que Ud. prefiere:", "Select the type of Setup you prefer:"));
    // The order must match TSetupType, because StoreSetupType casts the index to that enum. The
    // words repeat those of SetupTypeText and have to change together with them, or the summary
    // page would name a type differently.
    rgSetupType->SetItems({Lang("Typisk", "Typisch", "Clásico", "Typical"),
                           Lang("Selvvalgt", "Manuell", "Sofisticado", "Custom"),
                           Lang("Kompakt", "Kompakt", "Compacto", "Compact")});
    // This raises no Clicked signal, so SetupState is untouched until the page is activated or the
    // user clicks.
    rgSetupType->SetItemIndex(0);
    setupui::SetLines(
        Memo2, {Lang("Her installerer du programmerne med standard opsætning. Dette anbefales for "
                     "de fleste.",
                     "Das Programm wird mit den gängigen Anwendungen installiert. Für die meisten "
                     "Benutzer empfohlen.",
                     "el programa de Crucigramas será instalado por la vía mas común. Recomendada "
                     "para los demás usuarios.",
                     "The crossword program will be installed with the most common options. "
                     "Recomended for most users.")});
    setupui::SetLines(
        Memo4, {Lang("Her kan du selv vælge hvordan programmerne installeres. Dette anbefales kun "
                     "for rutinerede brugere.",
                     "Hier legen Sie die zu installierenden Optionen selbst fest. Für erfahrene "
                     "Benutzer empfohlen.",
                     "Deberá seleccionar la opción para instalar. Recomendada solamente para "
                     "usuarios avanzados.",
                     "You may choose the options you want to install. Recomended for advanced "
                     "users only.")});
    setupui::SetLines(Memo3,
                      {Lang("Her installerer du programmerne så der optages mindst mulig plads på "
                            "harddisken.",
                            "Das Programm wird mit den minimal benötigten Optionen installiert.",
                            "el programa de Crucigramas será instalado para usar el mínimo espacio "
                            "posible en el disco duro.",
                            "The crossword program will be installed with minimum use of harddisk "
                            "space.")});
    gbDestination->setTitle(Lang("Udpeg plads på harddisk", "Zielverzeichnis",
                                 "Directorio de destino", "Destination directory"));
    btnBrowse->setText(Lang("B&rowse...", "&Durchsuchen...", "&Explorar...", "B&rowse..."));
    Label7->setText(Lang(
        "Plads nødvendig:", "Benötigter Speicherplatz:", "Espacio necesario:", "Space required:"));
    Label8->setText(Lang("Plads på harddisk ialt:", "Vorhandener Speicherplatz:",
                         "Espacio disponible:", "Space available:"));
    // The labels must take the size of their new texts before their widths are compared below.
    Label7->adjustSize();
    Label8->adjustSize();

    // Both sizes start 5 pixels after the wider label, so they line up in every language: widths
    // of 90 and 120 put them at 8 + 120 + 5 = 133.
    const int left = Label7->x() + std::max(Label7->width(), Label8->width()) + 5;
    lbSizeAvailable->move(left, lbSizeAvailable->y());
    lbSizeNeeded->move(left, lbSizeNeeded->y());

    // The descriptions start to the right of the longest item text in the current language. With a
    // widest text of 60 they begin at 128 + 60 + 45 = 233 and are 361 - 60 - 50 = 251 wide, ending
    // at 484, 5 pixels inside the group's right edge.
    int widest = 0;
    for (int i = 0; i < rgSetupType->Count(); ++i)
        widest = std::max(widest, setupui::TextWidth(rgSetupType, rgSetupType->Item(i)));
    for (QPlainTextEdit* memo : {Memo2, Memo4, Memo3}) {
        memo->move(rgSetupType->x() + widest + 45, memo->y());
        memo->resize(rgSetupType->width() - widest - 50, memo->height());
    }
}

// The flags are stored first, so that the space shown is worked out after the new choice is in the
// record.
void TfrmSetupType::rgSetupTypeClick() {
    StoreSetupType();
    lbSizeNeeded->setText(QString::fromStdString(setup::RequiredSpaceText()));
    lbSizeNeeded->adjustSize();
}

// The radio group lists the setup types in their enum's order; with nothing
// checked the flags stay as they are.
void TfrmSetupType::StoreSetupType() {
    const int index = rgSetupType->ItemIndex();
    // Keeps the cast below within the enum. Compact is the upper bound as its last value, so a
    // type added after it would be ignored until this test is changed.
    if (index < 0 || index > static_cast<int>(setup::TSetupType::Compact)) return;
    setup::TSetupState& s = setup::SetupState;
    s.SetupType = static_cast<setup::TSetupType>(index);
    // For Custom the flags come from the boxes as last stored, so picking it again restores the
    // user's earlier selection.
    setup::SetProgramFlags(s, setup::ProgramFlagsFor(s.SetupType, s.CustomBoxes));
}

// Activation acts like a click on the current item. It puts back the flags of the selected type if
// they were changed while another page was in use.
void TfrmSetupType::FormActivate() { rgSetupTypeClick(); }

// Both sizes are worked out again on each paint, so the page does not hold on to old figures when
// free space or the target changes.
void TfrmSetupType::FormPaint() {
    TfrmDestination::FormPaint();
    lbSizeAvailable->setText(QString::fromStdString(setup::FreeSpaceText()));
    lbSizeAvailable->adjustSize();
    lbSizeNeeded->setText(QString::fromStdString(setup::RequiredSpaceText()));
    lbSizeNeeded->adjustSize();
}

void TfrmSetupType::FormClose(TCloseAction&) {}

void TfrmSetupType::btnNextClick() {
    setup::TSetupState& s = setup::SetupState;
    // The test below reads the stored type, so the choice is stored before it. The type and
    // languages remain in the record even if the page then stays open.
    StoreSetupType();
    s.SolverMainLanguage = s.SolverHelpLanguage = setup::SolverLanguageFor(s.SetupLanguage);
    s.SolverDictionaryLanguage = setup::SolverDictionaryLanguageFor(s.SetupLanguage);
    // Custom goes on without this test, as its programs are still to be picked on the custom page.
    // For the other types exactly enough space passes: 40 MB free for 40 MB needed is accepted.
    if (s.SetupType != setup::TSetupType::Custom &&
        setup::FreeSpaceMb() < setup::RequiredSpaceMb()) {
        setup::ShowNotEnoughSpace();
        // The page stays open after the message, and the user can pick another type or directory
        // and press Next again.
        return;
    }
    Navigator().Next(setup::TPage::SetupType);
}

void TfrmSetupType::btnBackClick() { Navigator().Back(setup::TPage::SetupType); }
