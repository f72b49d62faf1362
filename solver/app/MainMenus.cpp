// The main menu of the solver window (MainMenu1) as one table.
//
// Why a table: each item has a field of TfrmMain, an object name, a caption in
// four languages with its mnemonic, a handler and a few states, and keyboard
// checks drive the window by those mnemonics and captions. Written as calls per
// item those facts stood in three places (creation, wiring, texts), kept in step
// by hand; as a row they stand together, and the menu is built and translated by
// walking the rows in order.
//
// To add a menu item: declare its field in MainUnit.h (QAction*, or QMenu* for a
// submenu) and, for a handler, a slot; then add a row to kMainMenu where the item
// is to appear, after the row of the menu it stands in. A row says what it is
// (Submenu, Item, Separator), the menu it stands in (kBar: the menu bar), the
// field (its object name comes from it), the tag, the handler, the states
// (MenuFlag), a shortcut, and the caption in Danish, German, Spanish and English
// with "&" before the mnemonic (English also serves every other language). The
// window builds (CreateMenu) and translates (SetMenuTexts) from the rows alone.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "shared/Language.h"
#include "solver/app/MainUnit.h"

namespace {

// A caption in the four interface languages (Danish, German, Spanish, English).
using Captions = shared::PerLanguage<const char*>;

// A caption that is the same in every language.
constexpr Captions Same(const char* caption) { return {caption, caption, caption, caption}; }

enum MenuFlag : unsigned {
    kCheckable = 1u << 0,
    kChecked = 1u << 1,
    kHidden = 1u << 2,
    kDisabled = 1u << 3,
    // A radio item: shows a bullet, and checking it unchecks the other radio items
    // of its menu; none need be checked (the menu's group is exclusive-optional).
    kRadio = 1u << 4,
    // The menu's default item, shown bold.
    kDefault = 1u << 5,
    // The caption is the count (the tag) right-aligned in three places, a blank and
    // the word in the language (" 10 Words").
    kCount = 1u << 6,
};

enum class RowKind { Submenu, Item, Separator };
using enum RowKind;

using MenuField = QMenu* TfrmMain::*;
using ItemField = QAction* TfrmMain::*;
using Handler = void (TfrmMain::*)();

struct MenuRow {
    RowKind kind;
    MenuField in;    // the menu the row stands in; null: the menu bar
    MenuField menu;  // a submenu's field
    ItemField item;  // an item's or a separator's field
    const char* name;
    int tag;
    Handler handler;
    unsigned flags;
    int key;  // a shortcut that works wherever the keyboard is in the window; 0: none
    Captions caption;
};

// The field and object name of a row, written once so that they cannot differ.
#define MENU(field) &TfrmMain::field, nullptr, #field
#define ITEM(field) nullptr, &TfrmMain::field, #field

constexpr MenuField kBar = nullptr;
constexpr Captions kWords{"ord", "Wörter", "palabras", "Words"};
constexpr Captions kPrint{"&Udskriv", "&Drucken", "&Copiar", "&Print"};

// clang-format off
const MenuRow kMainMenu[] = {
    // kind, the menu it stands in, field and name, tag, handler, flags, shortcut,
    //  captions: Danish, German, Spanish, English
    {Submenu, kBar, MENU(File1), 0, nullptr, 0, 0,
     {"&Filer", "&Datei", "&Files", "&File"}},
    {Item, &TfrmMain::File1, ITEM(Print2), 0, &TfrmMain::Print1Click, 0, 0,
     kPrint},
    {Item, &TfrmMain::File1, ITEM(Exit1), 0, &TfrmMain::Exit1Click, 0, 0,
     {"&Afslut", "&Beenden", "Cerrar", "E&xit"}},

    {Submenu, kBar, MENU(Language1), 0, nullptr, 0, 0,
     {"Ordbog", "Wörterbuch", "Diccionario", "Dictionary"}},
    {Item, &TfrmMain::Language1, ITEM(Dansk1), 1000, &TfrmMain::Dansk1Click, kCheckable, 0,
     {"Dansk", "Dänisch", "Danés", "Danish"}},
    {Item, &TfrmMain::Language1, ITEM(Engelsk1), 1001, &TfrmMain::Engelsk1Click, kCheckable | kRadio, 0,
     {"Engelsk", "Englisch", "Inglés", "English"}},
    {Submenu, &TfrmMain::Language1, MENU(Tysk1), 1002, nullptr, kCheckable | kHidden | kRadio, 0,
     Same("German")},
    {Item, &TfrmMain::Tysk1, ITEM(Crossworddictionary1), 0, &TfrmMain::Crossworddictionary1Click, kCheckable | kChecked, 0,
     Same("Crossword")},
    {Item, &TfrmMain::Tysk1, ITEM(Normal1), 0, &TfrmMain::Normal1Click, kCheckable, 0,
     Same("Normal")},
    {Item, &TfrmMain::Language1, ITEM(Fransk1), 1003, &TfrmMain::TenWordsClick, kHidden | kDisabled, 0,
     Same("French")},
    {Item, &TfrmMain::Language1, ITEM(Spansk1), 1004, &TfrmMain::Spansk1Click, kCheckable | kRadio | kDefault, 0,
     {"Spansk", "Spanisch", "Español", "Spanish"}},
    {Item, &TfrmMain::Language1, ITEM(Hollandsk1), 1005, &TfrmMain::TenWordsClick, kHidden | kDisabled, 0,
     Same("Dutch")},
    {Item, &TfrmMain::Language1, ITEM(Norsk1), 1006, &TfrmMain::TenWordsClick, kHidden | kDisabled, 0,
     Same("Norwegian")},
    {Item, &TfrmMain::Language1, ITEM(Svensk1), 1007, &TfrmMain::Svensk1Click, kCheckable | kHidden | kRadio, 0,
     Same("Swedish")},
    {Item, &TfrmMain::Language1, ITEM(GermanCrossWord1), 0, &TfrmMain::Crossworddictionary1Click, kCheckable, 0,
     {"Tysk Deriz iz Iviza", "Vudididodozarivwörterbuch", "Alman de crucigramas", "GermanCrossWord"}},
    {Item, &TfrmMain::Language1, ITEM(Italiensk1), 1008, &TfrmMain::TenWordsClick, kHidden | kDisabled, 0,
     Same("Italien")},
    {Item, &TfrmMain::Language1, ITEM(GermanNormal1), 0, &TfrmMain::Normal1Click, kCheckable, 0,
     {"Tysk Normal", "Normales Wörterbuch", "Alman", "GermanNormal"}},
    {Item, &TfrmMain::Language1, ITEM(Svensk2), 0, &TfrmMain::Svensk2Click, kCheckable, 0,
     {"Svensk", "Schwedisch", "Sueco", "Svensk"}},

    {Submenu, kBar, MENU(Instilling1), 0, nullptr, 0, 0,
     {"&Opsætning", "Voreinstellungen", "&Opciones", "&Setup"}},
    {Item, &TfrmMain::Instilling1, ITEM(Font1), 0, &TfrmMain::Font1Click, 0, 0,
     {"Skrifttype", "Schrift", "Fuente", "Font"}},
    {Submenu, &TfrmMain::Instilling1, MENU(ChooseNumOfWords), 0, nullptr, 0, 0,
     {"Antal ord", "Wortanzahl", "Numero de palabras", "No of Words"}},
    {Item, &TfrmMain::ChooseNumOfWords, ITEM(TenWords), 10, &TfrmMain::TenWordsClick, kCount, 0,
     kWords},
    {Item, &TfrmMain::ChooseNumOfWords, ITEM(TwentyWords), 20, &TfrmMain::TenWordsClick, kCount | kDefault, 0,
     kWords},
    {Item, &TfrmMain::ChooseNumOfWords, ITEM(FiftyWords), 50, &TfrmMain::TenWordsClick, kCount, 0,
     kWords},
    {Item, &TfrmMain::ChooseNumOfWords, ITEM(N100Words1), 100, &TfrmMain::TenWordsClick, kCount, 0,
     kWords},
    {Item, &TfrmMain::ChooseNumOfWords, ITEM(N200Words1), 200, &TfrmMain::TenWordsClick, kCount, 0,
     kWords},
    {Item, &TfrmMain::ChooseNumOfWords, ITEM(N400Words1), 400, &TfrmMain::TenWordsClick, kCount, 0,
     kWords},
    {Submenu, &TfrmMain::Instilling1, MENU(Search1), 0, nullptr, 0, 0,
     {"Søg", "Suchentyp", "Buscar", "Search"}},
    {Item, &TfrmMain::Search1, ITEM(SimpleSearch1), 0, &TfrmMain::SimpleSearch1Click, kCheckable | kChecked, 0,
     {"Simpel Søgning", "Einfaches Suchen", "Búsqueda simple", "Simple Search"}},
    {Item, &TfrmMain::Search1, ITEM(AdvancedSearch1), 0, &TfrmMain::AdvancedSearch1Click, kCheckable, 0,
     {"Udvidet Søgning", "Fortgeschrittenes Suchen", "Búsqueda ampliada", "Advanced Search"}},
    {Item, &TfrmMain::Search1, ITEM(AnagramSearch1), 0, &TfrmMain::AnagramSearch1Click, kCheckable, 0,
     {"&Anagramsøgning", "&Anagrammsuche", "Búsqueda de &anagramas", "&Anagram Search"}},
    {Submenu, &TfrmMain::Instilling1, MENU(Synonyms1), 0, nullptr, 0, 0,
     {"Synonymer", "Synonyme", "Sinónimos", "Synonyms"}},
    {Item, &TfrmMain::Synonyms1, ITEM(On1), 0, &TfrmMain::On1Click, kCheckable | kChecked, 0,
     {"Til", "Ein", "Con", "On"}},
    {Item, &TfrmMain::Synonyms1, ITEM(Off1), 0, &TfrmMain::Off1Click, kCheckable, 0,
     {"Fra", "Aus", "Sin", "Off"}},

    // An item on the bar itself, never shown: the printer button's twin.
    {Item, kBar, ITEM(Print1), 0, &TfrmMain::Print1Click, kHidden, 0,
     kPrint},

    {Submenu, kBar, MENU(Help1), 0, nullptr, 0, 0,
     {"&Hjælp", "?", "&Ayuda", "&Help"}},
    {Item, &TfrmMain::Help1, ITEM(HelpTopics1), 0, &TfrmMain::HelpTopics1Click, 0, Qt::Key_F1,
     {"Emner i hjælp", "Hilfsthemen", "Tema de ayuda", "Help Topics"}},
    {Separator, &TfrmMain::Help1, ITEM(N1), 0, nullptr, 0, 0,
     {}},
    {Item, &TfrmMain::Help1, ITEM(About1), 0, &TfrmMain::About1Click, 0, 0,
     {"Om...", "Info...", "Acerca de Buscador", "About..."}},
};
// clang-format on

#undef MENU
#undef ITEM

}  // namespace

