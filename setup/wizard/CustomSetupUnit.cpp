/*
 * Lets the user choose which of the three programs to install and in which languages, and shows
 * the space this takes. A change to a check box goes through ReadProgramChoices, which stores the
 * flags in SetupState at once and renews the required space. The languages work differently:
 * FormActivate fills the lists on its first call, and btnNextClick reads the choices when the user
 * moves on. The four lists of the builder and the drawer follow one another, while the solver's
 * three are independent. FormCreate sets the captions first and then fits the layout to their
 * widths.
 */
#include "setup/wizard/CustomSetupUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "setup/wizard/DiskSpace.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/SetupType.h"
#include "shared/Language.h"

TfrmCustomSetup* frmCustomSetup = nullptr;

namespace {

// One line of a language list: the name as the edition writes it and the code that is stored in
// SetupState. The name is UTF-8, so it has to be decoded with fromUtf8.
struct LanguageEntry {
    const char* name;
    int code;
};

// The four entries of every language list, the edition's own language first.
std::array<LanguageEntry, 4> EditionLanguages(int edition) {
    // The position matters as much as the code: index 0 is preselected, and LinkCompanionLists
    // copies bare indexes between lists. One edition must therefore use the same order in all its
    // lists.
    switch (shared::LanguageOf(edition)) {
        case shared::Language::Danish:
            return {{{"Dansk", 6}, {"Engelsk", 9}, {"Tysk", 7}, {"Spansk", 10}}};
        case shared::Language::German:
            return {{{"Deutsch", 7}, {"Englisch", 9}, {"Spanisch", 10}, {"Dänisch", 6}}};
        case shared::Language::Spanish:
            return {{{"Castellano", 10}, {"Inglés", 9}, {"Alemán", 7}, {"Danés", 6}}};
        default:
            return {{{"English", 9}, {"German", 7}, {"Spanish", 10}, {"Danish", 6}}};
    }
}

QComboBox* NewLanguageList(QWidget* parent, const char* name, int x, int y) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    // The user may type into it; text that names no entry counts as English.
    list->setEditable(true);
    // With the default policy, pressing Enter on unknown text would add it as an entry without a
    // language code, and the lists would no longer match by index.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setGeometry(x, y, 137, 21);
    list->addItem(QString::fromLatin1(name));  // placeholder until the first activation
    return list;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, int x, int y, int w = 100) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, w, 17);
    return box;
}

QGroupBox* NewGroup(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(x, y, w, h);
    return group;
}

}  // namespace

TfrmCustomSetup::TfrmCustomSetup(QWidget* parent) : TfrmMain(parent) {
    // The base page supplies the image, the memo, the rule and the Next and Cancel buttons; they
    // are moved here to fit the larger window. The texts given to the labels are placeholders
    // until FormCreate.
    setObjectName(QStringLiteral("frmCustomSetup"));
    SetClientSize(542, 401);
    setupui::PlaceImage(Image1, 8, 8, 113, 337);
    // One line of instruction; wide enough for the longest edition's.
    Memo1->setGeometry(152, 8, 385, 17);

    cbSolver = NewCheckBox(this, "cbSolver", 136, 48);
    gbSolver = NewGroup(this, "gbSolver", 240, 32, 297, 121);
    cbCompactSolver = NewCheckBox(gbSolver, "cbCompactSolver", 14, 16, 121);
    Label0 = setupui::NewLabel(gbSolver, 16, 44, QStringLiteral("Label0"));
    cdMainLanguageSolver = NewLanguageList(gbSolver, "cdMainLanguageSolver", 144, 44);
    Label2 = setupui::NewLabel(gbSolver, 16, 68, QStringLiteral("Label2"));
    cbOnlineHelpLanguageSolver = NewLanguageList(gbSolver, "cbOnlineHelpLanguageSolver", 144, 68);
    Label1 = setupui::NewLabel(gbSolver, 16, 92, QStringLiteral("Label1"));
    cbDictionaryLanguageSolver = NewLanguageList(gbSolver, "cbDictionaryLanguageSolver", 144, 92);

    cbBuilder = NewCheckBox(this, "cbBuilder", 136, 176);
    gbGenerator = NewGroup(this, "gbGenerator", 240, 160, 297, 89);
    cbCompactGenerator = NewCheckBox(gbGenerator, "cbCompactGenerator", 14, 16, 121);
    Label3 = setupui::NewLabel(gbGenerator, 16, 44, QStringLiteral("Label3"));
    cdMainLanguageGenerator = NewLanguageList(gbGenerator, "cdMainLanguageGenerator", 144, 36);
    Label4 = setupui::NewLabel(gbGenerator, 16, 68, QStringLiteral("Label4"));
    cbOnlineHelpLanguageGenerator =
        NewLanguageList(gbGenerator, "cbOnlineHelpLanguageGenerator", 144, 60);

    cbDrawer = NewCheckBox(this, "cbDrawer", 136, 280);
    gbDrawer = NewGroup(this, "gbDrawer", 240, 256, 297, 89);
    cbCompactDrawer = NewCheckBox(gbDrawer, "cbCompactDrawer", 14, 16, 121);
    Label5 = setupui::NewLabel(gbDrawer, 16, 44, QStringLiteral("Label5"));
    cdMainLanguageDrawer = NewLanguageList(gbDrawer, "cdMainLanguageDrawer", 144, 36);
    Label6 = setupui::NewLabel(gbDrawer, 16, 68, QStringLiteral("Label6"));
    cbOnlineHelpLanguageDrawer = NewLanguageList(gbDrawer, "cbOnlineHelpLanguageDrawer", 144, 60);

    // Ticked before the signals are connected, so no handler runs yet; the flags first reach
    // SetupState in FormActivate.
    for (QCheckBox* program : {cbSolver, cbBuilder, cbDrawer}) program->setChecked(true);
    // The compact boxes have their caption left of the box.
    for (QCheckBox* compact : {cbCompactSolver, cbCompactGenerator, cbCompactDrawer})
        compact->setLayoutDirection(Qt::RightToLeft);
    // Hidden, so the user cannot tick them, yet ApplyProgramChoices still reads their state.
    cbCompactGenerator->hide();
    cbCompactDrawer->hide();

    Label7 = setupui::NewLabel(this, 8, 368, QStringLiteral("Label7"));
    Label8 = setupui::NewLabel(this, 8, 384, QStringLiteral("Label8"));
    lbSizeNeeded = setupui::NewLabel(this, 115, 368, QStringLiteral("lbSizeNeeded"));
    lbSizeAvailable = setupui::NewLabel(this, 115, 384, QStringLiteral("lbSizeAvailable"));
    panHR->setGeometry(8, 360, 529, 3);
    btnBack = setupui::NewButton(this, 296, 368, 75, 25);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext->setGeometry(376, 368, 75, 25);
    btnCancel->setGeometry(464, 368, 75, 25);

    // The order follows the page from top to bottom and leaves out the two hidden boxes. Each
    // widget is tied to the next, so the 14 entries give 13 calls, and the loop stops one short of
    // the end.
    QWidget* order[] = {cbSolver,
                        cbCompactSolver,
                        cdMainLanguageSolver,
                        cbOnlineHelpLanguageSolver,
                        cbDictionaryLanguageSolver,
                        cbBuilder,
                        cdMainLanguageGenerator,
                        cbOnlineHelpLanguageGenerator,
                        cbDrawer,
                        cdMainLanguageDrawer,
                        cbOnlineHelpLanguageDrawer,
                        btnBack,
                        btnNext,
                        btnCancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    // toggled fires for changes made from code as well as for clicks, so the flags and the greying
    // follow both.
    connect(cbSolver, &QCheckBox::toggled, this, [this] { cbSolverClick(); });
    connect(cbBuilder, &QCheckBox::toggled, this, [this] { cbBuilderClick(); });
    connect(cbDrawer, &QCheckBox::toggled, this, [this] { cbDrawerClick(); });
    for (QCheckBox* compact : {cbCompactSolver, cbCompactGenerator, cbCompactDrawer})
        connect(compact, &QCheckBox::toggled, this, [this] { cbCompactSolverClick(); });
    // Only a user's choice moves the linked lists: `activated` is never emitted
    // for a selection made from code, so no chain of updates starts.
    for (QComboBox* list : {cdMainLanguageGenerator, cbOnlineHelpLanguageGenerator,
                            cdMainLanguageDrawer, cbOnlineHelpLanguageDrawer})
        connect(list, &QComboBox::activated, this, [this, list] { LinkCompanionLists(list); });
}

TfrmCustomSetup::~TfrmCustomSetup() {
    if (frmCustomSetup == this) frmCustomSetup = nullptr;
}

std::array<QComboBox*, 7> TfrmCustomSetup::Lists() const {
    // Both the filling in FormActivate and the alignment in FormCreate go through this array. A
    // language list left out of it would keep its placeholder entry and its first position.
    return {cdMainLanguageSolver,      cbOnlineHelpLanguageSolver,    cbDictionaryLanguageSolver,
            cdMainLanguageGenerator,   cbOnlineHelpLanguageGenerator, cdMainLanguageDrawer,
            cbOnlineHelpLanguageDrawer};
}

void TfrmCustomSetup::FormCreate() {
    using setupui::Lang;
    btnNext->setText(Lang("&Fortsæt >", "&Weiter >", "&Próximo >", "&Next >"));
    btnBack->setText(Lang("< &Tilbage", "< &Zurück", "< &Atrás", "< &Back"));
    btnCancel->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(
        Lang("Vælg programmer", "SETUP wählen", "Seleccione los programas", "Select programs"));
    setupui::SetLines(Memo1, {Lang("Vælg de programmer du ønsker at installere:",
                                   "Wählen Sie die Programme, die Sie installieren möchten:",
                                   "Elija qué programas desea Ud. instalar:",
                                   "Choose the programs you want to install:")});
    cbSolver->setText(Lang("Rizar", "Vader", "El Tarvix", "The Tarvix"));
    cbBuilder->setText(Lang("Bygger", "Generator", "El Constructor", "The Builder"));
    cbDrawer->setText(Lang("Tegner", "Zeichner", "El Diseñador", "The Draftsman"));
    cbCompactSolver->setText(Lang("Kompakt installation:", "Kompakte Installation:",
                                  "Instalación compacta:", "Compact installation:"));
    Label0->setText(Lang("Hovedsprog:", "Hauptsprache:", "Idioma principal:", "Main language:"));
    Label2->setText(Lang("Sprog i hjælp:", "Sprache der Hilfe:", "Idioma de la ayuda:",
                         "Language for online help:"));
    Label1->setText(Lang("Ordbogens sprog:", "Sprache des Wörterbuchs:", "Idioma del diccionario:",
                         "Primary language for dictionary:"));
    Label7->setText(Lang(
        "Plads nødvendig:", "Benötigter Speicherplatz:", "Espacio necesario:", "Space required:"));
    Label8->setText(Lang("Plads på harddisk ialt:", "Vorhandener Speicherplatz:",
                         "Espacio disponible:", "Space available:"));

    // The check boxes take the width their captions need: the compact boxes
    // have room to their right, the program boxes up to the groups.
    for (QCheckBox* program : {cbSolver, cbBuilder, cbDrawer})
        program->setGeometry(128, program->y(),
                             std::max(100, std::min(program->sizeHint().width(), 108)), 17);
    // This box has a lower limit only: a hint of 110 gives 121, one of 150 gives 150. The program
    // boxes also have an upper one, since 128 + 108 = 236 is just short of the groups at 240.
    cbCompactSolver->resize(std::max(121, cbCompactSolver->sizeHint().width()), 17);

    // Copied after the solver's box has its caption and size, so that the three groups look alike.
    cbCompactGenerator->setText(cbCompactSolver->text());
    cbCompactDrawer->setText(cbCompactSolver->text());
    for (QCheckBox* compact : {cbCompactGenerator, cbCompactDrawer})
        compact->resize(cbCompactSolver->size());
    Label3->setText(Label0->text());
    Label5->setText(Label0->text());
    Label4->setText(Label2->text());
    Label6->setText(Label2->text());
    for (QLabel* label : {Label0, Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8})
        label->adjustSize();

    // Both figures start 5 pixels right of the wider caption. With captions 90 and 110 wide at x
    // 8, that is 8 + 110 + 5 = 123. The labels must have been through adjustSize by now.
    const int left = Label7->x() + std::max(Label7->width(), Label8->width()) + 5;
    lbSizeAvailable->move(left, lbSizeAvailable->y());
    lbSizeNeeded->move(left, lbSizeNeeded->y());

    // One left edge serves the lists of all three groups, so the widest caption of any group
    // decides it.
    int widest = 0;
    for (QLabel* label : {Label0, Label2, Label1, Label3, Label4, Label5, Label6})
        widest = std::max(widest, label->width());
    const int listLeft = Label0->x() + widest + 5;
    // The right edge stays where it was, at 144 + 137 = 281, and only the left one moves. A widest
    // caption of 150 puts the lists at 16 + 150 + 5 = 171 and leaves them 110 wide.
    const int listWidth = cdMainLanguageSolver->width() + cdMainLanguageSolver->x() - listLeft;
    for (QComboBox* list : Lists())
        list->setGeometry(listLeft, list->y(), listWidth, list->height());
}

void TfrmCustomSetup::ApplyProgramChoices() {
    setup::TSetupState& s = setup::SetupState;
    // The values go in by position: each program is followed by its compact box, in the order
    // solver, builder, drawer. Swapping two of them would compile and set the wrong flags.
    s.CustomBoxes = {cbSolver->isChecked(),  cbCompactSolver->isChecked(),
                     cbBuilder->isChecked(), cbCompactGenerator->isChecked(),
                     cbDrawer->isChecked(),  cbCompactDrawer->isChecked()};
    setup::SetProgramFlags(s, setup::ProgramFlagsFor(setup::TSetupType::Custom, s.CustomBoxes));
}

void TfrmCustomSetup::ReadProgramChoices() {
    // The flags are stored before the text is fetched, because RequiredSpaceText is not given the
    // choices.
    ApplyProgramChoices();
    lbSizeNeeded->setText(QString::fromStdString(setup::RequiredSpaceText()));
    lbSizeNeeded->adjustSize();
}

void TfrmCustomSetup::FormActivate() {
    // Filling happens once; doing it again on a later activation would throw away the languages
    // the user has picked.
    if (FListsFilled) return;
    FListsFilled = true;
    ReadProgramChoices();
    const auto entries = EditionLanguages(setup::SetupState.SetupLanguage);
    for (QComboBox* list : Lists()) {
        list->clear();
        // The code travels as item data, which is where LanguageCode looks for it.
        for (const LanguageEntry& e : entries) list->addItem(QString::fromUtf8(e.name), e.code);
        list->setCurrentIndex(0);
    }
    setup::TSetupState& s = setup::SetupState;
    // Gives the solver's languages a value that matches the preselected entries. The builder's and
    // the drawer's are set by the background window's FormCreate.
    s.SolverMainLanguage = s.SolverHelpLanguage = s.SolverDictionaryLanguage = entries[0].code;
}

void TfrmCustomSetup::FormPaint() {
    // Asked anew on each call, so space freed or used outside the setup shows up here.
    lbSizeAvailable->setText(QString::fromStdString(setup::FreeSpaceText()));
    lbSizeAvailable->adjustSize();
}

void TfrmCustomSetup::FormClose(TCloseAction&) {}

void TfrmCustomSetup::cbSolverClick() {
    const bool on = cbSolver->isChecked();
    // Each widget is switched on its own as well as through the group. In Qt a child disabled by
    // its own call stays disabled when its parent is enabled again, so the same set has to be used
    // in both directions.
    for (QWidget* w : std::initializer_list<QWidget*>{
             gbSolver, cbCompactSolver, cdMainLanguageSolver, cbDictionaryLanguageSolver,
             cbOnlineHelpLanguageSolver, Label0, Label1, Label2})
        w->setEnabled(on);
    // Greying does not clear anything: the compact box keeps its tick and is still passed on, and
    // the lists keep their selection for when the program is ticked again.
    ReadProgramChoices();
}

void TfrmCustomSetup::cbBuilderClick() {
    const bool on = cbBuilder->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{gbGenerator, cbCompactGenerator, cdMainLanguageGenerator,
                                         cbOnlineHelpLanguageGenerator, Label3, Label4})
        w->setEnabled(on);
    // Needed after the greying too, as the required space depends on which programs are ticked.
    ReadProgramChoices();
}