void TfrmMain::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setFont(QApplication::font());

    for (const MenuRow& row : kMainMenu) {
        QMenu* in = row.in ? this->*row.in : nullptr;
        const QString caption = QString::fromUtf8(row.caption.english);
        const QString name = QString::fromLatin1(row.name);
        QAction* action = nullptr;
        switch (row.kind) {
            case Submenu: {
                QMenu* menu = in ? in->addMenu(caption) : bar->addMenu(caption);
                menu->setObjectName(name);
                menu->setFont(QApplication::font());
                this->*row.menu = menu;
                action = menu->menuAction();
                // A submenu carries a tag only where it has one.
                if (row.tag != 0) {
                    action->setProperty("tag", row.tag);
                    action->setData(row.tag);
                }
                break;
            }
            case Item:
                action = in ? in->addAction(caption) : bar->addAction(caption);
                this->*row.item = action;
                if (in) {
                    action->setProperty("tag", row.tag);
                    action->setData(row.tag);
                }
                break;
            case Separator:
                action = in->addSeparator();
                this->*row.item = action;
                break;
        }
        action->setObjectName(name);
        if (row.flags & kCheckable) action->setCheckable(true);
        if (row.flags & kChecked) action->setChecked(true);
        if (row.flags & kHidden) action->setVisible(false);
        if (row.flags & kDisabled) action->setEnabled(false);
        if (row.handler) connect(action, &QAction::triggered, this, row.handler);
        if (row.key != 0) {
            action->setShortcut(QKeySequence(row.key));
            action->setShortcutContext(Qt::WindowShortcut);
        }
    }

    // Once every menu holds all its items: the radio groups and the default items.
    for (const MenuRow& row : kMainMenu) {
        QAction* action = row.kind == Submenu ? (this->*row.menu)->menuAction() : this->*row.item;
        if (row.flags & kRadio) {
            QMenu* in = this->*row.in;
            const QString groupName = in->objectName() + QStringLiteral("RadioItems");
            auto* group = in->findChild<QActionGroup*>(groupName, Qt::FindDirectChildrenOnly);
            if (!group) {
                group = new QActionGroup(in);
                group->setObjectName(groupName);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
            action->setProperty("radioItem", true);
        }
        if (row.flags & kDefault) SetDefaultItem(action);
    }
}

void TfrmMain::SetMenuTexts(int language) {
    for (const MenuRow& row : kMainMenu) {
        if (row.kind == Separator) continue;
        QString caption = QString::fromUtf8(row.caption.For(language));
        if (row.flags & kCount)
            // " 10 Words": the blank keeps the two-digit sizes in line with the others.
            caption = QStringLiteral("%1 %2").arg(row.tag, 3).arg(caption);
        if (row.kind == Submenu)
            (this->*row.menu)->setTitle(caption);
        else
            (this->*row.item)->setText(caption);
    }
}