void TfrmCustomSetup::cbDrawerClick() {
    const bool on = cbDrawer->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{gbDrawer, cbCompactDrawer, cdMainLanguageDrawer,
                                         cbOnlineHelpLanguageDrawer, Label5, Label6})
        w->setEnabled(on);
    ReadProgramChoices();
}

// Serves the compact boxes of all three programs. They change the flags and the space but enable
// or disable nothing.
void TfrmCustomSetup::cbCompactSolverClick() { ReadProgramChoices(); }

void TfrmCustomSetup::LinkCompanionLists(QComboBox* chosen) {
    // The index can be copied because the four lists hold the same entries in the same order. In
    // the Danish edition, picking "Tysk" in one list, index 2, puts the other three on index 2 as
    // well, code 7. Lists in a greyed group move too.
    const int index = chosen->currentIndex();
    for (QComboBox* list : {cdMainLanguageGenerator, cbOnlineHelpLanguageGenerator,
                            cdMainLanguageDrawer, cbOnlineHelpLanguageDrawer})
        if (list != chosen) list->setCurrentIndex(index);
}

int TfrmCustomSetup::LanguageCode(const QComboBox* list) const {
    // An entry counts only while the list's text names it: typed text that is no
    // entry leaves the list without a selection.
    const int index = list->findText(list->currentText(), Qt::MatchFixedString);
    // MatchFixedString ignores case: in the Danish edition "tysk" finds index 2 and gives 7, while
    // "French" finds nothing and gives 9.
    if (index < 0) return 9;
    const QVariant code = list->itemData(index);
    // An entry without data, such as the placeholder before the first activation, also counts as
    // 9.
    return code.isValid() ? code.toInt() : 9;
}

void TfrmCustomSetup::btnNextClick() {
    // Exactly enough space passes: with 50 MB free and 50 MB needed the page goes on. A failed
    // check shows its message and returns, leaving the page open and the stored languages
    // unchanged.
    if (setup::FreeSpaceMb() < setup::RequiredSpaceMb()) {
        setup::ShowNotEnoughSpace();
        return;
    }
    setup::TSetupState& s = setup::SetupState;
    // The flags are up to date here, since each toggle has already stored them.
    if (!s.InstallSolver && !s.InstallBuilder && !s.InstallDrawer) {
        setup::ShowNoProgramChosen();
        return;
    }
    // The languages are read only now, because text typed into a list need not reach any handler
    // of this page.
    s.SolverMainLanguage = LanguageCode(cdMainLanguageSolver);
    s.SolverHelpLanguage = LanguageCode(cbOnlineHelpLanguageSolver);
    s.SolverDictionaryLanguage = LanguageCode(cbDictionaryLanguageSolver);
    // One code each is stored for the builder and the drawer, taken from the main list; a pick by
    // the user moves the help list along with it.
    s.BuilderLanguage = LanguageCode(cdMainLanguageGenerator);
    s.DrawerLanguage = LanguageCode(cdMainLanguageDrawer);
    // Comes last, so that SetupState is complete before another page can read it.
    Navigator().Next(setup::TPage::Custom);
}

// Going back stores no languages; the picks stay in the lists, and the program flags are already
// in SetupState.
void TfrmCustomSetup::btnBackClick() { Navigator().Back(setup::TPage::Custom); }
